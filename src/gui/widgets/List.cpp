#include "gui/widgets/List.h"

#include "gui/Callbacks.h"

namespace orvix {

List::List(std::shared_ptr<Widget> parent) : Widget(std::move(parent)) {
    setObj(lv_list_create(parentObj(), nullptr));
    setAsUserData();
    lv_list_set_anim_time(obj(), 0);
}

void List::setCallback(Callback newCallback) {
    callback = std::move(newCallback);
}

void List::add(const std::string& text, int id) {
    add(text, Symbol::NONE, id);
}

void List::add(const std::string& text, Symbol icon, int id) {
    lv_obj_t* entry = lv_list_add_btn(obj(), symbolToLVSymbol(icon), text.c_str());
    setUserNumber(entry, id);
    lv_obj_set_event_cb(entry, [](lv_obj_t* source, lv_event_t event) {
        if (event == LV_EVENT_CLICKED) {
            const lv_obj_t* scrollablePart = lv_obj_get_parent(source);
            invokeCallback(wrapperOf<List>(lv_obj_get_parent(scrollablePart))->callback, getUserNumber(source));
        }
    });
}

void List::clear() {
    lv_list_clean(obj());
}

// The GUI layer names the way the entries move, not the view.
void List::scrollUp() {
    lv_list_down(obj());
}

void List::scrollDown() {
    lv_list_up(obj());
}

} // namespace orvix
