/*
 * Draws a grid of keys as one object instead of one object per key. A map of strings becomes a
 * flat list of keys with row numbers, and arranging gives each key a rectangle relative to the
 * matrix. Presses are matched against these rectangles, and drawing shifts them to the area on
 * screen. The held key, which decides the highlight, is tracked apart from the active key, which
 * callers can query after the release.
 */
#include "lvgl/widgets/ButtonMatrix.h"

#include "lvgl/core/Widget.h"
#include "lvgl/draw/Box.h"
#include "lvgl/draw/Text.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/Button.h"

#include <numeric>

namespace lvgl {

namespace {

constexpr Size DEFAULT_SIZE{300, 150};

// A key without a width counts as one unit, so a row's total is never 0.
int widthUnits(const ButtonMatrix::Key& key) {
    return std::max(key.control & LV_BTNM_WIDTH_MASK, 1);
}

} // namespace

ButtonMatrix::ButtonMatrix(const lv_style_t* style, const lv_btn_styles_t& keyStyles, Size size)
    : Object(style, size), keyStyles(keyStyles) {}

// An empty entry ends the map and a line feed starts a new row: "1", "2", "\n", "3", "" puts two
// keys in row 0 and one in row 1. A null map leaves no keys.
void ButtonMatrix::setMap(const char* const map[]) {
    std::vector<Key> newKeys;
    int row = 0;
    for (const char* const* entry = map; entry && !orEmpty(*entry).empty(); ++entry) {
        if (orEmpty(*entry) == "\n") {
            ++row;
        } else {
            newKeys.push_back({*entry, row, 0, {}});
        }
    }
    // With an unchanged number of keys, the controls carry over by position, so relabelling keeps
    // widths and toggle states.
    if (newKeys.size() == keys.size()) {
        for (size_t i = 0; i < keys.size(); ++i) {
            newKeys[i].control = keys[i].control;
        }
    }
    keys = std::move(newKeys);
    // Both are indices into the list just replaced.
    heldKey = activeKey = LV_BTNM_BTN_NONE;
    arrangeKeys();
}

// Takes one entry per key, with none for line feeds; the array must be at least as long as the
// list of keys.
void ButtonMatrix::setControls(const lv_btnm_ctrl_t controls[]) {
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].control = controls[i];
    }
    arrangeKeys();
}

// The text belongs to the key, so the pointer does not outlive the next setMap.
const char* ButtonMatrix::activeText() const {
    const Key* active = key(activeKey);
    return active ? active->text.c_str() : nullptr;
}

void ButtonMatrix::arrangeKeys() {
    invalidate();
    const Rect room = inside(bounds(), padding());
    const int gap = padding().inner;
    for (auto first = keys.begin(); first != keys.end();) {
        const int row = first->row;
        const auto last = std::find_if(first, keys.end(), [row](const Key& key) { return key.row != row; });
        // Tops are computed from the row number, not by adding up rounded heights, so rounding
        // errors do not pile up. A height of 150 with a gap of 8 and 4 rows gives tops at 0, 39,
        // 79 and 118, and the last row ends at 150.
        const auto topOf = [&](int index) { return room.y + index * (room.height + gap) / (keys.back().row + 1); };
        arrangeRow(first, last, Rect::fromEdges(room.x, topOf(row), room.right(), topOf(row + 1) - gap));
        first = last;
    }
}

// Shares the width by units in the same way: 300 pixels, a gap of 8 and widths 1, 2, 1 put the
// left edges at 0, 77 and 231, and the last key ends at 300.
void ButtonMatrix::arrangeRow(KeyIterator first, KeyIterator last, const Rect& room) const {
    const int gap = padding().inner;
    const int total = std::accumulate(first, last, 0, [](int sum, const Key& key) { return sum + widthUnits(key); });
    const auto leftOf = [&](int units) { return room.x + units * (room.width + gap) / total; };
    int units = 0;
    for (auto key = first; key != last; ++key) {
        const int left = leftOf(units);
        units += widthUnits(*key);
        key->rect = Rect::fromEdges(left, room.y, leftOf(units) - gap, room.bottom());
    }
}

// The gaps count towards the keys next to them, so that no press between two keys goes unanswered.
uint16_t ButtonMatrix::keyAt(Point point) const {
    // Rounded up so that an odd gap is fully covered: a gap of 5 extends each key by 3. Where two
    // extended keys overlap, the earlier one wins.
    const int reach = (padding().inner + 1) / 2;
    const auto hit =
        std::find_if(keys.begin(), keys.end(), [&](const Key& key) { return key.rect.inset(-reach).contains(point); });
    return hit == keys.end() ? LV_BTNM_BTN_NONE : static_cast<uint16_t>(hit - keys.begin());
}

void ButtonMatrix::hold(uint16_t index) {
    if (index == heldKey) {
        return;
    }
    // Only the key losing the highlight and the one gaining it are redrawn; either may be absent.
    for (const Key* changed : {key(heldKey), key(index)}) {
        if (changed) {
            invalidate(changed->rect);
        }
    }
    heldKey = index;
}

void ButtonMatrix::onPressed(Pointer& pointer) {
    activeKey = keyAt(localPoint(pointer));
    hold(activeKey);
}

// Sliding moves the press to another key instead of dragging the page underneath.
void ButtonMatrix::onPressing(Pointer& pointer) {
    // The active key stays the one first pressed until the release.
    hold(keyAt(localPoint(pointer)));
}

void ButtonMatrix::onReleased(Pointer& pointer) {
    hold(LV_BTNM_BTN_NONE);
    // The local copy keeps the index for the event even if the action sets a new map, which resets
    // the active key.
    const uint16_t index = activeKey = keyAt(localPoint(pointer));
    if (index == LV_BTNM_BTN_NONE) {
        return;
    }
    if (action) {
        action(index);
    }
    sendEvent(LV_EVENT_VALUE_CHANGED, &index);
}

const lv_style_t& ButtonMatrix::keyStyle(const Key& key, bool pressed) const {
    const lv_btn_state_t resting = key.control & LV_BTNM_CTRL_TGL_STATE ? LV_BTN_STATE_TGL_REL : LV_BTN_STATE_REL;
    return keyStyles[pressed ? pressedVariant(resting) : resting];
}

void ButtonMatrix::draw(const Canvas& canvas, const Rect& area) const {
    Object::draw(canvas, area);
    for (const Key& each : keys) {
        // Without a held key the lookup gives null, which matches no key.
        const lv_style_t& look = keyStyle(each, &each == key(heldKey));
        const Rect place = each.rect.movedBy(area.origin());
        drawBox(canvas, place, look.body);
        // Clipping to the key keeps a long caption from running into its neighbours.
        drawCaption(canvas.clippedTo(place), inside(place, look.body.padding), each.text, look.text);
    }
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_btnm_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<ButtonMatrix>(parent, copy, &theme().btnm.bg, theme().btnm.btn, DEFAULT_SIZE);
}

void lv_btnm_set_map(lv_obj_t* btnm, const char* const map[]) {
    if (auto* matrix = as<ButtonMatrix>(btnm)) {
        matrix->setMap(map);
    }
}

void lv_btnm_set_ctrl_map(lv_obj_t* btnm, const lv_btnm_ctrl_t ctrl_map[]) {
    if (auto* matrix = as<ButtonMatrix>(btnm)) {
        matrix->setControls(ctrl_map);
    }
}

const char* lv_btnm_get_active_btn_text(const lv_obj_t* btnm) {
    const auto* matrix = as<ButtonMatrix>(btnm);
    return matrix ? matrix->activeText() : nullptr;
}

const char* lv_btnm_get_btn_text(const lv_obj_t* btnm, uint16_t index) {
    const auto* matrix = as<ButtonMatrix>(btnm);
    return matrix && matrix->key(index) ? matrix->key(index)->text.c_str() : nullptr;
}

void lv_btnm_get_btn_coords(const lv_obj_t* btnm, uint16_t index, lv_area_t* coords) {
    const auto* matrix = as<ButtonMatrix>(btnm);
    // An index without a key yields the area of an empty Rect; otherwise the key's rectangle is
    // moved by the origin of the matrix.
    const bool exists = matrix && matrix->key(index);
    *coords = (exists ? matrix->key(index)->rect.movedBy(matrix->coords().origin()) : Rect{}).toArea();
}
