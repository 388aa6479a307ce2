/*
 * Walks the user through a departure step and an arrival step, then shows the route found between
 * the two airports in the same window. Each step replaces the widgets of the one before, while the
 * airports, the airway level and the route stay in members and carry the input forward. The
 * keyboard's OK and the window's close act through jobs posted with executeLater, so the widgets
 * they destroy are not still running a callback. A failed lookup or search puts a message box up
 * and leaves the current step in place for another try.
 */
#include "orvix/apps/RouteApp.h"

#include "libxdata/routing/Route.h"
#include "libxdata/world/Airport.h"
#include "libxdata/world/World.h"

#include <iomanip>
#include <sstream>

namespace orvix {
namespace {

constexpr double NM_PER_KM = 0.539957;
constexpr int ROUTE_TEXT_MARGIN = 40;
constexpr const char* AIRPORT_COLOR = "99CC00";
constexpr const char* AIRWAY_COLOR = "368BC1";

} // namespace

RouteApp::RouteApp(AppFunctions* api) : App(api), window(std::make_shared<Window>(getUIContainer(), "Route")) {
    window->setOnClose([this] {
        // Posted, as the step's widgets go; the next visit starts afresh.
        this->api()->executeLater([this] { showDeparturePage(); });
        exit();
    });
    showDeparturePage();
}

// Leaves airwayLevel, departure, arrival and route alone, since later steps read them after the
// widgets are gone.
void RouteApp::reset() {
    label.reset();
    departureField.reset();
    arrivalField.reset();
    keyboard.reset();
    messageBox.reset();
    upperAirways.reset();
}

void RouteApp::createKeyboard(const std::shared_ptr<TextArea>& field, int x, std::function<void()> onOk) {
    keyboard = std::make_shared<Keyboard>(window, field);
    keyboard->hideEnterKey();
    keyboard->setPosition(x, window->getContentHeight() - keyboard->getHeight());
    keyboard->setOnCancel([field] { field->setText(""); });
    // Held weakly: a shared pointer in the keyboard's own callback would keep the keyboard alive
    // after reset(), and the expiry test could never stop a second job.
    keyboard->setOnOk([this, onOk = std::move(onOk), step = std::weak_ptr<Keyboard>(keyboard)] {
        // Two enter keys read in one pass post two jobs; the first may already have left this step.
        api()->executeLater([onOk, step] {
            if (!step.expired()) {
                onOk();
            }
        });
    });
}

std::shared_ptr<TextArea> RouteApp::showStep(const std::string& caption, const std::string& prompt) {
    reset();
    window->setCaption(caption);
    label = std::make_shared<Label>(window, prompt);
    label->alignInTopLeft();
    auto field = std::make_shared<TextArea>(window, "");
    field->setMultiLine(false);
    field->alignBelow(label, 0);
    return field;
}

void RouteApp::showDeparturePage() {
    departureField = showStep("Route Wizard - Departure", "Departure airport code:");
    upperAirways = std::make_shared<Checkbox>(window, "Upper airways");
    upperAirways->alignBelow(departureField, 0);
    createKeyboard(departureField, 0, [this] {
        // Read before the lookup, because a found airport leads to the arrival page, whose reset()
        // destroys the checkbox.
        airwayLevel = upperAirways->isChecked() ? xdata::AirwayLevel::UPPER : xdata::AirwayLevel::LOWER;
        onDepartureEntered(departureField->getText());
    });
}

void RouteApp::onDepartureEntered(const std::string& code) {
    const auto world = api()->getNavWorld();
    if (!world) {
        showError("No navigation data available");
        return;
    }
    auto found = world->findAirportByID(code);
    if (!found) {
        showError("Airport not found");
        return;
    }
    departure = std::move(found);
    showArrivalPage();
}

void RouteApp::showArrivalPage() {
    arrivalField = showStep("Route Wizard - Arrival", "Arrival airport code:");
    createKeyboard(arrivalField, -5, [this] { onArrivalEntered(arrivalField->getText()); });
}

void RouteApp::onArrivalEntered(const std::string& code) {
    auto found = api()->getNavWorld()->findAirportByID(code);
    if (!found) {
        showError("Airport not found");
        return;
    }
    arrival = std::move(found);
    // Whatever the constructor, find() or showRoute() throws as a std::exception ends in the
    // message box.
    try {
        route = std::make_shared<xdata::Route>(departure, arrival);
        route->setAirwayLevel(airwayLevel);
        route->find();
        showRoute();
    } catch (const std::exception& e) {
        showError(std::string("Couldn't find a preliminary route, error: ") + e.what());
    }
}

// Distances are divided from metres and printed without decimals: 185200 gives 185.2 km, shown as
// "185km / 100nm". The text is complete before reset(), so an exception while building it leaves
// the arrival step usable.
void RouteApp::showRoute() {
    const double directKm = route->getDirectDistance() / 1000;
    const double routeKm = route->getRouteDistance() / 1000;

    std::ostringstream text;
    text << std::fixed << std::setprecision(0);
    text << "Route: \n"
         << toShortRouteDescription() << "\n"
         << "-----\n";
    text << "Direct distance: " << directKm << "km / " << directKm * NM_PER_KM << "nm\n";
    text << "Route distance: " << routeKm << "km / " << routeKm * NM_PER_KM << "nm\n";

    reset();
    label = std::make_shared<Label>(window, "");
    label->setAllowColors(true);
    label->setLongMode(true);
    label->setText(text.str());
    label->setDimensions(window->getContentWidth(), window->getHeight() - ROUTE_TEXT_MARGIN);
}

// Colours are written inline as "#RRGGBB text#", so a departure KSEA, airway V23 and waypoint BTG
// give " #99CC00 KSEA# #368BC1 V23# BTG". Procedure edges add no name, only their nodes do. End
// airports are recognised by pointer, not by identifier.
std::string RouteApp::toShortRouteDescription() const {
    std::string description;
    route->iterateRouteShort([&](std::shared_ptr<xdata::NavEdge> edge, std::shared_ptr<xdata::NavNode> node) {
        if (edge && !edge->isProcedure()) {
            description += std::string(" #") + AIRWAY_COLOR + " " + edge->getID() + "#";
        }
        if (node) {
            const bool endAirport = node == departure || node == arrival;
            if (endAirport) {
                description += std::string(" #") + AIRPORT_COLOR;
            }
            description += " " + node->getID();
            if (endAirport) {
                description += "#";
            }
        }
    });
    return description;
}

void RouteApp::showError(const std::string& text) {
    messageBox.reset();
    messageBox = std::make_shared<MessageBox>(getUIContainer(), text);
    // Posted because the click comes from a button inside the box that reset() destroys.
    messageBox->addButton("Ok", [this] { api()->executeLater([this] { messageBox.reset(); }); });
    messageBox->centerInParent();
}

} // namespace orvix
