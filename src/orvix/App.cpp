#include "orvix/App.h"

#include <stdexcept>

namespace orvix {

App::App(AppFunctions* api) : appFunctions(api) {
    if (!api) {
        throw std::runtime_error("No API passed to app");
    }
    uiContainer = api->createGUIContainer();
}

void App::show() {
    appFunctions->showGUIContainer(uiContainer);
}

void App::exit() {
    appFunctions->executeLater([this] {
        if (onExit) {
            onExit();
        }
    });
}

std::shared_ptr<Window> App::createMainWindow(const std::string& title) {
    auto window = std::make_shared<Window>(uiContainer, title);
    window->setOnClose([this] { exit(); });
    return window;
}

} // namespace orvix
