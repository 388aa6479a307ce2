/*
 * Builds a window from a title bar and a page below it and offers it through the lv_win functions.
 * Those that take a window check its type first; for another object, setters do nothing and
 * getters return null, 0 or an empty string. A resize of the window places both parts, and the
 * title bar divides its own width among title and buttons. Title, buttons and header style go to
 * the bar; scrolling and content style go to the page.
 */
#include "lvgl/widgets/lv_win.h"

#include "lvgl/core/Widget.h"
#include "lvgl/misc/ScopedValue.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/Button.h"
#include "lvgl/widgets/Image.h"
#include "lvgl/widgets/Label.h"
#include "lvgl/widgets/Page.h"

namespace lvgl {

namespace {

constexpr int BAR_TOP = 2;
constexpr int BAR_HEIGHT = 34;
constexpr int CONTENT_TOP = 40;
constexpr int BUTTON_WIDTH = 46;
constexpr Point TITLE_ORIGIN{12, 2};

class TitleBar : public Object {
public:
    TitleBar() : Object(&theme().win.header), title(addPart<Label>(LV_LABEL_LONG_DOT)) {}

    // A hasty click on a button must not scroll the page that the window is on.
    bool passesDrags() const override { return false; }

    Button* addButton(std::string_view symbol) {
        Button* button = create<Button>(this, nullptr, theme().win.btn);
        if (button) {
            create<Image>(button, nullptr, symbol);
        }
        return button;
    }

    Label& title;

protected:
    void onResized() override { arrange(); }
    void onStyleChanged() override { arrange(); }
    void onChildChanged(Object*) override { arrange(); }

private:
    // Hands out the width from the right: each visible button takes 46 pixels plus the inner
    // padding, and the title gets the rest. With the right edge at 470 and an inner padding of 4,
    // two buttons start at 424 and 374, and the title ends at 370.
    void arrange() {
        // Moving a child may itself be reported to onChildChanged; the flag makes such a nested
        // call return instead of starting a second pass.
        if (arranging) {
            return;
        }
        const ScopedValue guard(arranging, true);
        const Rect room = inside(bounds(), padding());
        int right = room.right();
        for (Object* child : visibleChildren()) {
            if (child != &title) {
                child->setRect({right - BUTTON_WIDTH, room.y, BUTTON_WIDTH, room.height});
                right -= BUTTON_WIDTH + padding().inner;
            }
        }
        title.setRect(Rect::at(TITLE_ORIGIN, {right - TITLE_ORIGIN.x, style().text.font->line_height}));
    }

    bool arranging = false;
};

class Window : public Object {
public:
    Window()
        : Object(&theme().bg), page(addPart<Page>(&theme().transp, &theme().win.content)), header(addPart<TitleBar>()) {
    }

    const char* typeName() const override { return "lv_win"; }
    Object& childHost() override { return page.childHost(); }
    // Reference members do not become const with the window, so one const method serves both the
    // style's setter and its getter.
    Object& styledPart(lv_win_style_t type) const { return type == LV_WIN_STYLE_HEADER ? header : page.content(); }

    Page& page;
    TitleBar& header;

protected:
    // The size depends on the parent, which the constructor is not given.
    void onInstalled() override { setRect(parent()->roomForChildren()); }

    void onResized() override {
        header.setRect({0, BAR_TOP, size().width, BAR_HEIGHT});
        page.setRect(Rect::fromEdges(0, CONTENT_TOP, size().width, size().height));
    }
};

} // namespace

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_win_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Window>(parent, copy);
}

void lv_win_set_title(lv_obj_t* win, const char* title) {
    if (auto* window = as<Window>(win)) {
        window->header.title.setText(orEmpty(title));
    }
}

const char* lv_win_get_title(const lv_obj_t* win) {
    const auto* window = as<Window>(win);
    // The pointer leads into the label's own string, so it holds only until the title changes or
    // the window is deleted.
    return window ? window->header.title.text().c_str() : "";
}

lv_obj_t* lv_win_add_btn(lv_obj_t* win, const char* symbol) {
    auto* window = as<Window>(win);
    return window ? window->header.addButton(orEmpty(symbol)) : nullptr;
}

lv_obj_t* lv_win_get_from_btn(const lv_obj_t* btn) {
    // addButton makes the bar the button's direct parent, so two steps up reach the window; a
    // button with another kind of parent gives null.
    const auto* header = as<TitleBar>(btn->parent());
    return header ? header->parent() : nullptr;
}

void lv_win_set_style(lv_obj_t* win, lv_win_style_t type, const lv_style_t* style) {
    if (auto* window = as<Window>(win)) {
        window->styledPart(type).setStyle(style);
    }
}

const lv_style_t* lv_win_get_style(const lv_obj_t* win, lv_win_style_t type) {
    const auto* window = as<Window>(win);
    return window ? &window->styledPart(type).style() : nullptr;
}

void lv_win_set_sb_mode(lv_obj_t* win, lv_sb_mode_t mode) {
    if (auto* window = as<Window>(win)) {
        window->page.setScrollbarMode(mode);
    }
}

void lv_win_scroll_ver(lv_obj_t* win, lv_coord_t dist) {
    if (auto* window = as<Window>(win)) {
        lv_page_scroll_ver(&window->page, dist);
    }
}

lv_obj_t* lv_win_get_content(const lv_obj_t* win) {
    const auto* window = as<Window>(win);
    return window ? &window->page : nullptr;
}

lv_coord_t lv_win_get_width(const lv_obj_t* win) {
    const auto* window = as<Window>(win);
    return window ? window->page.fitWidth() : 0;
}
