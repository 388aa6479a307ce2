/*
 * Drives the pointer device with presses, moves and releases and checks which object receives
 * which events or signals. The objects passed to record have their events collected per object in
 * events, while other tests install their own callbacks. One pass reads the input once, so a press
 * held over a further pass yields a PRESSING event. Callbacks are plain function pointers and
 * cannot capture, which is why their data sits in static variables that must be reset before use.
 */
#include "lvgl/DisplayTest.h"

#include <deque>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Pointer = DisplayTest;

TEST_F(Pointer, APressEndsInAClickOnlyOverItsObject) {
    const Events clicked{LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_PRESSING, LV_EVENT_RELEASED, LV_EVENT_CLICKED};
    const Events lost{LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_PRESSING, LV_EVENT_PRESS_LOST};
    // The box covers 50 to 149 on both axes, so (149, 149) is its last pixel and (150, 60) the
    // neighbour's first. The point of release decides: a detour outside costs nothing, but letting
    // go over the neighbour ends in PRESS_LOST, without RELEASED or CLICKED.
    const struct {
        const char* name;
        lv_point_t via, to;
        const Events& expected;
    } cases[] = {
        {"held still", {60, 60}, {60, 60}, clicked},
        {"moved within", {70, 60}, {149, 149}, clicked},
        {"left and came back", {300, 60}, {60, 60}, clicked},
        {"released on the neighbour", {60, 60}, {150, 60}, lost},
    };
    const lv_obj_t* box = record(makeBox(lv_scr_act(), 50, 50, 100, 100));
    const lv_obj_t* neighbour = record(makeBox(lv_scr_act(), 150, 50, 100, 100));
    for (const auto& c : cases) {
        events.clear();
        pressAt({60, 60});
        moveTo(c.via);
        moveTo(c.to);
        release();
        EXPECT_EQ(events[box], c.expected) << c.name;
        EXPECT_THAT(events[neighbour], IsEmpty()) << c.name;
    }
}

TEST_F(Pointer, HitsTheTopmostVisibleClickableObject) {
    const lv_obj_t* screen = record(lv_scr_act());
    const lv_obj_t* floating = record(makeBox(lv_layer_top(), 0, 0, 20, 20));
    lv_obj_t* older = record(makeBox(lv_scr_act(), 0, 0, 200, 100));
    const lv_obj_t* younger = record(makeBox(lv_scr_act(), 30, 0, 20, 20));
    lv_obj_set_hidden(record(makeBox(lv_scr_act(), 60, 0, 20, 20)), true);
    lv_obj_t* passive = record(makeBox(older, 90, 0, 50, 50));
    lv_obj_set_click(passive, false);
    // The box reaches from 90 + 30 = 120 to 319 but is cut off where passive ends, at 139. It can
    // be hit although its parent does not take clicks.
    const lv_obj_t* inner = record(makeBox(passive, 30, 0, 200, 20));

    // At x = 70 the hidden box lets the click through to older, and at 100 the unclickable one
    // does. At 150 and 210 the cut-off part of inner must not catch it, so older and then the
    // screen get it.
    const std::pair<int, const lv_obj_t*> cases[] = {{10, floating}, {40, younger}, {70, older},  {100, older},
                                                     {130, inner},   {150, older},  {210, screen}};
    for (const auto& [x, expected] : cases) {
        events.clear();
        click({x, 10});
        // The map must have this one key, so no second object may have received an event.
        EXPECT_THAT(events, ElementsAre(::testing::Key(expected))) << "x = " << x;
    }
}

TEST_F(Pointer, AnObjectMayDeleteItselfOrAnAncestorInAnyEvent) {
    static lv_event_t trigger;
    static lv_obj_t* victim;
    static Events seen;
    const Events all{LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_RELEASED, LV_EVENT_CLICKED};
    const lv_obj_t* screen = record(lv_scr_act());

    for (const bool ancestor : {false, true}) {
        for (auto event = all.begin(); event != all.end(); ++event) {
            // Removes what the previous round left, such as the page when the button alone was
            // deleted.
            lv_obj_clean(lv_scr_act());
            lv_obj_t* page = lv_page_create(lv_scr_act(), nullptr);
            lv_obj_t* button = makeButton(page, "Delete");
            trigger = *event;
            victim = ancestor ? page : button;
            seen.clear();
            lv_obj_set_event_cb(button, [](lv_obj_t*, lv_event_t current) {
                seen.push_back(current);
                if (current == trigger) {
                    lv_obj_del(victim);
                }
            });
            pressAt(centerOf(coordsOf(button)));
            pass();
            release();
            // The button sees everything up to and including the trigger and nothing after it.
            // With RELEASED as the trigger that is PRESSED, PRESSING, RELEASED, and no CLICKED.
            EXPECT_EQ(seen, Events(all.begin(), event + 1));
        }
    }
    EXPECT_THAT(events[screen], IsEmpty()); // the press does not move on to what lay beneath
}

TEST_F(Pointer, AReplacedSignalHandlerSeesThePointAndKeepsThePageStill) {
    using Call = std::tuple<lv_signal_t, int, int>;
    static std::vector<Call> calls;
    calls.clear();
    lv_obj_t* page = lv_page_create(lv_scr_act(), nullptr);
    lv_obj_t* map = makeBox(page, 0, 0, 1000, 1000);
    const lv_area_t before = coordsOf(map);
    // For these signals the parameter is the input device. The handler answers without calling the
    // original one, so the usual reaction to the drag does not happen and the map stays where it
    // is.
    lv_obj_set_signal_cb(map, [](lv_obj_t*, lv_signal_t signal, void* indev) {
        lv_point_t point;
        lv_indev_get_point(static_cast<lv_indev_t*>(indev), &point);
        calls.emplace_back(signal, point.x, point.y);
        return LV_RES_OK;
    });

    // The drag goes through the midpoint: (100, 100), then (80, 60), then (60, 20), where it is
    // released.
    drag({100, 100}, {60, 20});
    EXPECT_THAT(calls, ElementsAre(Call{LV_SIGNAL_PRESSED, 100, 100}, Call{LV_SIGNAL_PRESSING, 80, 60},
                                   Call{LV_SIGNAL_PRESSING, 60, 20}, Call{LV_SIGNAL_RELEASED, 60, 20}));
    EXPECT_EQ(coordsOf(map), before);
}

TEST_F(Pointer, ASignalHandlerMayDeleteItsObjectAndStillPassTheSignalOn) {
    static lv_signal_cb_t ownHandler;
    lv_obj_t* checkbox = record(lv_cb_create(lv_scr_act(), nullptr));
    ownHandler = lv_obj_get_signal_cb(checkbox);
    lv_obj_set_signal_cb(checkbox, [](lv_obj_t* obj, lv_signal_t signal, void* param) {
        // The object is gone by the time the original handler gets the signal, which must then
        // send no further event. The record therefore ends with PRESSED.
        if (signal == LV_SIGNAL_RELEASED) {
            lv_obj_del(obj);
        }
        return ownHandler(obj, signal, param);
    });

    pressAt({10, 10});
    // Shows that the wrapper does pass signals on, since the original handler has changed the
    // state.
    EXPECT_EQ(lv_btn_get_state(checkbox), LV_BTN_STATE_PR);
    release();
    EXPECT_EQ(events[checkbox], Events{LV_EVENT_PRESSED});
}

TEST_F(Pointer, AnUpdatedDriverMayDeliverBufferedReadings) {
    using Readings = std::deque<lv_indev_data_t>;
    Readings readings{{{5, 5}, LV_INDEV_STATE_PR}, {{6, 6}, LV_INDEV_STATE_REL}, {{7, 7}, LV_INDEV_STATE_PR}};
    lv_indev_drv_t buffered{LV_INDEV_TYPE_POINTER, nullptr, &readings};
    // Returning true asks for another reading in the same pass. The three readings leave 2, 1 and
    // 0 in the queue, so the first pass takes them all: a press, a release that makes the first
    // click, and a second press.
    buffered.read_cb = [](lv_indev_drv_t* driver, lv_indev_data_t* data) {
        auto& queue = *static_cast<Readings*>(driver->user_data);
        if (!queue.empty()) {
            *data = queue.front();
            queue.pop_front();
        }
        return !queue.empty();
    };
    lv_indev_t* device = lv_indev_get_next(nullptr);
    EXPECT_EQ(lv_indev_get_next(device), nullptr);
    lv_indev_drv_update(device, &buffered);
    const lv_obj_t* box = record(makeBox(lv_scr_act(), 5, 5, 10, 10));

    pass();
    EXPECT_EQ(countEvents(box, LV_EVENT_CLICKED), 1);
    pass(); // a callback that fills in nothing means "released"
    EXPECT_EQ(countEvents(box, LV_EVENT_CLICKED), 2);
}

} // namespace
} // namespace test
