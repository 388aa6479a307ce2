#include "lvgl/widgets/lv_mbox.h"

#include "lvgl/core/Widget.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/ButtonMatrix.h"
#include "lvgl/widgets/Label.h"

namespace lvgl {

namespace {

constexpr int DEFAULT_WIDTH = 320;
constexpr int BUTTON_HEIGHT = 40;

class MessageBox : public Object {
public:
    MessageBox()
        : Object(&theme().popup, {DEFAULT_WIDTH, 0}), label(addPart<Label>(LV_LABEL_LONG_BREAK, TextAlign::CENTER)),
          buttons(addPart<ButtonMatrix>(&theme().btnm.bg, theme().btnm.btn)) {
        buttons.action = [this](uint16_t index) { sendEvent(LV_EVENT_VALUE_CHANGED, &index); };
    }

    const char* typeName() const override { return "lv_mbox"; }

    void setText(std::string_view text) {
        label.setText(text);
        arrange();
    }

    void setButtons(const char* const map[]) {
        buttons.setMap(map);
        arrange();
    }

    Label& label;
    ButtonMatrix& buttons;

protected:
    void onResized() override { arrange(); }
    void onStyleChanged() override { arrange(); }

private:
    void arrange() {
        const Rect room = inside(bounds(), padding());
        label.setRect({room.x, room.y, std::max(room.width, 1), label.size().height});
        const bool hasButtons = buttons.key(0) != nullptr;
        buttons.setRect({room.x, label.rect().bottom() + (hasButtons ? padding().inner : 0), room.width,
                         hasButtons ? BUTTON_HEIGHT : 0});
        resize({size().width, buttons.rect().bottom() + padding().bottom});
    }
};

} // namespace

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_mbox_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<MessageBox>(parent, copy);
}

void lv_mbox_set_text(lv_obj_t* mbox, const char* text) {
    if (auto* box = as<MessageBox>(mbox)) {
        box->setText(orEmpty(text));
    }
}

const char* lv_mbox_get_text(const lv_obj_t* mbox) {
    const auto* box = as<MessageBox>(mbox);
    return box ? box->label.text().c_str() : "";
}

void lv_mbox_add_btns(lv_obj_t* mbox, const char* const map[]) {
    if (auto* box = as<MessageBox>(mbox)) {
        box->setButtons(map);
    }
}

const char* lv_mbox_get_active_btn_text(const lv_obj_t* mbox) {
    const auto* box = as<MessageBox>(mbox);
    return box ? box->buttons.activeText() : nullptr;
}

lv_obj_t* lv_mbox_get_btnm(const lv_obj_t* mbox) {
    const auto* box = as<MessageBox>(mbox);
    return box ? &box->buttons : nullptr;
}
