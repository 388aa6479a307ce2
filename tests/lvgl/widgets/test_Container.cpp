/*
 * Checks where a container and its children end up when it fits itself to them or to its parent,
 * stays aligned, or lays them out. Parent and container share one style whose paddings all differ,
 * so a mixed-up side shows in the result. The table tests call renew before each case, so that no
 * geometry carries over.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class Container : public DisplayTest {
protected:
    Container() {
        // Top, bottom, left, right and inner, in that order. They leave 200 by 100 pixels inside
        // the container's 207 by 103.
        style.body.padding = {1, 2, 3, 4, 10};
        lv_obj_set_style(parent, &style);
        renew();
    }

    void renew() {
        lv_obj_clean(parent);
        container = placed(lv_cont_create(parent, nullptr), 100, 100, 207, 103);
        lv_obj_set_style(container, &style);
    }

    lv_style_t style = flatStyle(0);
    lv_obj_t* parent = makeBox(lv_scr_act(), 0, 0, 400, 300);
    lv_obj_t* container = nullptr;
};

TEST_F(Container, FitsEachEdgeByItsMode) {
    const struct {
        const char* name;
        lv_fit_t left, right, top, bottom;
        // Tight adds the paddings to the child: x 120 to 619 becomes 117 to 623. With fill, the
        // left edge moves to 3 and takes the child along, so the right edge is 3 + 20 + 500 - 1 +
        // 4 = 526, beyond the 395 that flood gives.
        lv_area_t expected;
    } cases[] = {
        {"none", LV_FIT_NONE, LV_FIT_NONE, LV_FIT_NONE, LV_FIT_NONE, area(100, 100, 207, 103)},
        {"tight", LV_FIT_TIGHT, LV_FIT_TIGHT, LV_FIT_TIGHT, LV_FIT_TIGHT, area(117, 129, 507, 43)},
        {"two edges", LV_FIT_NONE, LV_FIT_TIGHT, LV_FIT_TIGHT, LV_FIT_NONE, {100, 129, 623, 202}},
        {"flood", LV_FIT_FLOOD, LV_FIT_FLOOD, LV_FIT_FLOOD, LV_FIT_FLOOD, {3, 1, 395, 297}},
        {"fill", LV_FIT_FILL, LV_FIT_FILL, LV_FIT_FILL, LV_FIT_FILL, {3, 1, 526, 297}},
    };
    for (const auto& c : cases) {
        renew();
        makeBox(container, 20, 30, 500, 40);
        // Hidden children must not count, or these 900 pixels would show in the fitted edges.
        lv_obj_set_hidden(makeBox(container, 0, 0, 900, 900), true);
        lv_cont_set_fit4(container, c.left, c.right, c.top, c.bottom);
        EXPECT_EQ(coordsOf(container), c.expected) << c.name;
    }
}

TEST_F(Container, AFitFollowsLaterChanges) {
    lv_obj_t* first = makeBox(container, 20, 30, 50, 40);
    lv_cont_set_fit2(container, LV_FIT_FLOOD, LV_FIT_NONE);
    lv_obj_set_width(parent, 500);
    EXPECT_EQ(lv_obj_get_width(container), 493);

    lv_cont_set_fit(container, LV_FIT_TIGHT);
    const lv_area_t firstArea = coordsOf(first);
    // The first child now sits at 3, so both span -100 to 52, and 153 + 7 = 160. The container
    // grows to the left without moving the first child on the display.
    lv_obj_t* second = makeBox(container, -100, 1, 10, 10);
    EXPECT_EQ(coordsOf(first), firstArea);
    EXPECT_EQ(lv_obj_get_width(container), 160);
    lv_obj_del(second);
    EXPECT_EQ(lv_obj_get_width(container), 57);
}

TEST_F(Container, ATightOneStaysAlignedWhereverItsChildrenGo) {
    keepAligned(container, nullptr, LV_ALIGN_IN_TOP_RIGHT, -10, 66);
    lv_cont_set_fit(container, LV_FIT_TIGHT);
    lv_obj_t* first = makeBox(container, 0, 0, 50, 20);
    keepAligned(first, nullptr, LV_ALIGN_IN_LEFT_MID, 10);
    // The right edge is fixed, so x = 400 - 10 - 57 = 333. The child's own offset of 10 vanishes,
    // as the container closes around it.
    EXPECT_EQ(coordsOf(container), area(333, 66, 57, 23));

    lv_obj_t* second = makeBox(container, 3, 1, 30, 20);
    keepAligned(second, first, LV_ALIGN_OUT_BOTTOM_LEFT, 0, 10);
    EXPECT_EQ(coordsOf(container), area(333, 66, 57, 53));
    EXPECT_EQ(coordsOf(second), area(336, 97, 30, 20));
}

TEST_F(Container, LaysOutItsChildren) {
    const struct {
        const char* name;
        lv_layout_t layout;
        lv_fit_t fit;
        // The column takes 20 + 10 + 30 + 10 + 10 = 80 of 100 pixels and so starts at 1 + 10 = 11.
        // The grid has room for two columns of 80 and puts the spare pixels between them: 3 + 200
        // - 80 = 123.
        std::vector<std::pair<int, int>> positions;
    } cases[] = {
        {"column", LV_LAYOUT_CENTER, LV_FIT_NONE, {{63, 11}, {83, 41}, {63, 81}}},
        {"tight column", LV_LAYOUT_CENTER, LV_FIT_TIGHT, {{3, 1}, {23, 31}, {3, 71}}},
        {"row", LV_LAYOUT_ROW_M, LV_FIT_NONE, {{3, 41}, {93, 36}, {143, 46}}},
        {"tight row", LV_LAYOUT_ROW_M, LV_FIT_TIGHT, {{3, 6}, {93, 1}, {143, 11}}},
        {"grid", LV_LAYOUT_GRID, LV_FIT_NONE, {{3, 1}, {123, 1}, {3, 41}}},
    };
    for (const auto& c : cases) {
        renew();
        lv_cont_set_layout(container, c.layout);
        lv_cont_set_fit(container, c.fit);
        makeBox(container, 0, 0, 80, 20);
        makeBox(container, 0, 0, 40, 30);
        makeBox(container, 0, 0, 80, 10);

        std::vector<std::pair<int, int>> positions;
        for (const lv_obj_t* child : childrenOf(container)) {
            positions.emplace_back(lv_obj_get_x(child), lv_obj_get_y(child));
        }
        EXPECT_EQ(positions, c.positions) << c.name;
    }
}

} // namespace
} // namespace test
