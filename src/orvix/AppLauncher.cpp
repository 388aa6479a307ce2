#include "orvix/AppLauncher.h"

#include "chartservices/ChartService.h"
#include "libimg/Image.h"
#include "orvix/About.h"
#include "orvix/apps/AirportApp.h"
#include "orvix/apps/ChartsApp.h"
#include "orvix/apps/MapApp.h"
#include "orvix/apps/NotesApp.h"
#include "orvix/apps/PlaneManualApp.h"
#include "orvix/apps/ProvidersApp.h"
#include "orvix/apps/RouteApp.h"
#include "platform/Logger.h"

#include <algorithm>

namespace orvix {
namespace {

constexpr int BUTTON_WIDTH = 100;

img::Image loadIcon(const std::string& path) {
    img::Image icon;
    try {
        icon.loadImageFile(path);
    } catch (const std::exception& e) {
        logger::warn("Couldn't load icon %s: %s", path.c_str(), e.what());
    }
    return icon;
}

} // namespace

AppLauncher::AppLauncher(AppFunctions* api) : App(api) {
    getUIContainer()->setLayoutGrid();

    const std::string icons = api->getDataPath() + "icons/";
    addEntry<ChartsApp>("Charts", icons + "folder.png", AppId::CHARTS);
    addEntry<AirportApp>("Airports", icons + "if_xmag_3617.png", AppId::AIRPORTS);
    addEntry<RouteApp>("Routes", icons + "if_applications-internet_118835.png", AppId::ROUTES);
    addEntry<MapApp>("Maps", icons + "if_starthere_18227.png", AppId::MAPS);
    addEntry<PlaneManualApp>("Aircraft", icons + "if_ilustracoes_04-11_1519786.png", AppId::PLANE_MANUAL);
    addEntry<NotesApp>("Notes", icons + "if_txt2_3783.png", AppId::NOTES);
    if (api->getChartService()->getNavigraph()->isSupported()) {
        addEntry<ProvidersApp>("Providers", icons + "if_Airport_22906.png", AppId::PROVIDERS);
    }
    addEntry<About>("About", icons + "if_Help_1493288.png", AppId::ABOUT);
}

void AppLauncher::addApp(std::shared_ptr<App> app, const std::string& name, const std::string& icon, AppId id) {
    app->setOnExit([this] { show(); });
    auto button = std::make_shared<Button>(getUIContainer(), loadIcon(icon), name, BUTTON_WIDTH);
    button->setCallback([this, id](const Button&) { showApp(id); });
    entries.push_back({id, std::move(app), std::move(button)});
}

void AppLauncher::show() {
    if (activeApp) {
        activeApp->suspend();
    }
    App::show();
    api()->setIsInMenu(true);
}

void AppLauncher::showApp(AppId id) {
    const auto entry = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (entry == entries.end()) {
        return;
    }
    if (activeApp) {
        activeApp->suspend();
    }
    activeApp = entry->app;
    activeApp->resume();
    activeApp->show();
    api()->setIsInMenu(false);
}

void AppLauncher::onScreenResize(int width, int height) {
    for (const Entry& entry : entries) {
        entry.app->onScreenResize(width, height);
    }
}

void AppLauncher::onMouseWheel(int direction, int x, int y) {
    if (activeApp) {
        activeApp->onMouseWheel(direction, x, y);
    }
}

void AppLauncher::recentre() {
    if (activeApp) {
        activeApp->recentre();
    }
}

void AppLauncher::pan(int dx, int dy) {
    if (activeApp) {
        activeApp->pan(dx, dy);
    }
}

} // namespace orvix
