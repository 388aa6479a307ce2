#include "libxdata/world/World.h"

#include "Describe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace test;
using namespace xdata;

namespace {

std::shared_ptr<Fix> addFix(World& world, const std::string& id, const Location& location = {},
                            const std::string& region = "ED") {
    auto fix = std::make_shared<Fix>(world.findOrCreateRegion(region), id, location);
    world.addFix(fix);
    return fix;
}

TEST(World, SearchesAirportsByIdentifierThenName) {
    World world;
    for (int i = 11; i >= 0; i--) {
        world.findOrCreateAirport("K" + std::string(1, static_cast<char>('A' + i)))->setName("Field");
    }
    world.findOrCreateAirport("EDHL")->setName("Lübeck Blankensee");
    world.findOrCreateAirport("ROME")->setName("Rome");
    world.findOrCreateAirport("low")->setName("Little");

    const std::pair<std::string, std::string> cases[] = {
        {" ed hl ", "EDHL "},
        {"edhl\t", ""},
        {"üBECK b", "EDHL "},
        {"rome", "ROME ROME "},
        {"low", ""},
        {"field", "KA KB KC KD KE KF KG KH KI KJ "},
        {"", "EDHL KA KB KC KD KE KF KG KH KI "},
    };
    for (const auto& [keyword, expected] : cases) {
        std::string found;
        for (const auto& airport : world.findAirport(keyword)) {
            found += airport->getID() + " ";
        }
        EXPECT_EQ(found, expected) << keyword;
    }
}

TEST(World, TellsNamesakesApartByRegionAndKind) {
    World world;
    const auto foreign = addFix(world, "HAM", {}, "EK");
    const auto ndb = addFix(world, "HAM");
    ndb->attachNDB(std::make_shared<NDB>(Frequency(), 0));
    const auto vor = addFix(world, "HAM");
    vor->attachVOR(std::make_shared<VOR>(Frequency(), 0));

    EXPECT_TRUE(foreign->isGlobalFix());
    EXPECT_EQ(world.findFixByRegionAndID("ED", "HAM"), ndb);
    EXPECT_EQ(world.findFixByRegionAndID("ED", "HAM", FixKind::VHF_NAVAID), vor);
    EXPECT_EQ(world.findFixByRegionAndID("ED", "HAM", FixKind::WAYPOINT), ndb);
    EXPECT_FALSE(world.findFixByRegionAndID("ed", "HAM"));
    EXPECT_FALSE(world.findFixByRegionAndID("ED", "LUB", FixKind::NDB));

    foreign->connectTo(world.findOrCreateAirway("T1", AirwayLevel::LOWER), ndb);
    EXPECT_TRUE(foreign->isConnectedTo(ndb));
    EXPECT_FALSE(foreign->isConnectedTo(vor));
}

TEST(World, KeepsKeysApartThatReadAlikeWhenJoined) {
    World world;
    const auto a = addFix(world, "BC", {}, "A");
    const auto ab = addFix(world, "C", {}, "AB");
    const auto empty = addFix(world, "ABC", {}, "");
    // Enough namesakes elsewhere that the index grows in between, and is made room in.
    for (int i = 0; i < 1000; i++) {
        addFix(world, std::to_string(i), {}, "K" + std::to_string(i % 7));
        if (i == 500) {
            world.reserveFixes(3000);
        }
    }
    const auto second = addFix(world, "BC", {}, "A");

    EXPECT_EQ(world.findFixesByRegionAndID("A", "BC"), (std::vector<std::shared_ptr<Fix>>{a, second}));
    EXPECT_EQ(world.findFixByRegionAndID("AB", "C"), ab);
    EXPECT_EQ(world.findFixByRegionAndID("", "ABC"), empty);
    EXPECT_FALSE(world.findFixByRegionAndID("ABC", ""));
    EXPECT_EQ(world.findFixByRegionAndID("K3", "500")->getID(), "500");

    world.removeFixesOfRegion("A");
    EXPECT_FALSE(world.findFixByRegionAndID("A", "BC"));
    EXPECT_EQ(world.findFixByRegionAndID("AB", "C"), ab);
    EXPECT_EQ(world.findFixByRegionAndID("K5", "999")->getID(), "999");

    const auto lower = world.findOrCreateAirway("UL1", AirwayLevel::LOWER);
    EXPECT_NE(world.findOrCreateAirway("UL1", AirwayLevel::UPPER), lower);
    EXPECT_EQ(world.findOrCreateAirway("UL1", AirwayLevel::LOWER), lower);
    EXPECT_EQ(world.countElements().airways, 2u);
}

TEST(World, VisitsTheCellsAroundABoxInOrder) {
    World world;
    addFix(world, "B", {0.5, -0.5});
    addFix(world, "A", {-0.5, 0.5});
    world.findOrCreateAirport("PORT")->setLocation({0, 0});
    addFix(world, "WEST", {0, -180});
    addFix(world, "EAST", {0, 180.5});
    addFix(world, "NORTH", {89.9, 10});
    addFix(world, "SOUTH", {-53.5, -10.5});
    for (const Location& nowhere : std::vector<Location>{{}, {91, 0}, {0, -181}, {1e300, 0}, {0, -INFINITY}}) {
        addFix(world, "NOWHERE", nowhere);
    }
    world.registerNavNodes();
    world.registerNavNodes();

    const std::string everything = "SOUTH WEST PORT A B EAST NORTH ";
    const struct {
        Location upLeft, downRight;
        std::string visited;
    } cases[] = {
        {{-0.4, 0.4}, {-0.6, 0.6}, "PORT A B "},
        {{-53.4, -10.6}, {-53.6, -10.4}, "SOUTH "},
        {{95, 9}, {89.5, 11}, "NORTH "},
        {{50, 1}, {1, 50}, ""},
        {{1, 179}, {-1, -179}, ""},
        {{}, {}, everything},
        {{INFINITY, -INFINITY}, {-1e300, 1e300}, everything},
        {{90, 1e300}, {-90, INFINITY}, ""},
        {{-INFINITY, -180}, {INFINITY, 180}, ""},
    };
    for (const auto& c : cases) {
        std::string visited;
        world.visitNodes(c.upLeft, c.downRight, [&](const NavNode& node) { visited += node.getID() + " "; });
        EXPECT_EQ(visited, c.visited) << describe(c.upLeft) << " to " << describe(c.downRight);
    }
}

TEST(World, VisitsRemovedFixesUntilTheNodesAreRegisteredAgain) {
    World world;
    std::weak_ptr<Fix> removed = addFix(world, "OLD", {1.5, 1.5}, "USR");
    addFix(world, "KEPT", {1.5, 1.5});
    world.registerNavNodes();
    world.removeFixesOfRegion("USR");
    addFix(world, "NEW", {1.5, 1.5}, "USR");

    const auto visitAll = [&world] {
        std::string visited;
        world.visitNodes({2, 1}, {1, 2}, [&](const NavNode& node) { visited += node.getID() + " "; });
        return visited;
    };
    EXPECT_EQ(visitAll(), "KEPT OLD ");
    EXPECT_FALSE(removed.expired());
    world.registerNavNodes();
    EXPECT_EQ(visitAll(), "KEPT NEW ");
    EXPECT_TRUE(removed.expired());
}

TEST(World, FreesLongAirwaysAndCyclesWithoutRecursion) {
    std::weak_ptr<NavNode> weakAirport;
    std::weak_ptr<NavNode> weakFix;
    {
        World world;
        const auto airport = world.findOrCreateAirport("X");
        const auto approach = std::make_shared<Approach>("I09");
        approach->addApproach({airport});
        airport->addApproach(approach);

        std::shared_ptr<NavNode> previous = airport;
        for (int i = 0; i < 100000; i++) {
            const auto fix = addFix(world, std::to_string(i));
            previous->connectTo(approach, fix);
            previous = fix;
        }
        previous->connectTo(approach, airport);
        weakAirport = airport;
        weakFix = previous;
    }
    EXPECT_TRUE(weakAirport.expired());
    EXPECT_TRUE(weakFix.expired());
}

} // namespace
