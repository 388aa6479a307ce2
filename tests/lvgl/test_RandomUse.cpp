// Widgets of every type are created, changed, clicked and deleted at random, also from their own callbacks.
// The sanitizers watch the memory; the test watches that no change goes without its redraw.
#include "lvgl/DisplayTest.h"

#include <functional>
#include <random>

namespace test {
namespace {

constexpr int SIDE = 240;

class RandomUse : public DisplayTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // The limit must not be zero, so callers check for an empty list first.
    int below(size_t limit) { return static_cast<int>(random() % limit); }
    // Ranges from -10 to 249, so some points miss the display on either side.
    lv_point_t anyPoint() { return {below(SIDE + 20) - 10, below(SIDE + 20) - 10}; }

    // One of the objects that this test created and that still exist, or null.
    lv_obj_t* anyObject() {
        std::vector<lv_obj_t*> found;
        const std::function<void(lv_obj_t*)> search = [&](lv_obj_t* obj) {
            // The test marks its own objects with its address as user data. Parts that a widget
            // creates for itself lack the mark and are not picked, but the search goes on below
            // them, since marked objects can sit inside.
            if (lv_obj_get_user_data(obj) == this) {
                found.push_back(obj);
            }
            for (lv_obj_t* child : childrenOf(obj)) {
                search(child);
            }
        };
        search(lv_scr_act());
        return found.empty() ? nullptr : found[below(found.size())];
    }

    void createWidget(lv_obj_t* parent) {
        lv_obj_t* obj = widgetTypes()[below(widgetTypes().size())].create(parent, nullptr);
        lv_obj_set_user_data(obj, this);
        lv_obj_set_event_cb(obj, [](lv_obj_t* source, lv_event_t) {
            auto& self = *static_cast<RandomUse*>(lv_obj_get_user_data(source));
            // Two of eight values delete something: 0 the source itself, 1 any object, which may
            // be an ancestor of the source. The event's sender must cope with both.
            if (const int choice = self.below(8); choice < 2) {
                lv_obj_del(choice == 0 ? source : self.anyObject());
            }
        });
        addContent(obj);
    }

    // Each call applies to a few types only; the others complain and carry on.
    void addContent(lv_obj_t* obj) {
        // The line break starts a new row and the empty string ends the map.
        const char* const map[] = {"a", "b", "\n", "c", ""};
        for (const auto setText : {lv_label_set_text, lv_ta_add_text, lv_cb_set_text, lv_ddlist_set_options,
                                   lv_mbox_set_text, lv_win_set_title}) {
            setText(obj, below(2) ? "Ünïcode text\nin two lines" : "x");
        }
        lv_btnm_set_map(obj, map);
        lv_mbox_add_btns(obj, map);
        lv_list_add_btn(obj, LV_SYMBOL_FILE, "entry");
        lv_tabview_add_tab(obj, "tab");
        lv_win_add_btn(obj, LV_SYMBOL_CLOSE);
        lv_img_set_src(obj, LV_SYMBOL_HOME);
        lv_bar_set_value(obj, static_cast<int16_t>(below(100)), LV_ANIM_ON);
        lv_cont_set_fit2(obj, static_cast<lv_fit_t>(below(4)), static_cast<lv_fit_t>(below(4)));
    }

    void change(lv_obj_t* obj) {
        // The second object may turn out to be obj itself or one of its descendants. Such calls
        // have to be refused without damage.
        const std::function<void()> changes[] = {
            [&] { createWidget(lv_scr_act()); },
            [&] { createWidget(obj); },
            [&] { addContent(obj); },
            [&] { lv_obj_del(obj); },
            [&] { lv_obj_clean(obj); },
            [&] { lv_obj_set_parent(obj, anyObject()); },
            [&] { lv_obj_set_hidden(obj, below(3) == 0); },
            [&] { lv_obj_set_pos(obj, below(SIDE / 2) - 10, below(SIDE / 2) - 10); },
            [&] { lv_obj_set_size(obj, below(SIDE), below(SIDE)); },
            [&] { keepAligned(obj, below(2) ? anyObject() : nullptr, static_cast<lv_align_t>(below(21))); },
            [&] { click(obj); },
            [&] { drag(anyPoint(), anyPoint()); },
        };
        changes[below(std::size(changes))]();
    }

    // The test parameter is the seed, so a failing sequence can be run again.
    std::mt19937 random{GetParam()};
};

TEST_P(RandomUse, LeavesTheSamePictureAsAFullRedraw) {
    // Points, positions and sizes are drawn from SIDE, so the display must match it.
    resizeDisplay(SIDE, SIDE);
    for (int step = 0; step < 400; ++step) {
        // Null means that the last change, or a callback, has deleted all marked objects.
        if (lv_obj_t* obj = anyObject()) {
            change(obj);
        } else {
            createWidget(lv_scr_act());
        }
        pass();
        // Refused calls are expected here, so their messages are dropped.
        complaints.clear();
        // Stops at the first bad step, as later ones would build on a wrong picture.
        ASSERT_TRUE(isFrameUpToDate()) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, ::testing::Range(0U, 4U));

} // namespace
} // namespace test
