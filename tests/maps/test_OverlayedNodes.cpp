/*
 * Checks which overlay object a navigation node turns into and what that object paints, by reading
 * pixels back from an in-memory map image. A typical test sets the switches, view width or
 * aerodrome count on the fixture's LinearMap, builds a fix or airport at pixel coordinates,
 * obtains its overlay through getInstanceIfVisible and lets it draw. Flat colours are compared
 * exactly, while anti-aliased strokes are judged by whether they lie nearer the ink or the ground.
 * The map keeps its image and settings between the cases of one test, so loops that draw clear the
 * image first.
 */
#include "NavFixtures.h"
#include "libimg/support/Pictures.h"
#include "maps/OverlayedAirport.h"
#include "maps/OverlayedNavaids.h"
#include "maps/OverlayedWaypoints.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace {

using img::Image;
using maps::OverlayedNode;
using test::LinearMap;
using test::pixelAt;
using test::pixelsOf;
using xdata::Runway;
using xdata::UserFix;
using namespace testing;

constexpr uint32_t GROUND = LinearMap::GROUND;
constexpr uint32_t NDB_INK = 0xFF803070;
constexpr uint32_t VOR_INK = 0xFF3030FF;
constexpr uint32_t ILS_INK = 0xFF006000;
constexpr uint32_t TOWER_INK = 0xFF107090;
constexpr uint32_t FIELD_INK = 0xFF803070;
constexpr uint32_t WHITE = 0xFFFFFFFF;

// Sums the absolute differences of the three low bytes and leaves out the top byte, alpha. The
// result runs from 0 to 765; WHITE against FIELD_INK gives 127 + 207 + 143 = 477.
int distance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (const int shift : {0, 8, 16}) {
        // The casts to int come before the subtraction because an unsigned difference would wrap
        // round instead of going negative.
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    return sum;
}

// Nearer the ink than the ground: how anti-aliased drawing is checked.
bool inked(uint32_t pixel, uint32_t ink) {
    // The comparison is strict, so a tie counts as ground, and an untouched pixel, at distance 0
    // from GROUND, can never pass. Exact shades are not needed: a half-covered edge pixel passes
    // once it leans towards the ink.
    return distance(pixel, ink) < distance(pixel, GROUND);
}

using Config = maps::OverlayConfig;
using Configure = std::function<void(Config&)>;

// Changes nothing, so it means "all on" only because the loops call switchAll(map->config, true)
// just before it.
const Configure allOn = [](Config&) {};

// The member pointer is captured by value, so the returned function stays valid after this call.
// It clears one flag and leaves the others as switchAll set them.
Configure off(bool Config::*flag) {
    return [flag](Config& config) { config.*flag = false; };
}

// GoogleTest constructs a new fixture for each TEST_F, so map settings never leak from one test
// into another. Within a test they persist until the test changes them.
class OverlayedNodes : public Test {
protected:
    // Failing checks leave the picture for a person to look at.
    void TearDown() override {
        // The picture saved is the one present when the test ends. In a test that loops over cases
        // this is the last case drawn, which need not be the one that failed.
        if (HasFailure()) {
            saveImage(std::string("failed_") + UnitTest::GetInstance()->current_test_info()->name());
        }
    }

    void saveImage(const std::string& name) const {
        test::saveSnapshot(name, map->image->getPixels(), map->image->getWidth(), map->image->getHeight());
    }

    // A null result means that the node is not shown with the map's current settings, so set
    // config and widthNM before calling this.
    std::shared_ptr<OverlayedNode> nodeOf(const xdata::NavNode& node) {
        return OverlayedNode::getInstanceIfVisible(map, node);
    }

    // What a node is made as, or "none".
    std::string kindOf(const xdata::NavNode& node) {
        // Holds the overlay alive while the raw pointer below is being cast.
        const auto made = nodeOf(node);
        const OverlayedNode* p = made.get();
        // The first cast that succeeds wins, so a class derived from another one in this list has
        // to stand above its base.
        return !p                                                     ? "none"
               : dynamic_cast<const maps::OverlayedNDB*>(p)           ? "NDB"
               : dynamic_cast<const maps::OverlayedVOR*>(p)           ? "VOR"
               : dynamic_cast<const maps::OverlayedDME*>(p)           ? "DME"
               : dynamic_cast<const maps::OverlayedILSLocalizer*>(p)  ? "ILS"
               : dynamic_cast<const maps::OverlayedUserFix*>(p)       ? "user fix"
               : dynamic_cast<const maps::OverlayedWaypoint*>(p)      ? "waypoint"
               : dynamic_cast<const maps::OverlayedAirport*>(p)       ? "airport"
                                                                      : "other";
    }

    void draw(const xdata::NavNode& node, bool detailed) {
        const auto made = nodeOf(node);
        // A fatal assertion ends only this function, not the test that called it. It also requires
        // a void return type, which is why the overlay isn't returned.
        ASSERT_TRUE(made);
        made->drawGraphics();
        made->drawText(detailed);
    }

    // Takes image pixels and converts them to latitude and longitude. Coordinates may lie outside
    // the image: x = -25 is a fix 25 px left of its edge.
    static std::shared_ptr<xdata::Fix> fixAt(double x, double y, const std::string& id = "ABC") {
        const xdata::Location location = LinearMap::at(x, y);
        return test::fixAt(id, location.latitude, location.longitude);
    }

    // The pointer is const but the map behind it is not, so tests may change its config, width and
    // image.
    const std::shared_ptr<LinearMap> map = std::make_shared<LinearMap>();
};

// A fix that carries several aids becomes one overlay, and the kind is settled before the switches
// are looked at. A fix with NDB and VOR is therefore not shown when NDBs are off, even though VORs
// are on.
TEST_F(OverlayedNodes, EachFixIsMadeAsItsFirstKindOrNotAtAll) {
    const auto ndb = [](double x, double y) {
        auto fix = fixAt(x, y);
        test::addNDB(*fix);
        return fix;
    };
    const auto vor = [](double x, double y) {
        auto fix = fixAt(x, y);
        test::addVOR(*fix);
        return fix;
    };
    const auto dme = [](double x, double y) {
        auto fix = fixAt(x, y);
        test::addDME(*fix);
        return fix;
    };
    const auto user = [](double x, double y, UserFix::Type type = UserFix::Type::POI) {
        auto fix = fixAt(x, y);
        test::addUserFix(*fix, type, "Mast");
        return fix;
    };
    // Modifies the fix it is given and hands it back, so builders can be nested, as in
    // withILS(dme(200, 200), 90). The course decides which way the tail points; 76.4 is the
    // magnetic course, which matters for labels and not here.
    const auto withILS = [](std::shared_ptr<xdata::Fix> fix, double course) {
        test::addILS(*fix, course, 76.4);
        return fix;
    };
    const auto both = [](std::shared_ptr<xdata::Fix> fix) {
        test::addVOR(*fix);
        return fix;
    };

    // Pairs of cases sit on either side of a limit. The image is 400 px wide and high, so a VOR at
    // x = 469 is 69 px out and still made, while one at 470 is not. The localizer at x = -10 shows
    // because its tail runs opposite to the course: with 270 it reaches east into the image, with
    // 90 it leads away. Views wider than 200 nm drop these kinds except user fixes, which last up
    // to 1000 nm.
    const struct {
        const char* name;
        std::shared_ptr<xdata::Fix> fix;
        Configure configure;
        double widthNM;
        const char* kind;
    } cases[] = {
        {"NDB 25 px out", ndb(-25, 200), allOn, 20, "NDB"},
        {"NDB 26 px out", ndb(-26, 200), allOn, 20, "none"},
        {"NDB with VOR", both(ndb(200, 200)), allOn, 20, "NDB"},
        {"NDB off, VOR on", both(ndb(200, 200)), off(&Config::NDBs), 20, "none"},
        {"VOR 69 px out", vor(469, 200), allOn, 20, "VOR"},
        {"VOR 70 px out", vor(470, 200), allOn, 20, "none"},
        {"VOR off", vor(200, 200), off(&Config::VORs), 20, "none"},
        {"DME 59 px out", dme(200, 459), allOn, 20, "DME"},
        {"DME 60 px out", dme(200, 460), allOn, 20, "none"},
        {"DME by the VOR switch", dme(200, 200), off(&Config::VORs), 20, "none"},
        {"DME with ILS", withILS(dme(200, 200), 90), allOn, 20, "ILS"},
        {"DME with VOR", both(dme(200, 200)), allOn, 20, "VOR"},
        {"ILS tail into view", withILS(fixAt(-10, 200), 270), allOn, 20, "ILS"},
        {"ILS tail away", withILS(fixAt(-10, 200), 90), allOn, 20, "none"},
        {"ILS off", withILS(fixAt(200, 200), 90), off(&Config::ILSs), 20, "none"},
        {"waypoint 49 px out", fixAt(200, -49), allOn, 20, "waypoint"},
        {"waypoint 50 px out", fixAt(200, -50), allOn, 20, "none"},
        {"waypoint off", fixAt(200, 200), off(&Config::waypoints), 20, "none"},
        {"user fix 99 px out", user(-99, 200), allOn, 20, "user fix"},
        {"user fix 100 px out", user(-100, 200), allOn, 20, "none"},
        {"VRP off, POI on", user(200, 200, UserFix::Type::VRP), off(&Config::VRPs), 20, "none"},
        {"POI off", user(200, 200), off(&Config::POIs), 20, "none"},
        {"marker off", user(200, 200, UserFix::Type::MARKER), off(&Config::markers), 20, "none"},
        {"user fix off not a waypoint", user(200, 200), off(&Config::POIs), 20, "none"},
        {"user fix of no type", user(200, 200, UserFix::Type::NONE), allOn, 20, "none"},
        {"VOR at 200 nm", vor(200, 200), allOn, 200, "VOR"},
        {"VOR at 201 nm", vor(200, 200), allOn, 201, "none"},
        {"NDB at 201 nm", ndb(200, 200), allOn, 201, "none"},
        {"DME at 201 nm", dme(200, 200), allOn, 201, "none"},
        {"ILS at 201 nm", withILS(fixAt(200, 200), 90), allOn, 201, "none"},
        {"waypoint at 201 nm", fixAt(200, 200), allOn, 201, "none"},
        {"user fix at 900 nm", user(200, 200), allOn, 900, "user fix"},
        {"user fix at 1000 nm", user(200, 200), allOn, 1000, "user fix"},
        {"user fix at 1001 nm", user(200, 200), allOn, 1001, "none"},
    };
    for (const auto& c : cases) {
        // Has to come before configure, both to undo the flag cleared by the previous case and to
        // keep the one cleared by this case.
        test::switchAll(map->config, true);
        c.configure(map->config);
        map->widthNM = c.widthNM;
        EXPECT_EQ(kindOf(*c.fix), c.kind) << c.name;
    }
}

TEST_F(OverlayedNodes, AnAerodromeIsMadeWhenSwitchedOnAndNearTheImage) {
    using Surface = Runway::SurfaceType;
    // The airport's own position lies 30 px left of the runway end, so the margin is shown to
    // depend on the runway. With x = -99 the position is at -129, yet the airport is made because
    // its runway ends within 100 px of the image.
    const auto runwayEndingAt = [](double x, Surface surface = Surface::ASPHALT) {
        auto airport = test::airportAt("EDXX", LinearMap::at(x - 30, 200).latitude, LinearMap::at(x - 30, 200).longitude);
        test::addRunway(*airport, LinearMap::at(x - 60, 200), LinearMap::at(x, 200), surface);
        return airport;
    };
    auto heliport = test::airportAt("EDHX", LinearMap::at(200, 200).latitude, LinearMap::at(200, 200).longitude);
    test::addHelipad(*heliport, LinearMap::at(200, 200));

    // The surface selects the one switch that counts: hard runways follow airports, grass follows
    // airstrips, and water and helipads follow heliports_seaports. The cases that turn off a
    // different switch prove that it has no effect.
    const struct {
        const char* name;
        std::shared_ptr<xdata::Airport> airport;
        Configure configure;
        bool made;
    } cases[] = {
        {"runways end 99 px out", runwayEndingAt(-99), allOn, true},
        {"runways end 100 px out", runwayEndingAt(-100), allOn, false},
        {"hard runway, airports off", runwayEndingAt(200), off(&Config::airports), false},
        {"hard runway, airstrips off", runwayEndingAt(200), off(&Config::airstrips), true},
        {"grass, airstrips off", runwayEndingAt(200, Surface::TURF_OR_GRASS), off(&Config::airstrips), false},
        {"grass, airports off", runwayEndingAt(200, Surface::TURF_OR_GRASS), off(&Config::airports), true},
        {"water, seaports off", runwayEndingAt(200, Surface::WATER), off(&Config::heliports_seaports), false},
        {"water, airstrips off", runwayEndingAt(200, Surface::WATER), off(&Config::airstrips), true},
        {"helipad, heliports off", heliport, off(&Config::heliports_seaports), false},
    };
    for (const auto& c : cases) {
        test::switchAll(map->config, true);
        c.configure(map->config);
        EXPECT_EQ(kindOf(*c.airport), c.made ? "airport" : "none") << c.name;
    }
}

TEST_F(OverlayedNodes, AerodromesAreDrawnByKindAndScale) {
    using Surface = Runway::SurfaceType;
    // The runway is centred on (200, 200) and halfLength is in pixels, so 60 makes it run from x =
    // 140 to x = 260.
    const auto airport = [](Surface surface, int halfLength, bool tower = false) {
        auto field = test::airportAt("EDXX", LinearMap::at(200, 200).latitude, LinearMap::at(200, 200).longitude);
        test::addRunway(*field, LinearMap::at(200 - halfLength, 200), LinearMap::at(200 + halfLength, 200), surface,
                        3000, 45);
        if (tower) {
            test::addTower(*field);
        }
        return field;
    };
    auto heliport = test::airportAt("EDHX", LinearMap::at(200, 200).latitude, LinearMap::at(200, 200).longitude);
    test::addHelipad(*heliport, LinearMap::at(200, 200));

    // dx and dy are offsets from the airport at (200, 200), with positive dy pointing down.
    struct Expected {
        int dx, dy;
        uint32_t color;
    };
    // The symbol depends on surface, view width, runway extent in pixels and number of aerodromes.
    // A half length of 15 px still fits the disc, 16 px switches to outlines. At 250 nm the blob
    // needs more than 100 aerodromes: 101 gives it, 100 keeps the normal symbol. At 2401 nm the
    // overlay is still made but leaves the centre untouched.
    const struct {
        const char* name;
        std::shared_ptr<xdata::Airport> airport;
        double widthNM;
        int aerodromes;
        std::vector<Expected> pixels;
    } cases[] = {
        {"seaport at 3 nm: its runway in water blue", airport(Surface::WATER, 60), 3, 1,
         {{-50, 0, TOWER_INK}, {50, 0, TOWER_INK}, {0, -20, GROUND}}},
        {"seaport at 10 nm: ring and anchor", airport(Surface::WATER, 60), 10, 1,
         {{11, 0, FIELD_INK}, {7, 0, WHITE}, {-3, -4, FIELD_INK}, {0, 2, FIELD_INK}, {-50, 0, GROUND}}},
        {"heliport at 3 nm: ring and H", heliport, 3, 1, {{11, 0, FIELD_INK}, {-3, 3, FIELD_INK}, {0, 0, FIELD_INK}}},
        {"heliport at 150 nm: ring and H", heliport, 150, 1, {{-3, 3, FIELD_INK}, {0, -3, WHITE}}},
        {"grass strip at 10 nm: plain ring", airport(Surface::TURF_OR_GRASS, 60), 10, 1,
         {{11, 0, FIELD_INK}, {0, 0, WHITE}, {-50, 0, GROUND}}},
        {"grass strip at 3 nm: its runway in green", airport(Surface::TURF_OR_GRASS, 60), 3, 1,
         {{-50, 0, ILS_INK}}},
        {"runways within 15 px: disc and pattern", airport(Surface::ASPHALT, 15, true), 20, 1,
         {{14, 0, TOWER_INK}, {0, 12, TOWER_INK}, {-8, 0, WHITE}, {8, 0, WHITE}, {0, 8, TOWER_INK}}},
        {"runways 16 px out: outlines", airport(Surface::ASPHALT, 16, true), 20, 1,
         {{0, 0, WHITE}, {0, 5, TOWER_INK}, {0, 12, GROUND}, {-20, 0, TOWER_INK}}},
        {"blob at 250 nm with 101 aerodromes", airport(Surface::ASPHALT, 15), 250, 101,
         {{8, 0, FIELD_INK}, {0, 0, FIELD_INK}, {11, 0, GROUND}}},
        {"white blob of a strip", airport(Surface::TURF_OR_GRASS, 15), 250, 101, {{0, 0, WHITE}, {11, 0, GROUND}}},
        {"no blob with 100 aerodromes", airport(Surface::ASPHALT, 15), 250, 100, {{14, 0, FIELD_INK}}},
        {"blob beyond 2400 nm", airport(Surface::ASPHALT, 15), 2401, 101, {{0, 0, GROUND}}},
    };
    for (const auto& c : cases) {
        // The cases share one spot, so without clearing, the previous symbol could satisfy or
        // spoil the checks of this one.
        map->image->clear(GROUND);
        map->widthNM = c.widthNM;
        map->aerodromes = c.aerodromes;
        // Uses nodeOf and drawGraphics rather than draw(), so no label is painted over the probed
        // pixels and a missing node stops the test with the case's name.
        const auto node = nodeOf(*c.airport);
        ASSERT_TRUE(node) << c.name;
        node->drawGraphics();
        for (const auto& p : c.pixels) {
            const uint32_t pixel = pixelAt(*map->image, 200 + p.dx, 200 + p.dy);
            // Ground must match exactly, since even a faint trace means that something was drawn
            // there. Other colours, white included, only have to be nearer than the ground.
            EXPECT_TRUE(p.color == GROUND ? pixel == GROUND : inked(pixel, p.color))
                << c.name << " at " << p.dx << "," << p.dy << ": " << std::hex << pixel;
        }
    }
}

TEST_F(OverlayedNodes, AnAirportDiagramShowsEveryRunway) {
    auto airport = test::airportAt("EDDH", LinearMap::at(200, 200).latitude, LinearMap::at(200, 200).longitude);
    // The two centre lines cross at (200, 200). The first one rises 1 px for every 2 px to the
    // right, so at x = 160 it is at y = 220.
    test::addRunway(*airport, LinearMap::at(120, 240), LinearMap::at(280, 160), Runway::SurfaceType::ASPHALT);
    test::addRunway(*airport, LinearMap::at(190, 100), LinearMap::at(210, 300), Runway::SurfaceType::CONCRETE);
    test::addTower(*airport);
    map->widthNM = 20;
    draw(*airport, true);
    saveImage("overlay_airport");

    // Points on the centre lines, the crossing first. White there shows that the outline of one
    // runway does not cut through the surface of the other.
    for (const auto& [x, y] : {std::pair(200, 200), std::pair(160, 220), std::pair(195, 150), std::pair(205, 250)}) {
        EXPECT_EQ(pixelAt(*map->image, x, y), WHITE) << x << "," << y;
    }
    // This point is 6 px below the first centre line and the next is 5 px left of the second,
    // where the outlines run.
    EXPECT_TRUE(inked(pixelAt(*map->image, 160, 226), TOWER_INK));
    EXPECT_TRUE(inked(pixelAt(*map->image, 190, 150), TOWER_INK));
    EXPECT_EQ(pixelAt(*map->image, 150, 150), GROUND);
}

TEST_F(OverlayedNodes, AirportLabelsSitBelowTheRunways) {
    // The runway's lower end is at y = 230, which fixes where the label must begin. Its length in
    // metres is given separately from its length in pixels.
    const auto airport = [](float longestMetres, bool tower) {
        auto field = test::airportAt("EDDH", LinearMap::at(200, 200).latitude, LinearMap::at(200, 200).longitude);
        field->setName("Hamburg");
        field->setElevation(53);
        test::addRunway(*field, LinearMap::at(150, 180), LinearMap::at(250, 230), Runway::SurfaceType::ASPHALT,
                        longestMetres);
        if (tower) {
            test::addTower(*field);
        }
        return field;
    };
    // The second line holds the elevation, the longest runway in hundreds of feet and the tower.
    // 3250 m are 10662 ft, cut down to 106; 30 m are 98 ft, less than one hundred, so the number
    // is left out. In the crowded wide view the short label disappears, but the detailed one is
    // still drawn.
    const struct {
        const char* name;
        std::shared_ptr<xdata::Airport> airport;
        bool detailed;
        double widthNM;
        int aerodromes;
        std::vector<std::string> lines; // at size 14, then 12
        uint32_t color;
    } cases[] = {
        {"short", airport(3250, true), false, 20, 1, {"EDDH"}, TOWER_INK},
        {"detailed", airport(3250, true), true, 20, 1, {"Hamburg (EDDH)", " 53 106 TWR-118.30 "}, TOWER_INK},
        {"runway below 100 ft", airport(30, false), true, 20, 1, {"Hamburg (EDDH)", " 53  "}, FIELD_INK},
        {"crowded wide view", airport(3250, true), false, 250, 101, {}, TOWER_INK},
        {"crowded wide view, detailed", airport(3250, true), true, 250, 101,
         {"Hamburg (EDDH)", " 53 106 TWR-118.30 "}, TOWER_INK},
    };
    for (const auto& c : cases) {
        map->widthNM = c.widthNM;
        map->aerodromes = c.aerodromes;
        map->image->clear(GROUND);
        nodeOf(*c.airport)->drawText(c.detailed);

        Image expected(map->image->getWidth(), map->image->getHeight(), GROUND);
        for (size_t i = 0; i < c.lines.size(); i++) {
            // The first line is 15 px below the lowest runway end and later lines follow 14 px
            // apart: y = 245, then 259.
            expected.drawText(c.lines[i], i == 0 ? 14 : 12, 200, 230 + 15 + 14 * static_cast<int>(i), c.color,
                              0x80FFFFFF, img::ALIGN_CENTER);
        }
        // No graphics are drawn here, so the whole image can be compared and a stray pixel
        // anywhere fails the case. For a case without lines, the image must still be plain ground.
        EXPECT_TRUE(pixelsOf(*map->image) == pixelsOf(expected)) << c.name;
    }
}

TEST_F(OverlayedNodes, TheNDBSymbolIsGeneratedOnceAndBlended) {
    auto fix = fixAt(200, 200, "HAM");
    test::addNDB(*fix);
    draw(*fix, true);
    saveImage("overlay_ndb");

    const Image& icon = maps::OverlayedNDB::getIcon();
    // A radius of 26 px on both sides of a middle pixel makes 2 * 26 + 1 = 53. The corner lies
    // outside the circle and stays 0, fully transparent.
    EXPECT_EQ(std::pair(icon.getWidth(), icon.getHeight()), std::pair(53, 53));
    EXPECT_EQ(pixelAt(icon, 0, 0), 0u);
    EXPECT_TRUE(inked(pixelAt(*map->image, 200, 200), NDB_INK));  // the middle dot
    EXPECT_TRUE(inked(pixelAt(*map->image, 204, 200), NDB_INK));  // the solid inner ring
    EXPECT_EQ(pixelAt(*map->image, 200 - 27, 200), GROUND);       // outside the radius of 26
    // The label box stands to the upper right, at (x + 26, y - 36).
    EXPECT_EQ(pixelAt(*map->image, 226, 164), NDB_INK);
    EXPECT_EQ(pixelAt(*map->image, 227, 185), WHITE);
    // The point is 5 px right of and below the box corner at (226, 164).
    EXPECT_EQ(nodeOf(*fix)->getDistanceFromHotspot(231, 169), 0);
}

TEST_F(OverlayedNodes, TheVORRoseTurnsWithTheStationsVariation) {
    // onZero lies 40 px from the centre along the turned zero radial, and offZero is a spot that
    // radial must not touch. For -45 degrees the offset is 40 * sin(45) = 28 px to the left and
    // up.
    const struct {
        double bearing;
        bool dme;
        std::pair<int, int> onZero, offZero;
    } cases[] = {
        {0, false, {0, -40}, {40, 0}},
        {90.7, true, {40, 0}, {0, -40}},
        {-45, true, {-28, -28}, {0, -40}},
    };
    for (const auto& c : cases) {
        // Needed between cases: the first one inks (0, -40), exactly where the second expects bare
        // ground.
        map->image->clear(GROUND);
        auto fix = fixAt(200, 200, "HAM");
        test::addVOR(*fix, c.bearing);
        if (c.dme) {
            test::addDME(*fix);
        }
        draw(*fix, false);
        const Image& image = *map->image;
        EXPECT_TRUE(inked(pixelAt(image, 208, 200), VOR_INK)) << c.bearing; // the hexagon
        // The DME square.
        EXPECT_TRUE(c.dme ? inked(pixelAt(image, 192, 192), VOR_INK) : pixelAt(image, 192, 192) == GROUND) << c.bearing;
        EXPECT_TRUE(inked(pixelAt(image, 200, 130), VOR_INK)) << c.bearing;     // the ring of 70 px
        EXPECT_TRUE(inked(pixelAt(image, 270, 200), VOR_INK)) << c.bearing;
        EXPECT_TRUE(inked(pixelAt(image, 200 + c.onZero.first, 200 + c.onZero.second), VOR_INK)) << c.bearing;
        EXPECT_EQ(pixelAt(image, 200 + c.offZero.first, 200 + c.offZero.second), GROUND) << c.bearing;
    }
    saveImage("overlay_vor");

    // The rose keeps its size however wide the view.
    for (const double widthNM : {0.5, 150.0}) {
        map->image->clear(GROUND);
        map->widthNM = widthNM;
        auto fix = fixAt(200, 200, "HAM");
        test::addVOR(*fix);
        draw(*fix, false);
        EXPECT_TRUE(inked(pixelAt(*map->image, 130, 200), VOR_INK)) << widthNM;
        // x = 130 is 70 px from the centre and x = 126 is 74 px, so the ring must end between them
        // at both widths.
        EXPECT_EQ(pixelAt(*map->image, 126, 200), GROUND) << widthNM;
    }
}

TEST_F(OverlayedNodes, MorseRowsSkipCharactersWithoutCode) {
    Image& image = *map->image;
    image.resize(14, 12, 0);
    // At scale 2 a dot is 2 by 2 px, a dash is 6 px wide, and each character starts 4 rows below
    // the last: E at row 1, T at row 5. The lower-case e takes its row at 9 but paints nothing.
    maps::OverlayedFix::drawMorse(map, 1, 1, "ETe a", 2, test::ink('x'));
    EXPECT_THAT(test::pictureOf(image), ElementsAre("..............", //
                                                    ".xx...........", // E
                                                    ".xx...........", //
                                                    "..............", //
                                                    "..............", //
                                                    ".xxxxxx.......", // T
                                                    ".xxxxxx.......", //
                                                    "..............", // e, blank: empty rows
                                                    "..............", //
                                                    "..............", //
                                                    "..............", //
                                                    ".............."));
    image.resize(14, 12, 0);
    // At scale 1 the dot is 1 px, the gap 1 px and the dash 3 px, so an A is 5 px wide.
    maps::OverlayedFix::drawMorse(map, 0, 0, "A", 1, test::ink('x'));
    EXPECT_EQ(test::pictureOf(image)[0], "x.xxx.........");
}

// The frame's lower right corner, found down its left edge and along its bottom edge.
std::pair<int, int> frameEnd(const Image& image, int x, int y, uint32_t color) {
    // Expects (x, y) to be the frame's upper left corner and does not test that pixel itself.
    int bottom = y + 1;
    while (bottom < image.getHeight() && pixelAt(image, x, bottom) == color) {
        bottom++;
    }
    // The loop stops one past the frame. For a box at y = 100 with height 22 it stops at 123, and
    // this steps back to 122, the row along which the right edge is then sought.
    bottom--;
    int right = x + 1;
    while (right < image.getWidth() && pixelAt(image, right, bottom) == color) {
        right++;
    }
    return {right - 1, bottom};
}

TEST_F(OverlayedNodes, NavaidLabelBoxesFitTheirTextsAndMorse) {
    // Measured with the map's own label font, so the expected widths below hold whatever the
    // font's metrics are.
    const int wide = map->labels.getTextWidth("113.10", 10, VOR_INK);
    // The width is the frequency text plus the widest Morse row plus 8 px. T is one dash of 6 px;
    // A is dot, gap and dash, 10 px. Characters without a code add neither width nor height. A
    // type raises the height from 22 to 27, and a footer with it to 37.
    const struct {
        const char* type;
        const char* ident;
        const char* footer;
        int width, height;
    } cases[] = {
        {"", "T", "", wide + 6 + 8, 22},
        {"", "Ta", "", wide + 6 + 8, 22},  // no code for a lower-case letter
        {"", "T a", "", wide + 6 + 8, 22}, // nor for a blank
        {"", "TA", "", wide + 10 + 8, 22},
        {"VOR", "TA", "", wide + 10 + 8, 27},
        {"ILS", "TA", "076", wide + 10 + 8, 37},
    };
    for (const auto& c : cases) {
        map->image->clear(GROUND);
        maps::OverlayedFix::drawNavTextBox(map, c.type, c.ident, "113.10", 100, 100, VOR_INK, c.footer);
        EXPECT_EQ(frameEnd(*map->image, 100, 100, VOR_INK), std::pair(100 + c.width, 100 + c.height))
            << c.type << " " << c.ident;
        EXPECT_EQ(pixelAt(*map->image, 101, 100 + c.height - 1), WHITE) << c.ident;
    }
}

TEST_F(OverlayedNodes, LocalizerTailsAreAsLongAsTheirRange) {
    // 800 px for 36 nm means that a tail of 400 px is 18 nm long.
    map->image->resize(800, 800, GROUND);
    map->widthNM = 36;
    auto fix = fixAt(700, 400, "IHH");
    test::addILS(*fix, 90, 76.4);

    int outer1X = 0, outer1Y = 0, innerX = 0, innerY = 0, outer2X = 0, outer2Y = 0;
    maps::OverlayedILSLocalizer::getTailCoords(map, fix.get(), outer1X, outer1Y, innerX, innerY, outer2X, outer2Y);
    // The inner end is 380 px from the fix, 20 px short of the outer corners.
    EXPECT_EQ(std::pair(innerX, innerY), std::pair(320, 400));
    EXPECT_NEAR(std::hypot(outer1X - 700, outer1Y - 400), 400, 1);
    // The corners stand 2.5 degrees to either side of the centre line: 400 * sin(2.5) is about 17
    // px, below the line for the first and above it for the second.
    EXPECT_NEAR(outer1Y - 400, 400 * std::sin(2.5 * M_PI / 180), 1);
    EXPECT_EQ(outer2X, outer1X);
    EXPECT_NEAR(400 - outer2Y, outer1Y - 400, 1);

    const auto node = nodeOf(*fix);
    // The hotspot is four fifths of the way from the fix to the inner end, (700 + 1280) / 5 = 396,
    // and 20 px above the line.
    EXPECT_EQ(std::pair(node->getHotspotX(), node->getHotspotY()), std::pair((700 + 4 * 320) / 5, 400 - 20));
    node->drawGraphics();
    EXPECT_TRUE(inked(pixelAt(*map->image, 500, 400), ILS_INK));
    EXPECT_EQ(pixelAt(*map->image, 710, 400), GROUND);
}

TEST_F(OverlayedNodes, LocalizerLabelsNameTheirKindAndCourse) {
    // The magnetic course is rounded to whole degrees and padded to three digits, so 359.6 becomes
    // 360 and 5 becomes 005. A value of -0.4 rounds to zero and is shown as 360 as well. NAN
    // stands for an unknown course and leaves the footer empty.
    const struct {
        bool localizerOnly, dme;
        double magnetic;
        const char* type;
        const char* footer;
    } cases[] = {
        {false, false, 76.4, "ILS", "076"},
        {true, false, 359.6, "LOC", "360"},
        {false, true, 5, "ILS/DME", "005"},
        {true, true, NAN, "LOC/DME", ""},
        // North is 360, never 000.
        {false, false, 0, "ILS", "360"},
        {false, false, 0.4, "ILS", "360"},
        {false, false, -0.4, "ILS", "360"},
    };
    for (const auto& c : cases) {
        auto fix = fixAt(300, 200, "IHH");
        test::addILS(*fix, 90, c.magnetic, c.localizerOnly);
        if (c.dme) {
            test::addDME(*fix);
        }
        const auto node = nodeOf(*fix);
        ASSERT_EQ(kindOf(*fix), "ILS");
        map->image->clear(GROUND);
        // Paints the reference label directly at the node's hotspot, so the comparison covers the
        // text the node composes as well as its position.
        maps::OverlayedFix::drawNavTextBox(map, c.type, "IHH", "110.50", node->getHotspotX(), node->getHotspotY(),
                                           ILS_INK, c.footer);
        const std::vector<uint32_t> expected = pixelsOf(*map->image);
        map->image->clear(GROUND);
        node->drawText(true);
        // Comparing inside EXPECT_TRUE keeps the pixel values out of the failure message.
        EXPECT_TRUE(pixelsOf(*map->image) == expected) << c.type;
    }
}

TEST_F(OverlayedNodes, WaypointsAreTrianglesWithTheirIdentifier) {
    auto fix = fixAt(200, 200, "ALDAX");
    draw(*fix, false);
    const std::vector<uint32_t> shortLabel = pixelsOf(*map->image);
    // The tip is 6 px above the fix and the next probe is near the lower left corner. The centre
    // stays ground because the triangle is not filled.
    EXPECT_EQ(pixelAt(*map->image, 200, 194), 0xFF000000u);
    EXPECT_EQ(pixelAt(*map->image, 195, 203), 0xFF000000u);
    EXPECT_EQ(pixelAt(*map->image, 200, 200), GROUND);

    map->image->clear(GROUND);
    draw(*fix, true);
    // Requires identical pictures, so the detailed flag must make no difference for waypoints.
    EXPECT_TRUE(pixelsOf(*map->image) == shortLabel);
}

TEST_F(OverlayedNodes, UserFixNamesAreSplitNearTheMiddle) {
    // The name is cut at the blank or comma nearest to half its length, and that character is
    // dropped. "NORTH RIVER BRIDGE" has 18 characters, so the blank at index 11 beats the one at
    // 5. In "A,B C" the middle is 5 / 2 = 2, and the separators at 1 and 3 are equally far. A
    // trailing comma gives an empty second line.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"NORTH RIVER BRIDGE", {"NORTH RIVER", "BRIDGE"}},
        {"MAST", {"MAST"}},
        {"TOWER,", {"TOWER", ""}},
        {"A,B C", {"A", "B C"}}, // equally near: the first
        {"OLD MILL", {"OLD", "MILL"}},
        {"", {""}},
    };
    for (const auto& [name, lines] : cases) {
        auto fix = fixAt(200, 200);
        test::addUserFix(*fix, UserFix::Type::POI, name);
        // splitNameToLines is called on the concrete class, so the base pointer from nodeOf is
        // cast first; a null here also catches a fix made as another kind.
        auto node = std::dynamic_pointer_cast<maps::OverlayedUserFix>(nodeOf(*fix));
        ASSERT_TRUE(node);
        node->splitNameToLines();
        // getTextLines is static and knows nothing of this node, so it must be read right after
        // the split, before another user fix replaces the lines.
        EXPECT_EQ(maps::OverlayedUserFix::getTextLines(), lines) << name;
    }
}

TEST_F(OverlayedNodes, UserFixesShowTheirSymbolAndOnlyDetailedLabels) {
    // mark is an offset from (194, 194), the symbol's upper left. The label is 16 px high with one
    // line and 26 with two; "TOWER," counts as two because its empty second line still takes up
    // space.
    const struct {
        UserFix::Type type;
        const char* name;
        uint32_t color;
        std::pair<int, int> mark;
        bool markedCentre;
        int height;
    } cases[] = {
        {UserFix::Type::POI, "MAST", 0xFF702060, {3, 3}, true, 16},
        {UserFix::Type::VRP, "TOWER,", 0xFF103070, {6, 1}, true, 26},
        {UserFix::Type::MARKER, "A B", 0xFFFF1010, {9, 6}, false, 26},
    };
    for (const auto& c : cases) {
        auto fix = fixAt(200, 200);
        test::addUserFix(*fix, c.type, c.name);
        map->image->clear(GROUND);
        draw(*fix, false);
        const Image& image = *map->image;
        EXPECT_TRUE(inked(pixelAt(image, 194 + c.mark.first, 194 + c.mark.second), c.color)) << c.name;
        EXPECT_TRUE(c.markedCentre ? inked(pixelAt(image, 200, 200), c.color) : pixelAt(image, 200, 200) == WHITE)
            << c.name;
        // This point lies inside the area of the label box, which starts at (205, 205), so bare
        // ground proves that the short form draws no label.
        EXPECT_EQ(pixelAt(image, 215, 215), GROUND) << c.name;

        // Drawn on top of the symbol without clearing; image refers to the same picture and sees
        // the new label at once.
        nodeOf(*fix)->drawText(true);
        EXPECT_EQ(pixelAt(image, 205, 205 + c.height), c.color) << c.name; // the frame's lower left corner
        EXPECT_EQ(pixelAt(image, 205, 206 + c.height), GROUND) << c.name;
    }
    saveImage("overlay_user_fix");
}

} // namespace
