// Text area ("lv_ta"): editable text with a cursor, which a click places and the view follows. Each byte of
// malformed UTF-8 that comes in is kept as U+FFFD, the unknown character it is shown as.
#pragma once

#include "lvgl/widgets/lv_page.h"

lv_obj_t* lv_ta_create(lv_obj_t* parent, const lv_obj_t* copy);

// Puts the cursor at the end.
void lv_ta_set_text(lv_obj_t* ta, const char* text);
const char* lv_ta_get_text(const lv_obj_t* ta);

// One line high, scrolling sideways and refusing line breaks.
void lv_ta_set_one_line(lv_obj_t* ta, bool enabled);

// Insert at the cursor. A character is ASCII or a result of lv_txt_unicode_to_encoded.
void lv_ta_add_char(lv_obj_t* ta, uint32_t character);
void lv_ta_add_text(lv_obj_t* ta, const char* text);

// Deletes the character before the cursor, if there is one.
void lv_ta_del_char(lv_obj_t* ta);

void lv_ta_cursor_left(lv_obj_t* ta);
void lv_ta_cursor_right(lv_obj_t* ta);

// The number of characters before the cursor.
uint32_t lv_ta_get_cursor_pos(const lv_obj_t* ta);
