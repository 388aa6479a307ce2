// The launcher's "Routes" app: asks for a departure and an arrival airport, finds a route between
// them over the airways of one level and their procedures, and shows it with its distances.
#pragma once

#include "gui/widgets/Checkbox.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "libxdata/world/AirwayLevel.h"
#include "orvix/App.h"

#include <string>

namespace xdata {
class Airport;
class Route;
} // namespace xdata

namespace orvix {

class RouteApp : public App {
public:
    explicit RouteApp(AppFunctions* api);

private:
    // Drops the widgets of the current step.
    void reset();
    // A fresh step: the caption, the prompt and an empty one-line field below it, which it returns.
    std::shared_ptr<TextArea> showStep(const std::string& caption, const std::string& prompt);
    void showDeparturePage();
    void showArrivalPage();
    void onDepartureEntered(const std::string& code);
    void onArrivalEntered(const std::string& code);
    void showRoute();
    // The route's identifiers on one line, the end airports and the airways coloured.
    std::string toShortRouteDescription() const;
    void showError(const std::string& text);

    // An on-screen keyboard whose bottom is on the window's content height.
    void createKeyboard(const std::shared_ptr<TextArea>& field, int x, std::function<void()> onOk);

    std::shared_ptr<Window> window;
    std::shared_ptr<Label> label;
    std::shared_ptr<TextArea> departureField;
    std::shared_ptr<TextArea> arrivalField;
    std::shared_ptr<Keyboard> keyboard;
    std::shared_ptr<MessageBox> messageBox;
    std::shared_ptr<Checkbox> upperAirways;
    xdata::AirwayLevel airwayLevel = xdata::AirwayLevel::LOWER;
    std::shared_ptr<xdata::Airport> departure;
    std::shared_ptr<xdata::Airport> arrival;
    std::shared_ptr<xdata::Route> route;
};

} // namespace orvix
