#include "environment/StandAloneEnvironment.h"

#include "support/Process.h"

#include <gmock/gmock.h>

#include <algorithm>

using orvix::StandAloneEnvironment;
using testing::DoubleNear;
using testing::FieldsAre;

TEST(StandAloneEnvironment, FindsTheSimulatorThroughTheInstallationFile) {
    test::TempDir home;
    test::ScopedEnv variable("HOME", home.path());
    EXPECT_EQ(StandAloneEnvironment::findXPlaneInstallationPath(), "");

    const std::pair<const char*, const char*> cases[] = {
        {"/sim/X-Plane 11/\n/second/\n", "/sim/X-Plane 11/"},
        {" /sim \r\r\n", " /sim \r"},
        {"\n/second/", ""},
        {"/sim/\r\n", "/sim/"},
    };
    for (const auto& [content, root] : cases) {
        home.write(".x-plane/x-plane_install_11.txt", content);
        EXPECT_EQ(StandAloneEnvironment::findXPlaneInstallationPath(), root);
    }
    StandAloneEnvironment env;
    EXPECT_EQ(env.getFontDirectory(), "/sim//Resources/fonts/");
    EXPECT_EQ(env.getEarthTexturePath(), "/sim//Resources/bitmaps/Earth Orbit Textures/");

    test::ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(StandAloneEnvironment::findXPlaneInstallationPath(), "");
}

TEST(StandAloneEnvironment, EveryQueryAfterTheFirstMovesAllTraffic) {
    auto near = [](double value) { return DoubleNear(value, 1e-9); };
    StandAloneEnvironment env;
    EXPECT_THAT(env.getAircraftLocation(0), FieldsAre(10.7017287, 53.8019434, 400, 70));
    EXPECT_THAT(env.getAircraftLocation(3), FieldsAre(near(10.740128025), near(53.819977426), 4992, near(100.3)));
    EXPECT_THROW(env.getAircraftLocation(env.getActiveAircraftCount()), std::out_of_range);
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
        for (int step = 0; step < 2500; ++step) {
            const orvix::Location aircraft = env.getAircraftLocation(c.index);
            ASSERT_TRUE(aircraft.heading >= 0 && aircraft.heading < 360) << aircraft.heading;
            elevations.push_back(aircraft.elevation);
        }
        EXPECT_EQ(*std::min_element(elevations.begin(), elevations.end()), c.lowest);
        EXPECT_EQ(*std::max_element(elevations.begin(), elevations.end()), c.highest);
    }
}
