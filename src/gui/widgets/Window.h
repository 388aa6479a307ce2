// A title bar with symbol buttons above a scrollable content area, centred in its parent.
#pragma once

#include "gui/widgets/Button.h"

#include <map>
#include <string>

struct lv_style_t;

namespace orvix {

class Window : public Widget {
public:
    Window(std::shared_ptr<Widget> parent, const std::string& title);
    ~Window() override;

    void setCaption(const std::string& title);
    void hideScrollbars();
    // Moves the content by the distance, > 0 towards its top, as far as it goes.
    void scrollContent(int distance);
    int getContentWidth() const;
    int getContentHeight() const;

    // Buttons are placed from the right edge leftwards; those of one symbol share the latest
    // callback. The result must not be used after the window is gone. Throws for Symbol::NONE.
    std::shared_ptr<Button> addSymbol(Symbol symbol, std::function<void()> callback);

    void setOnClose(std::function<void()> callback);

private:
    std::unique_ptr<lv_style_t> contentStyle;
    std::map<Symbol, std::function<void()>> symbolCallbacks;
};

} // namespace orvix
