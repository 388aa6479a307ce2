/*
 * Finds the on-screen keyboard by a depth-first walk from the active screen, then turns a key code
 * into an edit of its text area or into its OK event.
 */
#include "gui/KeyboardFeed.h"

#include "gui/Callbacks.h"
#include "gui/GUIDriver.h"
#include "gui/widgets/Keyboard.h"

#include <cstring>

namespace orvix {

namespace {

lv_area_t areaOf(const lv_obj_t* object) {
    lv_area_t area;
    lv_obj_get_coords(object, &area);
    return area;
}

bool isKeyboardWithin(const lv_obj_t* object, const lv_area_t& screenArea) {
    lv_obj_type_t type;
    lv_obj_get_type(object, &type);
    if (std::strcmp(type.type[0], "lv_kb") != 0) {
        return false;
    }
    const lv_area_t area = areaOf(object);
    return lv_area_is_in(&area, &screenArea);
}

lv_obj_t* searchBelow(const lv_obj_t* object, const lv_area_t& screenArea) {
    const lv_area_t area = areaOf(object);
    // Prunes a whole branch that is hidden or entirely off the screen.
    if (lv_obj_get_hidden(object) || !lv_area_is_on(&area, &screenArea)) {
        return nullptr;
    }
    for (lv_obj_t* child = lv_obj_get_child(object, nullptr); child; child = lv_obj_get_child(object, child)) {
        if (lv_obj_t* keyboard = searchBelow(child, screenArea)) {
            return keyboard;
        }
        // Tested here rather than at the top of searchBelow, whose hidden check would otherwise
        // reject a hidden keyboard.
        if (isKeyboardWithin(child, screenArea)) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

lv_obj_t* searchActiveKeyboard() {
    const lv_obj_t* screen = lv_scr_act();
    return screen ? searchBelow(screen, areaOf(screen)) : nullptr;
}

void feedKey(lv_obj_t* keyboard, uint32_t code) {
    lv_obj_t* textArea = lv_kb_get_ta(keyboard);
    if (!textArea) {
        return;
    }

    const auto* wrapper = wrapperOf<Keyboard>(keyboard);
    if (code == GUIDriver::KEY_BACKSPACE) {
        lv_ta_del_char(textArea);
    } else if (code == GUIDriver::KEY_ENTER && wrapper && wrapper->hasOkAction()) {
        lv_event_send(keyboard, LV_EVENT_APPLY, nullptr);
    } else {
        // LVGL takes the character in its text encoding, not as a bare code point.
        lv_ta_add_char(textArea, lv_txt_unicode_to_encoded(code));
    }
}

} // namespace orvix
