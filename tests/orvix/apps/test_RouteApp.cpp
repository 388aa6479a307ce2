/*
 * Drives the Routes app through its wizard: a departure code, then an arrival code, then the route
 * as text with its distances. The tests type on the physical keyboard and read the step from the
 * page title. After a failed lookup, the step and the typed code must remain so that the code can
 * be corrected.
 */
#include "gui/support/Pixels.h"
#include "orvix/support/TabletTest.h"

namespace {

const char* const DEPARTURE = "Route Wizard - Departure";
const char* const ARRIVAL = "Route Wizard - Arrival";
// A colour code after "#" applies up to the next "#": airports have one colour, airways another,
// and waypoints such as ALOSI none. The same two colours are searched for on the screen below.
const char* const LOWER_ROUTE = " #99CC00 EDHL# ALOSI #368BC1 T30# WRB #368BC1 T41# KERAX #99CC00 EDDF#";
constexpr uint32_t AIRPORT_GREEN = 0x99CC00;
constexpr uint32_t AIRWAY_BLUE = 0x368BC1;

class RouteAppTest : public test::TabletTest {
protected:
    void startRoutes(bool loadNavData = true) {
        start(loadNavData);
        gui->click("Routes");
    }

    // Types the code on the physical keyboard and confirms it.
    void enter(const std::string& code) { gui->type(code + "\n"); }

    void acknowledge(const std::string& message) {
        EXPECT_TRUE(gui->waitForText(message));
        gui->click("Ok");
        EXPECT_FALSE(gui->shows(message));
    }

    // A width of 0 means that no pixel has this colour.
    bool showsColor(uint32_t color) { return test::boundsOf(gui->frame(), color).width > 0; }
};

TEST_F(RouteAppTest, AsksForTheDepartureThenTheArrival) {
    startRoutes();
    EXPECT_TRUE(gui->shows(DEPARTURE));
    EXPECT_TRUE(gui->shows("Departure airport code:"));
    EXPECT_TRUE(gui->shows("Upper airways"));
    gui->snapshot("route-departure");
    // The code is looked up upper-cased, without blanks.
    enter(" ed hl");
    EXPECT_TRUE(gui->waitForText(ARRIVAL));
    EXPECT_TRUE(gui->shows("Arrival airport code:"));
    EXPECT_FALSE(gui->shows("Upper airways"));
    EXPECT_FALSE(gui->shows("ed hl"));
}

TEST_F(RouteAppTest, ShowsTheRouteWithColouredNamesAndItsDistances) {
    const struct {
        bool upper;
        const char* description;
        // The miles can't be recomputed from the printed kilometres: 492 / 1.852 is 265.7 but 265
        // is shown, while 496 / 1.852 is 267.8 and 268 is shown.
        const char* distances;
    } cases[] = {
        {false, LOWER_ROUTE, "Direct distance: 445km / 240nm\nRoute distance: 492km / 265nm\n"},
        {true, " #99CC00 EDHL# LUB #368BC1 UL1# KERAX #99CC00 EDDF#",
         "Direct distance: 445km / 240nm\nRoute distance: 496km / 268nm\n"},
    };
    startRoutes();
    for (const auto& c : cases) {
        if (c.upper) {
            gui->click("Upper airways");
        }
        enter("EDHL");
        EXPECT_TRUE(gui->waitForText(ARRIVAL));
        enter("eddf");
        const std::string text = std::string("Route: \n") + c.description + "\n-----\n" + c.distances;
        EXPECT_TRUE(gui->waitForText(text)) << testing::PrintToString(gui->visibleTexts());
        EXPECT_TRUE(gui->shows(ARRIVAL));
        EXPECT_TRUE(showsColor(AIRPORT_GREEN));
        EXPECT_TRUE(showsColor(AIRWAY_BLUE));
        gui->snapshot(c.upper ? "route-upper" : "route-lower");

        // Closing leaves the app and starts the next visit afresh.
        gui->click(Symbol::CLOSE);
        gui->click("Routes");
        EXPECT_TRUE(gui->waitForText(DEPARTURE));
        EXPECT_FALSE(gui->shows("Route: "));
    }
}

TEST_F(RouteAppTest, AnUnknownAirportIsReportedAndTheCodeCanBeCorrected) {
    startRoutes();
    enter("EDXX");
    acknowledge("Airport not found");
    EXPECT_TRUE(gui->shows(DEPARTURE));
    EXPECT_TRUE(gui->shows("EDXX"));
    gui->snapshot("route-not-found");
    // The field still holds "EDXX": two backspaces leave "ED", and "HL" completes "EDHL".
    gui->type("\b\bHL\n");
    EXPECT_TRUE(gui->waitForText(ARRIVAL));

    enter("ZZZZ");
    acknowledge("Airport not found");
    EXPECT_TRUE(gui->shows("ZZZZ"));
    gui->type("\b\b\b\bEDDF\n");
    EXPECT_TRUE(gui->waitForText(LOWER_ROUTE));
}

// The second Enter arrives when the step is already done. It must not confirm the next step, whose
// field is still empty.
TEST_F(RouteAppTest, AnEnterKeyTooManyIsForgottenWithItsStep) {
    startRoutes();
    gui->type("EDHL\n\n");
    EXPECT_TRUE(gui->waitForText(ARRIVAL));
    gui->type("EDDF\n\n");
    EXPECT_TRUE(gui->waitForText(LOWER_ROUTE));
}

TEST_F(RouteAppTest, AnUnreachableArrivalIsReported) {
    startRoutes();
    enter("EDHL");
    EXPECT_TRUE(gui->waitForText(ARRIVAL));
    // The airport itself is found, so the message is about the route and the wizard stays at the
    // arrival.
    enter("EDHB");
    acknowledge("Couldn't find a preliminary route, error: No route found");
    EXPECT_TRUE(gui->shows(ARRIVAL));
    EXPECT_TRUE(gui->shows("EDHB"));
}

TEST_F(RouteAppTest, WithoutNavigationDataNothingIsLookedUp) {
    startRoutes(false);
    enter("EDHL");
    acknowledge("No navigation data available");
    EXPECT_TRUE(gui->shows(DEPARTURE));
}

TEST_F(RouteAppTest, TheKeyboardsCloseKeyEmptiesTheField) {
    startRoutes();
    gui->type("EDHL");
    // The index picks the keyboard's symbol; the first one closes the app.
    gui->click(Symbol::CLOSE, 1);
    EXPECT_FALSE(gui->shows("EDHL"));
    EXPECT_TRUE(gui->shows(DEPARTURE));
}

} // namespace
