/*
 * Builds a titled window on one LVGL object and routes clicks on its symbol buttons to callbacks.
 * The constructor stores the wrapper as the object's user data, and each button carries its symbol
 * as a number. The event handler can therefore capture nothing: it gets from the button to the
 * window, and from there to the entry in symbolCallbacks.
 */
#include "gui/widgets/Window.h"

#include "gui/Callbacks.h"

#include <stdexcept>

namespace orvix {

namespace {

constexpr int SIDE_MARGINS = 10;

// Content of the reported size fits without scrolling.
constexpr int CONTENT_WIDTH_RESERVE = 5;
constexpr int CONTENT_HEIGHT_RESERVE = 6;

} // namespace

Window::Window(std::shared_ptr<Widget> parent, const std::string& title)
    : Widget(std::move(parent)), contentStyle(std::make_unique<lv_style_t>()) {
    setObj(lv_win_create(parentObj(), nullptr));
    setAsUserData();
    setCaption(title);

    // LVGL keeps the pointer to a style, not a copy, so the style without padding lives in a
    // member as long as the object does.
    lv_style_copy(contentStyle.get(), lv_win_get_style(obj(), LV_WIN_STYLE_CONTENT));
    contentStyle->body.padding = {};
    lv_win_set_style(obj(), LV_WIN_STYLE_CONTENT, contentStyle.get());

    setDimensions(lv_obj_get_width(parentObj()) - SIDE_MARGINS, lv_obj_get_height(parentObj()));
    centerInParent();
}

Window::~Window() {
    // The object still points to contentStyle, so it has to go before the members are destroyed.
    deleteObj();
}

void Window::setCaption(const std::string& title) {
    lv_win_set_title(obj(), title.c_str());
}

void Window::hideScrollbars() {
    lv_win_set_sb_mode(obj(), LV_SB_MODE_OFF);
}

void Window::scrollContent(int distance) {
    lv_win_scroll_ver(obj(), static_cast<lv_coord_t>(distance));
}

int Window::getContentWidth() const {
    return lv_win_get_width(obj()) - CONTENT_WIDTH_RESERVE;
}

int Window::getContentHeight() const {
    return lv_obj_get_height(lv_win_get_content(obj())) - CONTENT_HEIGHT_RESERVE;
}

std::shared_ptr<Button> Window::addSymbol(Symbol symbol, std::function<void()> callback) {
    const char* symbolString = symbolToLVSymbol(symbol);
    // Checked first, so that a symbol without a picture throws before the map or the window
    // changes.
    if (!symbolString) {
        throw std::runtime_error("Invalid symbol passed to window");
    }
    symbolCallbacks[symbol] = std::move(callback);

    lv_obj_t* button = lv_win_add_btn(obj(), symbolString);
    setUserNumber(button, static_cast<int>(symbol));
    lv_obj_set_event_cb(button, [](lv_obj_t* source, lv_event_t event) {
        if (event == LV_EVENT_CLICKED) {
            Window& self = *wrapperOf<Window>(lv_win_get_from_btn(source));
            invokeCallback(self.symbolCallbacks[static_cast<Symbol>(getUserNumber(source))]);
        }
    });
    // Without a parent the result does not keep the window alive.
    return std::make_shared<Button>(nullptr, button);
}

void Window::setOnClose(std::function<void()> callback) {
    addSymbol(Symbol::CLOSE, std::move(callback));
}

} // namespace orvix
