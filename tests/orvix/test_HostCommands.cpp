/*
 * Tests the commands and the menu entry that the tablet registers with its host. The tests invoke
 * them by name on the fake environment, as a host would for a key, and then look at the visible
 * texts or at the calls recorded by the environment and its driver. A command has a start, a
 * continuation and an end, and which of these counts depends on the command.
 */
#include "orvix/support/TabletTest.h"

using orvix::CommandState;
using testing::ElementsAre;
using HostCommandsTest = test::TabletTest;

TEST_F(HostCommandsTest, AreRegisteredInOrderAndRemovedAtShutDown) {
    start();
    EXPECT_THAT(env->takeCalls(),
                ElementsAre("createMenu Orvix", "Orvix/toggle_tablet: Toggle Tablet", "Orvix/zoom_in: Zoom In",
                            "Orvix/zoom_out: Zoom Out", "Orvix/recentre: Recentre", "Orvix/pan_left: Pan left",
                            "Orvix/pan_right: Pan right", "Orvix/pan_up: Pan up", "Orvix/pan_down: Pan down",
                            "Orvix/Home: Home Button", "Orvix/app_charts: Charts App",
                            "Orvix/app_airports: Airports App", "Orvix/app_routes: Routes App",
                            "Orvix/app_maps: Maps App", "Orvix/app_plane_manual: Plane Manual App",
                            "Orvix/app_notes: Notes App", "Orvix/app_navigraph: Navigraph App",
                            "Orvix/app_about: About App", "Orvix/click_left: Left click", "Orvix/wheel_up: Wheel up",
                            "Orvix/wheel_down: Wheel down", "addMenuEntry Toggle Tablet", "in menu"));

    // A second owner keeps the environment and its recorded calls alive, whatever stop() does with
    // env.
    const auto host = env;
    stop();
    EXPECT_THAT(host->takeCalls(), ElementsAre("destroyMenu", "destroyCommands"));
}

TEST_F(HostCommandsTest, OpenTheirAppOnlyAsTheyStart) {
    start();
    const std::pair<const char*, const char*> cases[] = {
        {"Orvix/app_charts", "Files"},
        {"Orvix/app_airports", "Enter a keyword or ICAO code"},
        {"Orvix/app_routes", "Route"},
        {"Orvix/app_maps", "Maps"},
        {"Orvix/app_plane_manual", "aircraft's manuals"},
        {"Orvix/app_notes", "Notes"},
        {"Orvix/app_navigraph", "ChartFox"},
        {"Orvix/app_about", "About Orvix"},
        {"Orvix/Home", "Charts"},
    };
    // Begins on a page other than that of the first case. Each case then starts on the page of the
    // one before, so neighbouring cases need texts that do not occur on each other's pages.
    env->invoke("Orvix/app_notes");
    for (const auto& [command, text] : cases) {
        env->invoke(command, CommandState::CONTINUE);
        env->invoke(command, CommandState::END);
        // Lets the GUI finish its pending work, so that a page opened by mistake would be visible
        // to the check below.
        gui->settle();
        EXPECT_FALSE(gui->shows(text)) << command;
        env->invoke(command);
        gui->settle();
        EXPECT_TRUE(gui->shows(text)) << command;
    }
}

TEST_F(HostCommandsTest, DoNothingWhileTheWorldIsLoadingExceptHome) {
    env->holdNavLoad();
    start(true);
    for (const char* command : {"Orvix/zoom_in", "Orvix/recentre", "Orvix/pan_up", "Orvix/app_about"}) {
        env->invoke(command);
    }
    // The mouse wheel is ignored during loading just like the commands.
    gui->wheel(1, {10, 10});
    EXPECT_THAT(gui->visibleTexts(), ElementsAre("Loading nav data..."));

    // Home brings up the launcher although the load is still held back.
    env->invoke("Orvix/Home");
    EXPECT_TRUE(gui->waitForText("Charts"));
}

TEST_F(HostCommandsTest, ToggleTheWindowAndPassClicks) {
    start();
    env->menuEntry();
    // A click is passed on in all three states: 1 as it starts, 1 while it is held and 0 as it
    // ends, which releases the button.
    for (CommandState state : {CommandState::START, CommandState::CONTINUE, CommandState::END}) {
        env->invoke("Orvix/click_left", state);
    }
    env->invoke("Orvix/toggle_tablet");
    env->runEnvironmentCallbacks();
    EXPECT_THAT(env->driver->calls(), ElementsAre("hidePanel", "createWindow Orvix Flightpad  0.4.7", "passLeftClick 1",
                                                  "passLeftClick 1", "passLeftClick 0", "killWindow"));
}
