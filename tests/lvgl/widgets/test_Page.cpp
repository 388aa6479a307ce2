/*
 * Checks how a page lays out and scrolls content larger than itself. The fixture puts a 206 pixel
 * page in the corner of the screen, fill() gives it content of a known size, and scrolled() turns
 * the place of its scrollable part into a distance. The tests drag, click or call the page and
 * compare that distance, or ask which object a point or a drag belongs to.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

using Offset = std::pair<int, int>;

class Page : public DisplayTest {
protected:
    // A frame of 3 pixels on both sides leaves a viewport of 200 x 200.
    static lv_obj_t* makePage(lv_obj_t* parent) { return placed(lv_page_create(parent, nullptr), 0, 0, 206, 206); }

    // How far the page is scrolled.
    static Offset scrolled(const lv_obj_t* page) {
        const lv_obj_t* scrollable = lv_page_get_scrl(page);
        // The scrollable part rests at FRAME and moves up and left as the page scrolls: at y = -47
        // the page is scrolled by 3 + 47 = 50.
        return {FRAME - lv_obj_get_x(scrollable), FRAME - lv_obj_get_y(scrollable)};
    }

    // Gives the page content of that size.
    static lv_obj_t* fill(lv_obj_t* page, int width, int height) {
        // The scrollable part reaches MARGIN beyond the box, so a box 492 high makes content of
        // 500.
        return makeBox(page, 0, 0, width - MARGIN, height - MARGIN);
    }

    static constexpr int FRAME = 3;
    static constexpr int MARGIN = 8;
    // Must stay above scrollable, whose initialiser reads it.
    lv_obj_t* page = makePage(lv_scr_act());
    lv_obj_t* scrollable = lv_page_get_scrl(page);
};

TEST_F(Page, ItsScrollablePartHoldsTheChildrenAndFillsTheViewport) {
    EXPECT_EQ(coordsOf(scrollable), area(FRAME, FRAME, 200, 200));
    EXPECT_EQ(lv_page_get_fit_width(page), 200 - 2 * MARGIN);

    lv_obj_t* child = fill(page, 100, 500);
    EXPECT_EQ(lv_obj_get_parent(child), scrollable);
    EXPECT_EQ(coordsOf(scrollable), area(FRAME, FRAME, 200, 500));

    keepAligned(child, nullptr, LV_ALIGN_CENTER);
    // Scrolls away from the start, so that shrinking the child must also bring the scrollable part
    // back to FRAME. The child is then centred in it at (200 - 50) / 2 = 75.
    drag({100, 150}, {100, 10});
    lv_obj_set_height(child, 50);
    EXPECT_EQ(coordsOf(scrollable), area(FRAME, FRAME, 200, 200));
    EXPECT_EQ(lv_obj_get_y(child), 75);
}

TEST_F(Page, DraggingScrollsWithinTheContent) {
    // Content of 300 in a viewport of 200 can scroll by 100 at most. Moving from 100 to 70 scrolls
    // by 30, while the few pixels of a tremor scroll nothing and still count as a click.
    const struct {
        const char* name;
        int width, height;
        lv_point_t to;
        Offset expected;
        int clicks;
    } cases[] = {
        {"a tremor", 300, 300, {95, 93}, {0, 0}, 1},
        {"both ways", 300, 300, {70, 50}, {30, 50}, 0},
        {"past the end", 300, 300, {-300, -300}, {100, 100}, 0},
        {"past the start", 300, 300, {150, 150}, {0, 0}, 0},
        {"only down", 200, 300, {70, 50}, {0, 50}, 0},
        {"nothing to scroll", 200, 200, {70, 50}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        lv_obj_clean(page);
        events.clear();
        const lv_obj_t* child = record(fill(page, c.width, c.height));
        drag({100, 100}, c.to);
        EXPECT_EQ(scrolled(page), c.expected) << c.name;
        EXPECT_EQ(countEvents(child, LV_EVENT_CLICKED), c.clicks) << c.name;
    }
}

TEST_F(Page, ScrollsVerticallyByADistanceWithinTheContent) {
    fill(page, 200, 300);
    // The steps build on each other: 60, then 120 held at 100, then 70, then -30 held at 0.
    const struct {
        int distance;
        Offset expected;
    } steps[] = {{-60, {0, 60}}, {-60, {0, 100}}, {30, {0, 70}}, {100, {0, 0}}};
    for (const auto& step : steps) {
        lv_page_scroll_ver(page, step.distance);
        EXPECT_EQ(scrolled(page), step.expected) << step.distance;
    }
}

TEST_F(Page, ThePressAtAPointGoesToTheTopmostClickableObject) {
    lv_obj_t* child = fill(page, 100, 100);
    const lv_point_t onChild{50, 50};
    // Past the 92 pixel box but over the scrollable part, which leaves the press to the page.
    const lv_point_t beside{150, 150};
    const lv_point_t outside{300, 300};
    EXPECT_EQ(lv_disp_get_obj_at(nullptr, &onChild), child);
    EXPECT_EQ(lv_disp_get_obj_at(nullptr, &beside), page);
    EXPECT_EQ(lv_disp_get_obj_at(nullptr, &outside), lv_scr_act());
    lv_obj_set_hidden(page, true);
    EXPECT_EQ(lv_disp_get_obj_at(nullptr, &onChild), lv_scr_act());
}

TEST_F(Page, ADragGoesToTheInnermostPageThatCanFollowIt) {
    fill(page, 400, 400);
    lv_obj_t* inner = makePage(page);
    // As wide as the viewport, so the inner page can follow just the vertical drag and the
    // sideways one passes to the outer page.
    fill(inner, 200, 400);
    drag({100, 100}, {100, 60});
    drag({100, 100}, {70, 100});
    EXPECT_EQ(scrolled(inner), Offset(0, 40));
    EXPECT_EQ(scrolled(page), Offset(30, 0));
}

TEST_F(Page, ShowsAScrollBarOnlyWhenNeededAndAllowed) {
    // The box ends well left of column 198, so a colour other than the background there is the
    // bar.
    const auto showsBar = [this] { return pixel(198, 30) != styles().page.bg.body.main_color.full; };
    EXPECT_FALSE(showsBar());
    fill(page, 100, 400);
    EXPECT_TRUE(showsBar());

    // The click moves on by one viewport of 200, which is also the end of the 400 pixel content.
    click({198, 200}); // below the thumb
    EXPECT_EQ(scrolled(page), Offset(0, 200));
    // Pulling the bar up leads back to the start, whereas pulling the content up would scroll on.
    drag({198, 150}, {198, 0});
    EXPECT_EQ(scrolled(page), Offset(0, 0));

    lv_page_set_sb_mode(page, LV_SB_MODE_OFF);
    EXPECT_FALSE(showsBar());
    click({198, 200});
    EXPECT_EQ(scrolled(page), Offset(0, 0));
}

} // namespace
} // namespace test
