// Label ("lv_label"): UTF-8 text of one or more lines.
#pragma once

#include "lvgl/core/lv_obj.h"

#include <string>

enum lv_label_long_mode_t : uint8_t {
    LV_LABEL_LONG_EXPAND, // the size follows the text
    LV_LABEL_LONG_BREAK,  // lines break at the width, the height follows the text
    LV_LABEL_LONG_DOT,    // the size stays, what does not fit is replaced by "..."
};

lv_obj_t* lv_label_create(lv_obj_t* parent, const lv_obj_t* copy);

// The text is copied.
void lv_label_set_text(lv_obj_t* label, const char* text);

// The text as it was set, whatever the long mode.
const char* lv_label_get_text(const lv_obj_t* label);

// The lines as they are drawn (broken, cut, without colour commands), joined by "\n".
std::string lv_label_get_shown_text(const lv_obj_t* label);

void lv_label_set_long_mode(lv_obj_t* label, lv_label_long_mode_t mode);

// Obeys "#RRGGBB coloured text#". "##" shows one "#", as does a "#" that starts no command.
void lv_label_set_recolor(lv_obj_t* label, bool enabled);
