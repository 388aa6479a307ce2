// The button behind lv_btn.h, and the base of everything else that is pressed as a whole.
#pragma once

#include "lvgl/themes/lv_theme.h"
#include "lvgl/widgets/Container.h"
#include "lvgl/widgets/lv_btn.h"

#include <functional>

namespace lvgl {

// The state that shows while something in the given state is held down.
lv_btn_state_t pressedVariant(lv_btn_state_t state);

class Button : public Container {
public:
    explicit Button(const lv_btn_styles_t& styles, Size size = {});

    const char* typeName() const override { return "lv_btn"; }
    bool isEnabled() const override { return restingState != LV_BTN_STATE_INA; }

    void setState(lv_btn_state_t newState);
    lv_btn_state_t state() const { return held ? pressedVariant(restingState) : restingState; }
    bool isToggled() const { return restingState == LV_BTN_STATE_TGL_REL || restingState == LV_BTN_STATE_TGL_PR; }

    void setStateStyle(lv_btn_style_t type, const lv_style_t* style);
    const lv_style_t* stateStyle(lv_btn_style_t type) const { return styles.at(type); }

    // What a click does for the widget that the button belongs to; the event callback is the program's.
    std::function<void()> action;

protected:
    void onPressed(Pointer& pointer) override;
    void onPressing(Pointer& pointer) override;
    void onPressLost() override;
    void onReleased(Pointer& pointer) override;

private:
    void setHeld(bool isNowHeld);
    void showState();

    std::array<const lv_style_t*, std::tuple_size_v<lv_btn_styles_t>> styles{};
    lv_btn_state_t restingState = LV_BTN_STATE_REL;
    bool held = false;
};

} // namespace lvgl
