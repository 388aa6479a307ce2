/*
 * Draws navigation aids over a map of one flat colour and checks the result by single pixels, by
 * windows or as a whole picture. open() chains a fake source, a stitcher and the map, and hands
 * the map the current world. Tests place nodes by pixel, which at() turns into positions through
 * the map, so a view has to be open first. drawn() then registers the nodes and redraws. World and
 * config are shared with the map, so changes to them show at the next redraw.
 */
#include "NavFixtures.h"
#include "libimg/support/FakeTileSource.h"
#include "libimg/support/Pictures.h"
#include "libxdata/world/World.h"
#include "maps/OverlayedFix.h"
#include "maps/OverlayedMap.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

namespace {

using img::Image;
using maps::OverlayedMap;
using test::pixelAt;
using test::pixelsOf;
using namespace testing;

constexpr uint32_t GROUND = test::LinearMap::GROUND;
// Also the colour of a DME's label box, which hasBox() looks for.
constexpr uint32_t VOR_INK = 0xFF3030FF;
constexpr uint32_t BLACK = 0xFF000000;
constexpr int SIDE = 400;

// Its longitudes run on past 180 degrees, as some sources count them.
class WrappingSource : public test::FakeTileSource {
public:
    using FakeTileSource::FakeTileSource;

    // A longitude of 180.5 is returned as -179.5, while exactly 180 stays as it is.
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override {
        auto [longitude, latitude] = FakeTileSource::xyToWorld(x, y, zoom);
        return {longitude > 180 ? longitude - 360 : longitude, latitude};
    }
};

class NavigationPass : public Test {
protected:
    void SetUp() override {
        test::switchAll(*config, true);
        open(std::make_shared<test::FakeTileSource>(layoutOf(8, 9, 48, 47)));
    }

    // Keeps the last picture of a failed test under the test's name.
    void TearDown() override {
        if (HasFailure()) {
            const Image& image = *map->getMapImage();
            test::saveSnapshot(std::string("failed_") + UnitTest::GetInstance()->current_test_info()->name(),
                               image.getPixels(), image.getWidth(), image.getHeight());
        }
    }

    static test::FakeTileLayout layoutOf(double west, double east, double north, double south) {
        test::FakeTileLayout layout;
        // Without this the source has no positions, and nothing could be placed by latitude and
        // longitude.
        layout.worldCoords = true;
        layout.west = west;
        layout.east = east;
        layout.north = north;
        layout.south = south;
        return layout;
    }

    void open(std::shared_ptr<test::FakeTileSource> tiles) {
        source = std::move(tiles);
        // Painted before the stitcher exists, so every tile it loads already has the ground
        // colour.
        source->paintAll(GROUND);
        stitcher = std::make_shared<img::Stitcher>(target, source);
        map = std::make_shared<OverlayedMap>(stitcher, config);
        map->setNavWorld(world);
        // Tiles still missing would show as something other than ground and spoil the pixel
        // checks.
        test::finishLoading(*stitcher);
    }

    // The position of a pixel of the working image.
    xdata::Location at(int x, int y) const {
        // Depends on the view: after a pan or another open() the same pixel stands for another
        // place.
        xdata::Location location;
        map->pixelToPosition(x, y, location.latitude, location.longitude);
        return location;
    }

    std::shared_ptr<xdata::Fix> addFix(const std::string& id, int x, int y) {
        const xdata::Location location = at(x, y);
        auto fix = test::fixAt(id, location.latitude, location.longitude);
        world->addFix(fix);
        return fix;
    }

    void addVOR(const std::string& id, double latitude, double longitude) {
        auto fix = test::fixAt(id, latitude, longitude);
        test::addVOR(*fix);
        world->addFix(fix);
    }

    void emptyWorld() {
        // The map still holds the previous world, so the new one has to be handed over as well.
        world = std::make_shared<xdata::World>();
        map->setNavWorld(world);
    }

    void addDME(const std::string& id, int x, int y) {
        test::addDME(*addFix(id, x, y));
    }

    // Waypoints in the lower left quarter, away from the points of interest.
    void addFillers(int count) {
        // Sixteen to a row, 11 pixels apart: index 17 lands at (31, 311). With 199 of them the
        // last one is at (86, 432), below the 400-pixel picture, so nodes slightly outside the
        // view have to count as well.
        for (int i = 0; i < count; i++) {
            addFix("F" + std::to_string(i), 20 + 11 * (i % 16), 300 + 11 * (i / 16));
        }
    }

    const Image& drawn() {
        // Has to come before the redraw, for the nodes added since the last call.
        world->registerNavNodes();
        map->updateImage();
        return *map->getMapImage();
    }

    // A DME's detailed label box has its corner there; its short label covers the second point, just
    // below where the box would end.
    static bool hasBox(const Image& image, int x, int y) { return pixelAt(image, x - 47, y - 37) == VOR_INK; }
    // Anything but ground will do, whether it is a letter or the label's background.
    static bool hasShortLabel(const Image& image, int x, int y) { return pixelAt(image, x - 20, y - 9) != GROUND; }

    const std::shared_ptr<maps::OverlayConfig> config = std::make_shared<maps::OverlayConfig>();
    std::shared_ptr<xdata::World> world = std::make_shared<xdata::World>();
    const std::shared_ptr<Image> target = std::make_shared<Image>(SIDE, SIDE, 0);
    std::shared_ptr<test::FakeTileSource> source;
    std::shared_ptr<img::Stitcher> stitcher;
    std::shared_ptr<OverlayedMap> map;
};

TEST_F(NavigationPass, LabelsGetSparserAsNodesCrowdTheView) {
    // The limits are 40 and 200 nodes: detailed labels below 40, short ones from 40 to 199, none
    // from 200 on.
    const struct {
        int nodes;
        bool box, shortLabel;
    } cases[] = {{39, true, false}, {40, false, true}, {199, false, true}, {200, false, false}};
    for (const auto& c : cases) {
        emptyWorld();
        addDME("DME", 350, 60);
        // The DME is a node too, so one filler fewer gives the number in the table.
        addFillers(c.nodes - 1);
        const Image& image = drawn();
        EXPECT_EQ(hasBox(image, 350, 60), c.box) << c.nodes;
        EXPECT_EQ(hasShortLabel(image, 350, 60), c.shortLabel) << c.nodes;
        EXPECT_EQ(map->getNumAerodromesVisible(), 0);
    }
}

TEST_F(NavigationPass, NodesNearestTheClickTheAircraftAndTheCentreGetDetailedLabels) {
    // Enough nodes to rule out detailed labels in general, so a box below must come from one of
    // the three special points. A label point lies 20 pixels left of and above its node: AAA's is
    // (260, 200) and BBB's (140, 200), both 60 from the centre.
    addFillers(40);
    addDME("AAA", 280, 220); // its label point is 60 px right of the centre
    addDME("BBB", 160, 220); // 60 px left of it: a tie, which the first visited wins
    addDME("CCC", 370, 100); // under the aircraft
    addDME("DDD", 100, 100); // under the click
    addDME("AAA", 300, 330); // a namesake of a hotspot
    // Moves nothing; it just records the click at (80, 80), DDD's label point.
    map->pan(0, 0, 80, 80);
    const xdata::Location aircraft = at(350, 80);

    for (const bool mine : {true, false}) {
        // With the switch off the aircraft no longer earns CCC its box, though its position is
        // still set.
        config->my_aircraft = mine;
        map->setPlaneLocations({{aircraft.longitude, aircraft.latitude, 0, 0}});
        const Image& image = drawn();
        EXPECT_TRUE(hasBox(image, 280, 220));
        EXPECT_FALSE(hasBox(image, 160, 220));
        EXPECT_TRUE(hasShortLabel(image, 160, 220));
        EXPECT_TRUE(hasBox(image, 100, 100));
        EXPECT_EQ(hasBox(image, 370, 100), mine);
        EXPECT_FALSE(hasShortLabel(image, 370, 100));
        // Labels go by id: this node shares its id with the one near the centre and gets neither
        // kind.
        EXPECT_FALSE(hasBox(image, 300, 330));
        EXPECT_FALSE(hasShortLabel(image, 300, 330));
    }
}

TEST_F(NavigationPass, WithoutAircraftTheCentreNodeIsLabelledOnce) {
    addFillers(40);
    addDME("AAA", 220, 120); // above the scale bar
    const Image& image = drawn();
    EXPECT_TRUE(hasBox(image, 220, 120));

    // Drawn twice, the anti-aliased letters would be darker than drawn once.
    const auto helper = std::make_shared<test::LinearMap>(SIDE);
    // Draws the box a single time, at the same place, as the picture to compare with. The window
    // starts at (174, 84), one pixel inside the box's corner at (173, 83).
    maps::OverlayedFix::drawNavTextBox(helper, "DME", "AAA", "113.10", 220 - 47, 120 - 37, VOR_INK, "");
    EXPECT_TRUE(pixelsOf(test::windowOf(image, 174, 84, 30, 20)) ==
                pixelsOf(test::windowOf(*helper->image, 174, 84, 30, 20)));
}

TEST_F(NavigationPass, TheScaleBarShowsARoundLengthOfAtMost300Pixels) {
    // At 0.02 nm per pixel, 5 nm take 250 pixels with a tick every 50, while 10 nm would take 500.
    // At 0.001 even 1 nm is too long, so the bar changes to feet: 1000 ft are 0.1646 nm, cut to
    // 164 pixels. A scale of zero gives an empty bar instead of a division by zero.
    const struct {
        double nmPerPixel;
        int length;
        std::vector<int> ticks;
        const char* label;
    } cases[] = {
        {0.02, 250, {0, 50, 100, 150, 200, 250}, "5nm"},
        {0.001, 164, {0, 164}, "1000ft"},
        {0.005, 200, {0, 200}, "1nm"},
        {0.8, 250, {0, 125, 250}, "200nm"},
        {0, 0, {}, ""},
    };
    for (const auto& c : cases) {
        const OverlayedMap::ScaleBar bar = OverlayedMap::getScaleBar(c.nmPerPixel);
        EXPECT_EQ(bar.length, c.length) << c.nmPerPixel;
        EXPECT_EQ(bar.ticks, c.ticks) << c.nmPerPixel;
        EXPECT_EQ(bar.label, c.label) << c.nmPerPixel;
    }
}

TEST_F(NavigationPass, AnEmptyViewStillHasItsScaleBar) {
    addFix("FAR", -500, 200);
    const Image& image = drawn();
    const OverlayedMap::ScaleBar bar = OverlayedMap::getScaleBar(map->getMapWidthNM() / SIDE);
    // Stops here if the bar is empty, because ticks[1] is read below.
    ASSERT_GT(bar.length, 0);
    EXPECT_EQ(pixelAt(image, 5, 195), BLACK);
    EXPECT_EQ(pixelAt(image, 5 + bar.length, 205), BLACK);
    EXPECT_EQ(pixelAt(image, 5 + bar.ticks[1], 200), BLACK);
    EXPECT_EQ(pixelAt(image, 5, 206), GROUND);

    // Everything else is ground.
    Image expected(SIDE, SIDE, GROUND);
    expected.drawLine(5, 195, 5 + bar.length, 195, BLACK);
    for (const int tick : bar.ticks) {
        expected.drawLine(5 + tick, 195, 5 + tick, 205, BLACK);
    }
    expected.drawText(bar.label, 12, 5 + bar.length + 2, 195, BLACK, 0x80FFFFFF, img::ALIGN_LEFT);
    EXPECT_TRUE(pixelsOf(image) == pixelsOf(expected));
}

TEST_F(NavigationPass, NothingIsDrawnWithoutWorldOrSwitches) {
    // In the middle of the view, so it would show if the pass ran at all.
    test::addVOR(*addFix("VOR", 200, 200));
    test::switchAll(*config, false);
    config->my_aircraft = true;
    EXPECT_THAT(pixelsOf(drawn()), Each(GROUND));

    test::switchAll(*config, true);
    map->setNavWorld(nullptr);
    EXPECT_THAT(pixelsOf(drawn()), Each(GROUND));

    // Nor in a view more than half around the world: not even the scale bar.
    open(std::make_shared<test::FakeTileSource>(layoutOf(-250, 250, 80, -80)));
    addVOR("VOR", 0, 0);
    EXPECT_THAT(pixelsOf(drawn()), Each(GROUND));
}

TEST_F(NavigationPass, AnUnchangedViewRendersNoText) {
    test::addVOR(*addFix("HAM", 200, 200));
    test::addNDB(*addFix("HN", 100, 300));
    auto airport = world->findOrCreateAirport("EDDH");
    airport->setName("Hamburg");
    airport->setLocation(at(300, 100));
    // Copies the pixels, since the next redraw may change the image behind the reference.
    const std::vector<uint32_t> first = pixelsOf(drawn());
    const size_t renders = map->getLabelCache().getRenderCount();
    // Without this the comparison below would also hold if no text had been drawn in either round.
    EXPECT_GT(renders, 0u);

    EXPECT_TRUE(pixelsOf(drawn()) == first);
    EXPECT_EQ(map->getLabelCache().getRenderCount(), renders);
}

TEST_F(NavigationPass, AViewAcrossTheAntimeridianShowsBothSides) {
    const test::FakeTileLayout layout = layoutOf(179, 181, 1, -1); // 256 pixels per degree
    // Both cover the same area, but east of the antimeridian the first counts on to 181 and the
    // second continues from -180.
    const std::shared_ptr<test::FakeTileSource> sources[] = {std::make_shared<test::FakeTileSource>(layout),
                                                             std::make_shared<WrappingSource>(layout)};
    for (const auto& tiles : sources) {
        open(tiles);
        emptyWorld();
        // 50 pixels to either side of longitude 180, which is at x = 200; hence the symbols at 150
        // and 250. EAS is given as a negative longitude in both rounds.
        addVOR("WES", 0, 180 - 50.0 / 256);
        addVOR("EAS", 0, -180 + 50.0 / 256);
        const Image& image = drawn();
        EXPECT_TRUE(pixelAt(image, 150 + 8, 200) == VOR_INK) << "west";
        EXPECT_TRUE(pixelAt(image, 250 + 8, 200) == VOR_INK) << "east";
        EXPECT_EQ(pixelAt(image, 5, 195), BLACK);
        // 400 pixels are 1.5625 degrees, and at 60 nm per degree on the equator 93.75 nm.
        // Subtracting the longitudes at the edges without regard to the jump would give nearly the
        // whole globe.
        EXPECT_NEAR(map->getMapWidthNM(), 400.0 / 256 * 60, 1);
    }
    test::saveSnapshot("overlay_antimeridian", map->getMapImage()->getPixels(), SIDE, SIDE);
}

} // namespace
