#include "lvgl/DisplayTest.h"

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

class Display : public DisplayTest {
protected:
    std::vector<lv_area_t> flushedByPass() {
        flushed.clear();
        pass();
        return flushed;
    }

    const lv_style_t red = flatStyle(0xFF0000);
    const lv_style_t green = flatStyle(0x00FF00);
};

TEST_F(Display, DrawsEverythingOnceAndThenNothing) {
    EXPECT_THAT(flushedByPass(), ElementsAre(area(0, 0, WIDTH, HEIGHT)));
    EXPECT_EQ(countPixels(area(0, 0, WIDTH, HEIGHT), styles().bg.body.main_color.full), WIDTH * HEIGHT);
    EXPECT_THAT(flushedByPass(), IsEmpty());
}

TEST_F(Display, FlushesOnlyInvalidAreasJoinedWhereThatIsCheaper) {
    const struct {
        const char* name;
        std::vector<lv_area_t> invalid;
        std::vector<lv_area_t> expected;
    } cases[] = {
        {"apart", {area(0, 0, 10, 10), area(500, 300, 20, 5)}, {area(0, 0, 10, 10), area(500, 300, 20, 5)}},
        {"nested", {area(12, 12, 5, 5), area(10, 10, 50, 50)}, {area(10, 10, 50, 50)}},
        {"bridged", {area(0, 0, 10, 10), area(20, 0, 10, 10), area(8, 0, 14, 10)}, {area(0, 0, 30, 10)}},
        {"over the edge", {area(-5, 470, 20, 20)}, {area(0, 470, 15, 10)}},
        {"outside", {area(WIDTH, 0, 20, 20)}, {}},
    };
    for (const auto& c : cases) {
        lv_obj_clean(lv_scr_act());
        for (const lv_area_t& a : c.invalid) {
            makeBox(lv_scr_act(), a.x1, a.y1, lv_area_get_width(&a), lv_area_get_height(&a));
        }
        pass();
        for (const lv_obj_t* box : childrenOf(lv_scr_act())) {
            lv_obj_invalidate(box);
        }
        EXPECT_THAT(flushedByPass(), UnorderedElementsAreArray(c.expected)) << c.name;
    }
}

TEST_F(Display, IgnoresChangesThatNobodySees) {
    lv_obj_t* hidden = makeBox(lv_scr_act(), 0, 0, 100, 100);
    lv_obj_set_hidden(hidden, true);
    pass();
    makeLabel(hidden, "behind a hidden parent");
    makeLabel(lv_obj_create(nullptr, nullptr), "on another screen");
    EXPECT_THAT(flushedByPass(), IsEmpty());
}

TEST_F(Display, ASmallBufferGivesTheSamePictureInStrips) {
    lv_obj_set_pos(makeButton(lv_scr_act(), "Strips"), 33, 3);
    pass();
    const std::vector<uint32_t> whole = frame;

    drawBuffer.size = WIDTH * 7 + 5;
    resizeDisplay(WIDTH, HEIGHT);
    EXPECT_EQ(flushedByPass().front(), area(0, 0, WIDTH, 7));
    EXPECT_TRUE(frame == whole);
}

TEST_F(Display, PaintsYoungerOverOlderAndTheTopLayerOverAll) {
    lv_obj_set_style(makeBox(lv_layer_top(), 0, 0, 10, 10), &green);
    lv_obj_t* older = makeBox(lv_scr_act(), 0, 0, 50, 50);
    lv_obj_set_style(older, &red);
    lv_obj_set_style(makeBox(older, 40, 40, 50, 50), &green);
    EXPECT_EQ(countPixels(area(0, 0, 100, 100), 0xFF00FF00), 2 * 10 * 10); // the child is cut by its parent
    EXPECT_EQ(countPixels(area(0, 0, 100, 100), 0xFFFF0000), 50 * 50 - 2 * 10 * 10);
}

TEST_F(Display, ANewResolutionReachesEveryScreenAndTheTopLayer) {
    static int resizeSignals;
    resizeSignals = 0;
    lv_obj_set_signal_cb(lv_scr_act(), [](lv_obj_t*, lv_signal_t signal, void*) {
        resizeSignals += signal == LV_SIGNAL_CORD_CHG;
        return LV_RES_OK;
    });
    lv_obj_t* other = lv_obj_create(nullptr, nullptr);
    lv_obj_t* centred = makeBox(lv_layer_top(), 0, 0, 100, 100);
    keepAligned(centred, nullptr, LV_ALIGN_CENTER);

    resizeDisplay(400, 300);
    for (const lv_obj_t* root : {lv_scr_act(), other, lv_layer_top()}) {
        EXPECT_EQ(coordsOf(root), area(0, 0, 400, 300));
    }
    EXPECT_EQ(coordsOf(centred), area(150, 100, 100, 100));
    EXPECT_EQ(resizeSignals, 1);
    EXPECT_THAT(flushedByPass(), ElementsAre(area(0, 0, 400, 300)));
}

TEST_F(Display, ScreensCanBeLoadedAndDeleted) {
    lv_obj_t* other = lv_obj_create(nullptr, nullptr);
    lv_obj_set_style(other, &red);
    pass();
    lv_scr_load(other);
    EXPECT_EQ(pixel(5, 5), 0xFFFF0000);

    lv_obj_del(other);
    click({5, 5});
    EXPECT_EQ(lv_scr_act(), nullptr);
    EXPECT_EQ(pixel(5, 5), LV_COLOR_BLACK.full);
}

TEST_F(Display, TheLayerCanEndAndStartAgainInTheMiddleOfEverything) {
    for (int round = 0; round < 2; ++round) {
        lv_obj_t* bar = lv_bar_create(lv_scr_act(), nullptr);
        lv_bar_set_value(bar, 50, LV_ANIM_ON);
        lv_obj_t* button = record(makeButton(lv_scr_act(), "Held"));
        click(button);
        EXPECT_EQ(countEvents(button, LV_EVENT_CLICKED), 1);
        pressAt(centerOf(coordsOf(button)));
        lv_obj_del(bar);

        lv_deinit();
        EXPECT_EQ(lv_disp_get_default(), nullptr);
        EXPECT_EQ(lv_indev_get_next(nullptr), nullptr);
        EXPECT_EQ(lv_theme_get_current(), nullptr);
        release();
        events.clear();
        startLayer();
    }
}

TEST_F(Display, UnusableDriversAreReportedAndChangeNothing) {
    lv_disp_drv_t bare;
    lv_disp_drv_init(&bare);
    lv_disp_drv_update(nullptr, &bare);
    EXPECT_EQ(lv_disp_drv_register(&displayDriver), nullptr);
    lv_indev_drv_t typeless;
    lv_indev_drv_init(&typeless);
    EXPECT_EQ(lv_indev_drv_register(&typeless), nullptr);

    EXPECT_THAT(std::exchange(complaints, {}), ::testing::SizeIs(3));
    EXPECT_THAT(flushedByPass(), ElementsAre(area(0, 0, WIDTH, HEIGHT)));
}

} // namespace
} // namespace test
