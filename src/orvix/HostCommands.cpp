#include "orvix/HostCommands.h"

#include "orvix/Orvix.h"

namespace orvix {

void registerHostCommands(Environment& host, Orvix& tablet) {
    auto onStart = [&host](const char* name, const char* description, std::function<void()> action) {
        host.createCommand(name, description, [action = std::move(action)](CommandState state) {
            if (state == CommandState::START) {
                action();
            }
        });
    };
    auto opening = [&tablet](AppId id) { return [&tablet, id] { tablet.showApp(id); }; };
    auto toggle = [&tablet] { tablet.toggleTablet(); };

    host.createMenu("Orvix");

    onStart("Orvix/toggle_tablet", "Toggle Tablet", toggle);
    onStart("Orvix/zoom_in", "Zoom In", [&tablet] { tablet.zoomIn(); });
    onStart("Orvix/zoom_out", "Zoom Out", [&tablet] { tablet.zoomOut(); });
    onStart("Orvix/recentre", "Recentre", [&tablet] { tablet.recentre(); });
    onStart("Orvix/pan_left", "Pan left", [&tablet] { tablet.panLeft(); });
    onStart("Orvix/pan_right", "Pan right", [&tablet] { tablet.panRight(); });
    onStart("Orvix/pan_up", "Pan up", [&tablet] { tablet.panUp(); });
    onStart("Orvix/pan_down", "Pan down", [&tablet] { tablet.panDown(); });
    onStart("Orvix/Home", "Home Button", [&tablet] { tablet.executeLater([&tablet] { tablet.onHomeButton(); }); });
    onStart("Orvix/app_charts", "Charts App", opening(AppId::CHARTS));
    onStart("Orvix/app_airports", "Airports App", opening(AppId::AIRPORTS));
    onStart("Orvix/app_routes", "Routes App", opening(AppId::ROUTES));
    onStart("Orvix/app_maps", "Maps App", opening(AppId::MAPS));
    onStart("Orvix/app_plane_manual", "Plane Manual App", opening(AppId::PLANE_MANUAL));
    onStart("Orvix/app_notes", "Notes App", opening(AppId::NOTES));
    onStart("Orvix/app_navigraph", "Navigraph App", opening(AppId::PROVIDERS));
    onStart("Orvix/app_about", "About App", opening(AppId::ABOUT));
    host.createCommand("Orvix/click_left", "Left click",
                       [&tablet](CommandState state) { tablet.handleLeftClick(state != CommandState::END); });
    onStart("Orvix/wheel_up", "Wheel up", [&tablet] { tablet.handleWheel(true); });
    onStart("Orvix/wheel_down", "Wheel down", [&tablet] { tablet.handleWheel(false); });

    host.addMenuEntry("Toggle Tablet", toggle);
}

} // namespace orvix
