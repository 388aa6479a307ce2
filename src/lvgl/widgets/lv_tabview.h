// Tab view ("lv_tabview"): a row of tab buttons above the active tab's page; the other pages are hidden.
// It starts as large as its parent. A click on another tab's button activates it and sends LV_EVENT_VALUE_CHANGED.
#pragma once

#include "lvgl/core/lv_obj.h"

#include <string>
#include <vector>

enum lv_tabview_style_t : uint8_t { LV_TABVIEW_STYLE_BTN_BG, LV_TABVIEW_STYLE_INDIC };

// The state and the parts of a tab view.
struct lv_tabview_ext_t {
    std::vector<std::string> tab_names; // one per tab
    uint16_t tab_cur;
    lv_obj_t* btns;    // the button matrix
    lv_obj_t* indic;   // the line under the active tab's button
    lv_obj_t* content; // the parent of the pages
};

lv_obj_t* lv_tabview_create(lv_obj_t* parent, const lv_obj_t* copy);

// Appends a tab and returns its page. The first tab becomes the active one.
lv_obj_t* lv_tabview_add_tab(lv_obj_t* tabview, const char* name);

// Deletes a tab with its name, button and page, and fits the indicator to the remaining buttons. The active tab
// stays active; if it is the one removed, its successor or else the last tab takes over. Ignores an unknown index.
void lv_tabview_remove_tab(lv_obj_t* tabview, uint16_t index);

// Null past the last tab.
lv_obj_t* lv_tabview_get_tab(const lv_obj_t* tabview, uint16_t index);
uint16_t lv_tabview_get_tab_count(const lv_obj_t* tabview);

// The page changes at once; the animation slides the indicator. An index past the end means the last tab.
void lv_tabview_set_tab_act(lv_obj_t* tabview, uint16_t index, lv_anim_enable_t anim);
uint16_t lv_tabview_get_tab_act(const lv_obj_t* tabview);

// Without the buttons, the pages take the whole height.
void lv_tabview_set_btns_hidden(lv_obj_t* tabview, bool hidden);

const lv_style_t* lv_tabview_get_style(const lv_obj_t* tabview, lv_tabview_style_t type);
const lv_tabview_ext_t* lv_tabview_get_ext(const lv_obj_t* tabview);
