/*
 * Implements a button whose look follows its state. The resting state and whether it is held are
 * kept apart; together they give the state that selects one of the style pointers. Pointer events
 * change only the held flag, so a release always falls back to the resting state. Toggling is left
 * to whoever calls setState.
 */
#include "lvgl/widgets/Button.h"

#include "lvgl/core/Widget.h"
#include "lvgl/themes/Theme.h"

#include <utility>

namespace lvgl {

namespace {

constexpr Size DEFAULT_SIZE{120, 40};

} // namespace

lv_btn_state_t pressedVariant(lv_btn_state_t state) {
    switch (state) {
    case LV_BTN_STATE_REL:
        return LV_BTN_STATE_PR;
    case LV_BTN_STATE_TGL_REL:
        return LV_BTN_STATE_TGL_PR;
    default:
        // Pressed states and the inactive one are their own pressed variants.
        return state;
    }
}

Button::Button(const lv_btn_styles_t& themed, Size size) : Container(&themed[LV_BTN_STATE_REL], size) {
    // Only the addresses are kept, so the themed styles must outlive the button.
    std::transform(themed.begin(), themed.end(), styles.begin(), [](const lv_style_t& style) { return &style; });
    setLayout(LV_LAYOUT_CENTER);
}

void Button::setState(lv_btn_state_t newState) {
    if (std::exchange(restingState, newState) != newState) {
        showState();
    }
}

void Button::setStateStyle(lv_btn_style_t type, const lv_style_t* style) {
    styles.at(type) = style;
    // Applied even though the state is unchanged, because the style just replaced may be the one
    // on show.
    showState();
}

void Button::onPressed(Pointer&) {
    setHeld(true);
}

void Button::onPressing(Pointer& pointer) {
    // Sliding off the button shows it released, and sliding back shows it pressed again.
    setHeld(bounds().contains(localPoint(pointer)));
    Container::onPressing(pointer);
}

void Button::onPressLost() {
    setHeld(false);
}

void Button::onReleased(Pointer&) {
    // The button returns to its resting look before the action runs, and nothing here touches it
    // afterwards.
    setHeld(false);
    if (action) {
        action();
    }
}

void Button::setHeld(bool isNowHeld) {
    if (std::exchange(held, isNowHeld) != isNowHeld) {
        showState();
    }
}

void Button::showState() {
    setStyle(styles.at(state()));
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_btn_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Button>(parent, copy, theme().btn, DEFAULT_SIZE);
}

void lv_btn_set_state(lv_obj_t* btn, lv_btn_state_t state) {
    if (auto* button = as<Button>(btn)) {
        button->setState(state);
    }
}

lv_btn_state_t lv_btn_get_state(const lv_obj_t* btn) {
    const auto* button = as<Button>(btn);
    return button ? button->state() : LV_BTN_STATE_REL;
}

void lv_btn_set_style(lv_obj_t* btn, lv_btn_style_t type, const lv_style_t* style) {
    if (auto* button = as<Button>(btn)) {
        button->setStateStyle(type, style);
    }
}

const lv_style_t* lv_btn_get_style(const lv_obj_t* btn, lv_btn_style_t type) {
    const auto* button = as<Button>(btn);
    return button ? button->stateStyle(type) : nullptr;
}
