// The launcher's "Notes" app, a scratch pad: drawing in black on a white sheet, text typed on the
// on-screen keyboard, or that text alone. Drawing and text last as long as the program runs.
#pragma once

#include "gui/widgets/Keyboard.h"
#include "gui/widgets/PixMap.h"
#include "libimg/Image.h"
#include "orvix/App.h"

#include <string>

namespace orvix {

class NotesApp : public App {
public:
    enum Mode { DRAW = 0, TEXT_WITH_KEYBOARD = 1, TEXT_ONLY = 2 };

    explicit NotesApp(AppFunctions* api);
    ~NotesApp() override;

private:
    // Rebuilds the window's content for the current mode, keeping the text.
    void createLayout();
    void onNextMode();
    void onCopy();
    // Positions are in the drawing's pixels.
    void onDraw(int x, int y, bool pressed, bool released);

    int mode = DRAW;
    int lastX = 0;
    int lastY = 0;
    std::string text;
    std::shared_ptr<Window> window;
    std::shared_ptr<TextArea> textArea;
    std::shared_ptr<Keyboard> keyboard;
    std::shared_ptr<PixMap> pixMap;
    std::shared_ptr<Button> keyboardButton;
    img::Image image;
};

} // namespace orvix
