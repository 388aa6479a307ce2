#include "gui/widgets/Button.h"

#include "gui/Callbacks.h"
#include "libimg/Image.h"

namespace orvix {

namespace {

lv_style_t withTransparentBody(const lv_style_t* original) {
    lv_style_t style;
    lv_style_copy(&style, original);
    style.body.opa = LV_OPA_TRANSP;
    return style;
}

template <typename Source>
void addImage(lv_obj_t* button, Source source) {
    lv_obj_t* image = lv_img_create(button, nullptr);
    lv_obj_set_click(image, false);
    lv_img_set_src(image, source);
}

void addLabel(lv_obj_t* button, const std::string& text) {
    lv_label_set_text(lv_label_create(button, nullptr), text.c_str());
}

} // namespace

// What the object of a picture or symbol button refers to.
struct Button::Look {
    explicit Look(const lv_obj_t* button)
        : releasedStyle(withTransparentBody(lv_btn_get_style(button, LV_BTN_STYLE_REL))),
          pressedStyle(withTransparentBody(lv_btn_get_style(button, LV_BTN_STYLE_PR))) {}

    void applyTo(lv_obj_t* button) const {
        lv_btn_set_style(button, LV_BTN_STYLE_REL, &releasedStyle);
        lv_btn_set_style(button, LV_BTN_STYLE_PR, &pressedStyle);
    }

    img::Image image;
    lv_img_dsc_t imageDescriptor{};
    lv_style_t releasedStyle;
    lv_style_t pressedStyle;
};

Button::Button(std::shared_ptr<Widget> parent, const std::string& text) : Widget(std::move(parent)) {
    setObj(lv_btn_create(parentObj(), nullptr));
    addLabel(obj(), text);
    setFit(true, true);
}

Button::Button(std::shared_ptr<Widget> parent, img::Image&& image, const std::string& text, int width)
    : Widget(std::move(parent)) {
    setObj(lv_btn_create(parentObj(), nullptr));
    look = std::make_unique<Look>(obj());
    look->applyTo(obj());

    look->image = std::move(image);
    look->imageDescriptor = toLVImage(look->image.getPixels(), look->image.getWidth(), look->image.getHeight());
    lv_img_cache_invalidate_src(&look->imageDescriptor);
    addImage(obj(), &look->imageDescriptor);
    addLabel(obj(), text);

    if (width >= 0) {
        lv_obj_set_width(obj(), width);
    }
    setFit(width < 0, true);
}

Button::Button(std::shared_ptr<Widget> parent, Symbol symbol) : Widget(std::move(parent)) {
    setObj(lv_btn_create(parentObj(), nullptr));
    look = std::make_unique<Look>(obj());
    look->releasedStyle.body.border.part = LV_BORDER_NONE;
    look->releasedStyle.image.color = LV_COLOR_WHITE;
    look->pressedStyle.body.border.part = LV_BORDER_LEFT | LV_BORDER_RIGHT;
    look->pressedStyle.image.color = LV_COLOR_WHITE;
    look->applyTo(obj());

    addImage(obj(), symbolToLVSymbol(symbol));
    setFit(true, true);
}

Button::Button(std::shared_ptr<Widget> parent, lv_obj_t* button) : Widget(std::move(parent)) {
    setManagedObj(button);
}

Button::~Button() {
    deleteObj();
}

void Button::setCallback(Callback newCallback) {
    callback = std::move(newCallback);
    setAsUserData();
    lv_obj_set_event_cb(obj(), [](lv_obj_t* button, lv_event_t event) {
        if (event == LV_EVENT_CLICKED) {
            const Button& self = *wrapperOf<Button>(button);
            invokeCallback(self.callback, self);
        }
    });
}

void Button::setFit(bool horizontal, bool vertical) {
    lv_cont_set_fit2(obj(), horizontal ? LV_FIT_TIGHT : LV_FIT_NONE, vertical ? LV_FIT_TIGHT : LV_FIT_NONE);
}

void Button::setToggleState(bool on) {
    lv_btn_set_state(obj(), on ? LV_BTN_STATE_TGL_PR : LV_BTN_STATE_REL);
}

} // namespace orvix
