// The home screen: builds and owns every app, shows their icons and switches between them.
#pragma once

#include "gui/widgets/Button.h"
#include "orvix/App.h"
#include "orvix/AppId.h"

#include <vector>

namespace orvix {

class AppLauncher : public App {
public:
    explicit AppLauncher(AppFunctions* api);

    void show() override;
    // Ignores an app that has no entry.
    void showApp(AppId id);

    // Reaches every app.
    void onScreenResize(int width, int height) override;

    // These reach the app opened last, also while the home screen is showing.
    void onMouseWheel(int direction, int x, int y) override;
    void recentre() override;
    void pan(int dx, int dy) override;

protected:
    template <typename T>
    void addEntry(const std::string& name, const std::string& icon, AppId id) {
        addApp(std::make_shared<T>(api()), name, icon, id);
    }

private:
    struct Entry {
        AppId id;
        std::shared_ptr<App> app;
        std::shared_ptr<Button> button;
    };

    void addApp(std::shared_ptr<App> app, const std::string& name, const std::string& icon, AppId id);

    std::vector<Entry> entries;
    std::shared_ptr<App> activeApp;
};

} // namespace orvix
