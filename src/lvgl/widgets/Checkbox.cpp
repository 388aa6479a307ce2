/*
 * Builds a check box out of a toggle button that holds a small drawn box and a label side by side
 * and shrinks to fit them. A press runs the button's action, which flips the toggle state and then
 * reports the change. The drawn box keeps no state of its own and reads the button's each time it
 * paints. The C functions at the end ignore objects of another type, or answer with an empty text
 * or false.
 */
#include "lvgl/widgets/lv_cb.h"

#include "lvgl/core/Widget.h"
#include "lvgl/draw/Box.h"
#include "lvgl/font/lv_symbol.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/Button.h"
#include "lvgl/widgets/Label.h"

namespace lvgl {

namespace {

constexpr int BOX_SIDE = 24;

// The box is centred on the letters, which sit a little below the middle of their line.
constexpr int BOX_DROP = 3;

// Shows the state of the button that it is part of.
class TickBox : public Object {
public:
    // The 3 pixels of drop add to the height, so the part is 24 wide and 27 high and the lowered
    // box still fits.
    explicit TickBox(const Button& owner) : Object(&theme().transp, {BOX_SIDE, BOX_DROP + BOX_SIDE}), owner(owner) {
        setClickable(false);
    }

protected:
    void draw(const Canvas& canvas, const Rect& area) const override {
        const lv_style_t& look = styles[owner.state()];
        drawBox(canvas, {area.x, area.y + BOX_DROP, BOX_SIDE, BOX_SIDE}, look.body);
        if (owner.isToggled()) {
            drawCaption(canvas, area, LV_SYMBOL_OK, look.text);
        }
    }

private:
    const Button& owner;
    const lv_btn_styles_t& styles = theme().cb.box;
};

class Checkbox : public Button {
public:
    Checkbox() : Button(theme().btn) {
        // The button itself looks the same in all five states, so that only the tick box shows a
        // change.
        for (const lv_btn_style_t type :
             {LV_BTN_STYLE_REL, LV_BTN_STYLE_PR, LV_BTN_STYLE_TGL_REL, LV_BTN_STYLE_TGL_PR, LV_BTN_STYLE_INA}) {
            setStateStyle(type, &theme().cb.bg);
        }
        addPart<TickBox>(*this);
        label = &addPart<Label>();
        setLayout(LV_LAYOUT_ROW_M);
        setFit({LV_FIT_TIGHT, LV_FIT_TIGHT, LV_FIT_TIGHT, LV_FIT_TIGHT});
        // The state changes before the event goes out, so a callback that asks for it gets the new
        // value. Setting it through the C function sends no event from here.
        action = [this] {
            setChecked(!isToggled());
            sendEvent(LV_EVENT_VALUE_CHANGED);
        };
    }

    const char* typeName() const override { return "lv_cb"; }
    void setChecked(bool checked) { setState(checked ? LV_BTN_STATE_TGL_REL : LV_BTN_STATE_REL); }
    Label& caption() const { return *label; }

private:
    Label* label = nullptr;
};

} // namespace

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_cb_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Checkbox>(parent, copy);
}

void lv_cb_set_text(lv_obj_t* cb, const char* text) {
    if (auto* checkbox = as<Checkbox>(cb)) {
        checkbox->caption().setText(orEmpty(text));
    }
}

const char* lv_cb_get_text(const lv_obj_t* cb) {
    const auto* checkbox = as<Checkbox>(cb);
    return checkbox ? checkbox->caption().text().c_str() : "";
}

void lv_cb_set_checked(lv_obj_t* cb, bool checked) {
    if (auto* checkbox = as<Checkbox>(cb)) {
        checkbox->setChecked(checked);
    }
}

bool lv_cb_is_checked(const lv_obj_t* cb) {
    const auto* checkbox = as<Checkbox>(cb);
    return checkbox && checkbox->isToggled();
}
