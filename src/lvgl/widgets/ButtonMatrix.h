// The button matrix behind lv_btnm.h, and the base of the keyboard.
#pragma once

#include "lvgl/core/Object.h"
#include "lvgl/themes/lv_theme.h"
#include "lvgl/widgets/lv_btnm.h"

#include <functional>
#include <string>

namespace lvgl {

class ButtonMatrix : public Object {
public:
    struct Key {
        std::string text;
        int row = 0;
        lv_btnm_ctrl_t control = 0;
        Rect rect;
    };

    ButtonMatrix(const lv_style_t* style, const lv_btn_styles_t& keyStyles, Size size = {});

    const char* typeName() const override { return "lv_btnm"; }

    void setMap(const char* const map[]);
    void setControls(const lv_btnm_ctrl_t controls[]);

    // Null past the last key.
    const Key* key(uint16_t index) const { return index < keys.size() ? &keys[index] : nullptr; }
    const char* activeText() const;

    // What releasing a key does for the widget that the matrix belongs to; the event callback is the program's.
    std::function<void(uint16_t index)> action;

protected:
    virtual const lv_style_t& keyStyle(const Key& key, bool pressed) const;

    void onResized() override { arrangeKeys(); }
    void onStyleChanged() override { arrangeKeys(); }
    void onPressed(Pointer& pointer) override;
    void onPressing(Pointer& pointer) override;
    void onPressLost() override { hold(LV_BTNM_BTN_NONE); }
    void onReleased(Pointer& pointer) override;
    void draw(const Canvas& canvas, const Rect& area) const override;

    const lv_btn_styles_t& keyStyles;

private:
    using KeyIterator = std::vector<Key>::iterator;

    void arrangeKeys();
    void arrangeRow(KeyIterator first, KeyIterator last, const Rect& room) const;
    uint16_t keyAt(Point point) const;
    void hold(uint16_t index);

    std::vector<Key> keys;
    uint16_t heldKey = LV_BTNM_BTN_NONE;
    uint16_t activeKey = LV_BTNM_BTN_NONE;
};

} // namespace lvgl
