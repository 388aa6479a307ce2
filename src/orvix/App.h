// Base of every app: owns one container in the app area, hidden until the app is shown. GUI thread only.
#pragma once

#include "gui/AppFunctions.h"
#include "gui/widgets/Container.h"
#include "gui/widgets/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace orvix {

class App {
public:
    explicit App(AppFunctions* api);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    virtual void onScreenResize(int /*width*/, int /*height*/) {}
    virtual void resume() {}
    virtual void suspend() {}
    virtual void show();
    virtual void onMouseWheel(int /*direction*/, int /*x*/, int /*y*/) {}
    virtual void recentre() {}
    virtual void pan(int /*dx*/, int /*dy*/) {}
    virtual ~App() = default;

    AppFunctions* api() const { return appFunctions; }
    std::shared_ptr<Container> getUIContainer() const { return uiContainer; }

    void setOnExit(std::function<void()> callback) { onExit = std::move(callback); }
    std::function<void()>& getOnExit() { return onExit; }

    // Runs the exit callback in a later GUI pass, outside the widget event that asked for it.
    void exit();

protected:
    // A window over the whole app whose close symbol exits the app.
    std::shared_ptr<Window> createMainWindow(const std::string& title);

private:
    AppFunctions* appFunctions;
    std::shared_ptr<Container> uiContainer;
    std::function<void()> onExit;
};

} // namespace orvix
