/*
 * Exercises the object tree: children and their order, alignment, inherited styles, copying, type
 * names and the handling of misuse. The tests build small trees below the active screen with
 * makeBox, change them and compare the outcome through coordsOf, which gives screen coordinates,
 * and childrenOf, which lists siblings from oldest to youngest. Positions go in relative to the
 * parent, so the expected numbers are sums over the ancestors. Calls that the library refuses
 * leave a text in complaints, which the last test reads and empties.
 */
#include "lvgl/DisplayTest.h"

#include <algorithm>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Objects = DisplayTest;

TEST_F(Objects, FormATreeWithRelativePositions) {
    lv_obj_t* left = makeBox(lv_scr_act(), 10, 20, 200, 200);
    lv_obj_t* right = makeBox(lv_scr_act(), 300, 40, 200, 200);
    lv_obj_t* first = makeBox(left, 1, 2, 30, 40);
    lv_obj_t* second = makeBox(left, 5, 5, 10, 10);
    lv_obj_t* third = makeBox(right, 5, 5, 10, 10);
    // With nullptr as the starting point the search begins at the youngest child, the opposite end
    // from childrenOf.
    EXPECT_EQ(lv_obj_get_child(left, nullptr), second);
    EXPECT_EQ(coordsOf(first), area(11, 22, 30, 40));

    // The object keeps its position relative to the parent, so (1, 2) now means (300 + 1, 40 + 2),
    // and it joins behind the children already there.
    lv_obj_set_parent(first, right);
    EXPECT_EQ(lv_obj_get_parent(first), right);
    EXPECT_THAT(childrenOf(right), ElementsAre(third, first));
    EXPECT_EQ(coordsOf(first), area(301, 42, 30, 40));

    // LV_RES_INV tells the caller that the object no longer exists. Its child second goes with it,
    // while first survives because it has moved to right.
    EXPECT_EQ(lv_obj_del(left), LV_RES_INV);
    lv_obj_clean(right);
    EXPECT_THAT(childrenOf(lv_scr_act()), ElementsAre(right));
    EXPECT_THAT(childrenOf(right), IsEmpty());
}

// Whichever child goes, the others keep their order and a new one comes last, also after the tree moved.
TEST_F(Objects, KeepTheirSiblingsInOrderWhicheverLeaves) {
    for (size_t leaving = 0; leaving < 4; ++leaving) {
        lv_obj_t* parent = makeBox(lv_scr_act(), 0, 0, 100, 100);
        std::vector<lv_obj_t*> children;
        for (int i = 0; i < 4; ++i) {
            children.push_back(makeBox(parent, 10 * i, 0, 30, 30));
        }
        lv_obj_del(children[leaving]);
        children.erase(children.begin() + static_cast<ptrdiff_t>(leaving));
        EXPECT_EQ(childrenOf(parent), children) << leaving;

        children.push_back(makeBox(parent, 50, 50, 10, 10));
        // Three survivors and the new box make four again, so the index equals leaving, and in the
        // last round the new box itself is moved.
        lv_obj_t* moved = children[leaving % children.size()];
        lv_obj_set_parent(moved, lv_scr_act());
        lv_obj_set_parent(moved, parent);
        children.erase(std::find(children.begin(), children.end(), moved));
        children.push_back(moved);
        EXPECT_EQ(childrenOf(parent), children) << leaving;

        // An emptied parent must take children again, which would fail if it still pointed to a
        // deleted child.
        lv_obj_clean(parent);
        EXPECT_THAT(childrenOf(parent), IsEmpty());
        lv_obj_t* only = makeBox(parent, 0, 0, 10, 10);
        EXPECT_THAT(childrenOf(parent), ElementsAre(only));
        lv_obj_del(parent);
    }
}

TEST_F(Objects, AlignInEveryWay) {
    // x and y lead from the base's corner to the object's corner before the extra shift. For the
    // centre that is (100 - 20) / 2 = 40 and (60 - 10) / 2 = 25; outside on the left, x is minus
    // the object's own width.
    const struct {
        lv_align_t align;
        int code, x, y;
    } cases[] = {
        {LV_ALIGN_CENTER, 0, 40, 25},
        {LV_ALIGN_IN_TOP_LEFT, 1, 0, 0},
        {LV_ALIGN_IN_TOP_MID, 2, 40, 0},
        {LV_ALIGN_IN_TOP_RIGHT, 3, 80, 0},
        {LV_ALIGN_IN_BOTTOM_LEFT, 4, 0, 50},
        {LV_ALIGN_IN_BOTTOM_MID, 5, 40, 50},
        {LV_ALIGN_IN_BOTTOM_RIGHT, 6, 80, 50},
        {LV_ALIGN_IN_LEFT_MID, 7, 0, 25},
        {LV_ALIGN_IN_RIGHT_MID, 8, 80, 25},
        {LV_ALIGN_OUT_TOP_LEFT, 9, 0, -10},
        {LV_ALIGN_OUT_TOP_MID, 10, 40, -10},
        {LV_ALIGN_OUT_TOP_RIGHT, 11, 80, -10},
        {LV_ALIGN_OUT_BOTTOM_LEFT, 12, 0, 60},
        {LV_ALIGN_OUT_BOTTOM_MID, 13, 40, 60},
        {LV_ALIGN_OUT_BOTTOM_RIGHT, 14, 80, 60},
        {LV_ALIGN_OUT_LEFT_TOP, 15, -20, 0},
        {LV_ALIGN_OUT_LEFT_MID, 16, -20, 25},
        {LV_ALIGN_OUT_LEFT_BOTTOM, 17, -20, 50},
        {LV_ALIGN_OUT_RIGHT_TOP, 18, 100, 0},
        {LV_ALIGN_OUT_RIGHT_MID, 19, 100, 25},
        {LV_ALIGN_OUT_RIGHT_BOTTOM, 20, 100, 50},
    };
    // The base's corner is at 150 + 50 = 200 on both axes, and the shift of (3, -4) makes that 203
    // and 196. The stranger has another parent, at (7, 9), so aligning has to allow for both
    // parents' positions.
    lv_obj_t* base = makeBox(makeBox(lv_scr_act(), 150, 150, 300, 300), 50, 50, 100, 60);
    lv_obj_t* stranger = makeBox(makeBox(lv_scr_act(), 7, 9, 700, 400), 0, 0, 20, 10);
    for (const auto& c : cases) {
        // Pins the numbers behind the names; the random test casts plain numbers below 21 to this
        // type.
        EXPECT_EQ(c.align, c.code);
        lv_obj_align(stranger, base, c.align, 3, -4);
        EXPECT_EQ(coordsOf(stranger), area(203 + c.x, 196 + c.y, 20, 10)) << c.code;
    }
}

TEST_F(Objects, KeepTheirAlignmentOnlyWhenAsked) {
    lv_obj_t* parent = makeBox(lv_scr_act(), 0, 0, 200, 200);
    lv_obj_t* once = makeBox(parent, 0, 0, 20, 20);
    lv_obj_align(once, nullptr, LV_ALIGN_CENTER, 0, 0);
    lv_obj_t* centred = makeBox(parent, 0, 0, 20, 20);
    keepAligned(centred, nullptr, LV_ALIGN_CENTER);
    lv_obj_t* follower = makeBox(parent, 0, 0, 10, 10);
    keepAligned(follower, centred, LV_ALIGN_OUT_RIGHT_TOP, 5);

    // Both changes must reach the kept alignments: centred goes to (400 - 20) / 2 = 190 and (200 -
    // 40) / 2 = 80, follower to 190 + 20 + 5 = 215. The box aligned once stays at 90, the centre
    // of the old width.
    lv_obj_set_width(parent, 400);
    lv_obj_set_height(centred, 40);
    EXPECT_EQ(coordsOf(once), area(90, 90, 20, 20));
    EXPECT_EQ(coordsOf(centred), area(190, 80, 20, 40));
    EXPECT_EQ(coordsOf(follower), area(215, 80, 10, 10));

    // Setting a position by hand ends the kept alignment, so the parent's new width leaves centred
    // alone. The follower still comes along, to 0 + 20 + 5 = 25.
    lv_obj_set_pos(centred, 0, 0);
    lv_obj_set_width(parent, 300);
    EXPECT_EQ(coordsOf(centred), area(0, 0, 20, 40));

    // With its anchor deleted, follower must stay at 25 when its own size changes.
    lv_obj_del(centred);
    pass();
    lv_obj_set_size(follower, 12, 12);
    EXPECT_EQ(coordsOf(follower), area(25, 0, 12, 12));
}

TEST_F(Objects, AlignedToEachOtherStillComeToRest) {
    lv_obj_t* a = makeBox(lv_scr_act(), 0, 0, 10, 10);
    lv_obj_t* b = makeBox(lv_scr_act(), 0, 0, 10, 10);
    // Each box wants to be to the right of the other, which cannot be met: a move of one calls for
    // a move of the other. The library has to break the circle, so the calls must return and a
    // must not be pushed off the display.
    keepAligned(a, b, LV_ALIGN_OUT_RIGHT_TOP);
    keepAligned(b, a, LV_ALIGN_OUT_RIGHT_TOP);
    lv_obj_set_width(a, 20);
    EXPECT_LT(lv_obj_get_x(a), WIDTH);
}

TEST_F(Objects, WithoutAStyleUseTheirNearestAncestors) {
    lv_style_t spaced = flatStyle(0x123456);
    spaced.text.letter_space = 10;
    lv_obj_t* outer = makeBox(lv_scr_act(), 0, 0, 200, 200);
    lv_obj_t* inner = makeBox(outer, 0, 0, 200, 200);
    lv_obj_set_style(inner, nullptr);
    lv_obj_t* label = makeLabel(inner, "abc");
    const int plainWidth = lv_obj_get_width(label);

    // The label has no style of its own and neither has inner, so the style comes from two levels
    // up and the label must be measured anew. Three letters have two gaps of 10, hence 20 more.
    lv_obj_set_style(outer, &spaced);
    EXPECT_EQ(lv_obj_get_style(label), &spaced);
    EXPECT_EQ(lv_obj_get_width(label), plainWidth + 20);

    lv_obj_set_parent(label, lv_scr_act());
    EXPECT_EQ(lv_obj_get_width(label), plainWidth);
}

TEST_F(Objects, CopyTheCommonAttributesOfTheirModel) {
    const lv_style_t style = flatStyle(0x123456);
    lv_obj_t* model = record(makeBox(lv_scr_act(), 5, 6, 70, 80));
    lv_obj_set_style(model, &style);
    lv_obj_set_click(model, false);
    lv_obj_set_hidden(model, true);
    lv_obj_set_user_data(model, this);

    const lv_obj_t* copy = lv_obj_create(lv_scr_act(), model);
    EXPECT_EQ(coordsOf(copy), area(5, 6, 70, 80));
    EXPECT_EQ(lv_obj_get_style(copy), &style);
    EXPECT_FALSE(lv_obj_get_click(copy));
    EXPECT_TRUE(lv_obj_get_hidden(copy));
    EXPECT_EQ(lv_obj_get_user_data(copy), this);
    EXPECT_EQ(lv_obj_get_event_cb(copy), lv_obj_get_event_cb(model));
}

TEST_F(Objects, TellTheirType) {
    for (const WidgetType& widget : widgetTypes()) {
        lv_obj_type_t type;
        lv_obj_get_type(widget.create(lv_scr_act(), nullptr), &type);
        EXPECT_STREQ(type.type[0], widget.name);
    }
}

TEST_F(Objects, MisuseIsReportedAndHarmless) {
    lv_obj_t* page = lv_page_create(lv_scr_act(), nullptr);
    lv_obj_t* child = makeBox(page, 0, 0, 10, 10);
    lv_obj_t* gone = makeBox(page, 0, 0, 10, 10);
    lv_obj_del(gone);

    // Six calls follow that must be refused: a label function on a page, deleting a deleted
    // object, deleting a layer, deleting the inner part of a page, moving a page below its own
    // child, and creating a child of a deleted object.
    lv_label_set_text(page, "text");
    lv_obj_del(gone);
    lv_obj_del(lv_layer_top());
    lv_obj_del(lv_page_get_scrl(page));
    lv_obj_set_parent(page, child);
    EXPECT_EQ(lv_obj_create(gone, nullptr), nullptr);

    EXPECT_EQ(complaints.at(0), "lv_label_set_text does not take lv_page");
    EXPECT_THAT(std::exchange(complaints, {}), ::testing::SizeIs(6));
    // A page hands its children to its scrollable part, so child is found there and not directly
    // below the page.
    EXPECT_THAT(childrenOf(lv_page_get_scrl(page)), ElementsAre(child));
    EXPECT_EQ(lv_obj_get_parent(page), lv_scr_act());
}

} // namespace
} // namespace test
