/*
 * Runs a scratch pad in one window whose widgets are torn down and rebuilt on each change of mode.
 * The drawing and the typed text are kept in the app itself, so they outlive the widgets that show
 * them. The keyboard symbol steps the mode and calls createLayout, while pointer events on the
 * pixmap draw straight into the image.
 */
#include "orvix/apps/NotesApp.h"

#include "platform/Platform.h"

#include <algorithm>

namespace orvix {
namespace {

constexpr uint32_t INK = 0xFF000000;
constexpr uint32_t SHEET = 0xFFFFFFFF;
constexpr int MODE_COUNT = 3;

} // namespace

NotesApp::NotesApp(AppFunctions* api)
    : App(api), window(createMainWindow("Notes")),
      // The tablet's window can be shrunk until no room is left for the sheet.
      image(std::max(1, window->getContentWidth()), std::max(1, window->getContentHeight()), SHEET) {
    window->addSymbol(Widget::Symbol::COPY, [this] { onCopy(); });
    keyboardButton = window->addSymbol(Widget::Symbol::KEYBOARD, [this] { onNextMode(); });
    createLayout();
}

NotesApp::~NotesApp() {
    // The pixmap shows the image, which as a later member would go first.
    keyboard.reset();
    textArea.reset();
    pixMap.reset();
}

void NotesApp::createLayout() {
    // In drawing mode there is no text area, so the text saved on leaving the text modes stays
    // untouched.
    if (textArea) {
        text = textArea->getText();
    }
    keyboard.reset();
    textArea.reset();
    pixMap.reset();

    if (mode == DRAW) {
        pixMap = std::make_shared<PixMap>(window);
        pixMap->draw(image);
        pixMap->setClickable(true);
        pixMap->setClickHandler([this](int x, int y, bool pressed, bool released) { onDraw(x, y, pressed, released); });
        return;
    }
    textArea = std::make_shared<TextArea>(window, text);
    textArea->setDimensions(window->getContentWidth(), window->getContentHeight());
    if (mode == TEXT_WITH_KEYBOARD) {
        keyboard = std::make_shared<Keyboard>(window, textArea);
        keyboard->setOnCancel([this] { textArea->setText(""); });
    }
}

void NotesApp::onNextMode() {
    // Runs 0, 1, 2 and back to 0: drawing, text with keyboard, text alone.
    mode = (mode + 1) % MODE_COUNT;
    keyboardButton->setToggleState(mode != DRAW);
    createLayout();
}

// In the text modes the clipboard replaces the whole text; in drawing mode the same button wipes
// the sheet.
void NotesApp::onCopy() {
    if (textArea) {
        textArea->setText(platform::getClipboardContent());
    } else if (pixMap) {
        image.clear(SHEET);
        pixMap->invalidate();
    }
}

void NotesApp::onDraw(int x, int y, bool pressed, bool released) {
    if (x < 0 || x >= image.getWidth() || y < 0 || y >= image.getHeight()) {
        return;
    }
    // The press only sets the starting point, and each later move draws from the previous point to
    // the new one.
    if (!pressed && !released) {
        image.drawLine(lastX, lastY, x, y, INK);
        pixMap->invalidate();
    }
    lastX = x;
    lastY = y;
}

} // namespace orvix
