/*
 * Checks how the stand-alone environment finds the simulator's folder and how its traffic moves.
 * The path tests point HOME at a temporary folder and write the installation file there before
 * they ask for a path. The traffic tests depend on the number of queries made so far, because
 * asking for a location also moves the aircraft, so a fresh environment is needed wherever a known
 * start matters.
 */
#include "environment/StandAloneEnvironment.h"

#include "support/LogCapture.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

using orvix::StandAloneEnvironment;
using testing::DoubleNear;
using testing::FieldsAre;

TEST(StandAloneEnvironment, FindsTheSimulatorThroughTheInstallationFile) {
    test::TempDir home;
    test::ScopedEnv variable("HOME", home.path());
    EXPECT_EQ(StandAloneEnvironment::findXPlaneInstallationPath(), "");

    // Only the first line counts. White space at its end is dropped and a slash is added unless
    // there is one, while a leading blank stays: " /sim \r\r\n" becomes " /sim/". A blank first
    // line gives an empty path, not "/".
    const std::pair<const char*, const char*> cases[] = {
        {"/sim/X-Plane 11/\n/second/\n", "/sim/X-Plane 11/"},
        {" /sim \r\r\n", " /sim/"},
        {"\n/second/", ""},
        {" \r\n", ""},
        {"/\n", "/"},
        {"/sim/\r\n", "/sim/"},
    };
    for (const auto& [content, root] : cases) {
        home.write(".x-plane/x-plane_install_11.txt", content);
        EXPECT_EQ(StandAloneEnvironment::findXPlaneInstallationPath(), root) << content;
    }

    test::ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(StandAloneEnvironment::findXPlaneInstallationPath(), "");
}

TEST(StandAloneEnvironment, EveryFormOfTheInstallationPathGivesTheSameFolders) {
    test::TempDir home;
    test::ScopedEnv variable("HOME", home.path());
    const char* forms[] = {
        "/home/pilot/X-Plane 11",     "/home/pilot/X-Plane 11/",     "/home/pilot/X-Plane 11//",
        "/home/pilot/X-Plane 11\r\n", "/home/pilot/X-Plane 11/\r\n", "/home/pilot/X-Plane 11 \t\n",
        "/home/pilot/X-Plane 11/ \n",
    };
    for (const char* form : forms) {
        SCOPED_TRACE(testing::PrintToString(form));
        home.write(".x-plane/x-plane_install_11.txt", form);
        EXPECT_EQ(StandAloneEnvironment::findXPlaneInstallationPath(), "/home/pilot/X-Plane 11/");
        StandAloneEnvironment env;
        EXPECT_EQ(env.getFontDirectory(), "/home/pilot/X-Plane 11/Resources/fonts/");
        EXPECT_EQ(env.getEarthTexturePath(), "/home/pilot/X-Plane 11/Resources/bitmaps/Earth Orbit Textures/");
        // The simulator's data files are looked for right below the root.
        test::LogCapture log;
        env.reloadMetar();
        // The log is created anew for each form, so one line is expected every time. The blank
        // before the path pins its beginning, so a path with something in front of the root
        // wouldn't match.
        EXPECT_EQ(log.count(" /home/pilot/X-Plane 11/METAR.rwx"), 1) << testing::PrintToString(log.lines());
    }

    fs::remove(home.path() + ".x-plane/x-plane_install_11.txt");
    StandAloneEnvironment withoutSimulator;
    // Without an installation file the root is empty, and the folders start at the slash.
    EXPECT_EQ(withoutSimulator.getFontDirectory(), "/Resources/fonts/");
}

TEST(StandAloneEnvironment, EveryQueryAfterTheFirstMovesAllTraffic) {
    auto near = [](double value) { return DoubleNear(value, 1e-9); };
    StandAloneEnvironment env;
    // Compared exactly, as nothing has been added to the start values yet; later results carry
    // rounding errors and need a tolerance.
    EXPECT_THAT(env.getAircraftLocation(0), FieldsAre(10.7017287, 53.8019434, 400, 70));
    EXPECT_THAT(env.getAircraftLocation(3), FieldsAre(near(10.740128025), near(53.819977426), 4992, near(100.3)));
    // The count is the first index out of range.
    EXPECT_THROW(env.getAircraftLocation(env.getActiveAircraftCount()), std::out_of_range);
    // Aircraft 0 has climbed from 400 to 404 and turned from 70 to 71.4, although the queries in
    // between didn't ask for it. The expected values build on each other, so the four queries
    // can't be reordered.
    EXPECT_THAT(env.getAircraftLocation(0), FieldsAre(10.7017287, 53.8019434, 404, near(71.4)));
}

TEST(StandAloneEnvironment, TrafficWrapsItsHeadingsAndTurnsAtItsHeightLimits) {
    const struct {
        unsigned int index;
        double lowest, highest;
    } cases[] = {{2, 25, 5005}, {3, 24, 5008}};
    for (const auto& c : cases) {
        StandAloneEnvironment env;
        std::vector<double> elevations;
        // Must be enough queries for the aircraft to reach both its lowest and its highest point,
        // since both are compared exactly below.
        for (int step = 0; step < 2500; ++step) {
            const orvix::Location aircraft = env.getAircraftLocation(c.index);
            // Headings lie in [0, 360), so 360 itself has to come out as 0. ASSERT ends the test
            // at the first bad one instead of repeating the failure for each step.
            ASSERT_TRUE(aircraft.heading >= 0 && aircraft.heading < 360) << aircraft.heading;
            elevations.push_back(aircraft.elevation);
        }
        EXPECT_EQ(*std::min_element(elevations.begin(), elevations.end()), c.lowest);
        EXPECT_EQ(*std::max_element(elevations.begin(), elevations.end()), c.highest);
    }
}
