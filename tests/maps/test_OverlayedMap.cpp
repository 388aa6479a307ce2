/*
 * Checks how OverlayedMap converts positions, moves the view, draws aircraft and calibrates a
 * chart. show() builds a stitcher and a map over a source, loads the icons, waits for the tiles
 * and then sets the count of redraws to zero. drawn() sets the aircraft, redraws and returns the
 * square working image, while target is the smaller upright view cut from it, so the same point
 * has different rows in the two. The first aircraft in a list is the user's own.
 */
#include "maps/OverlayedMap.h"

#include "libimg/support/FakeTileSource.h"
#include "libimg/support/PdfBuilder.h"
#include "libimg/support/Pictures.h"
#include "maps/sources/PDFSource.h"
#include "support/LogCapture.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using img::Image;
using maps::OverlayedMap;
using orvix::Location;
using test::pixelAt;
using test::pixelsOf;
using namespace testing;

// The fake map spans one degree in 512 pixels each way, and the view starts in its middle.
constexpr double PIXEL = 1.0 / 512;
// Like PIXEL, the centre is exact in binary, so positions computed from both can be compared
// without a tolerance.
constexpr double CENTER_LAT = 47.5;
constexpr double CENTER_LON = 8.5;
constexpr int SIDE = 120; // of the working image, and the width of the view
constexpr int VIEW_HEIGHT = 80;
constexpr int MID = SIDE / 2;

constexpr uint32_t GROUND = 0xFFC0D0B0;
constexpr uint32_t BELOW = 0xFF00A000;
constexpr uint32_t SAME = 0xFF202020;
constexpr uint32_t ABOVE = 0xFF0000C0;
// The inks of the letters n and o in the icon that SetUp() paints, so a pixel tells which part of
// the symbol covers it.
constexpr uint32_t NOSE = test::ink('n');
constexpr uint32_t BODY = test::ink('o');

// An aircraft at a pixel of the initial working image.
Location aircraftAt(int x, int y, double elevation = 0, double heading = 0) {
    // Longitude comes first, and latitude falls as y grows: pixel (70, 50) is 10/512 degrees east
    // and 10/512 north of the centre. Once the view has moved or zoomed, the result belongs to
    // another pixel.
    return {CENTER_LON + (x - MID) * PIXEL, CENTER_LAT - (y - MID) * PIXEL, elevation, heading};
}

class CalibratableSource : public test::FakeTileSource {
public:
    using FakeTileSource::FakeTileSource;
    // Mocked to check which point of the source gets which position, and to let a test have the
    // source refuse it.
    MOCK_METHOD(void, attachCalibration1, (double, double, double, double, int), (override));
    MOCK_METHOD(void, attachCalibration2, (double, double, double, double, int), (override));
};

class OverlayedMapTest : public Test {
protected:
    enum class Source { MAP, PLAIN_CHART };

    void SetUp() override {
        // Set before open(), because a map doesn't take up colours changed after it was made.
        config->color_below = BELOW;
        config->color_same = SAME;
        config->color_above = ABOVE;
        // The body is at the exact centre of the icon and the nose one pixel above it, so a turn
        // leaves the body in place and moves the nose around it.
        const Image icon = test::imageOf({".....", "..n..", "..o..", ".....", "....."});
        test::writePng(icons.path() + "if_icon-plane_211875.png", icon.getPixels(), 5, 5);
        open(Source::MAP);
    }

    void open(Source kind, const std::string& copyright = "") {
        test::FakeTileLayout layout;
        // A plain chart has no positions until it is calibrated.
        layout.worldCoords = kind == Source::MAP;
        layout.copyright = copyright;
        source = std::make_shared<CalibratableSource>(layout);
        source->paintAll(GROUND);
        show(source);
    }

    // Replaces stitcher and map but not the source member, which keeps the last fake when a test
    // brings a source of its own.
    void show(std::shared_ptr<img::TileSource> tiles) {
        stitcher = std::make_shared<img::Stitcher>(target, std::move(tiles));
        map = std::make_shared<OverlayedMap>(stitcher, config);
        map->loadOverlayIcons(icons.path());
        map->setRedrawCallback([this] { redraws++; });
        // Tiles arrive over several rounds of work, so it keeps working until none is missing.
        test::waitUntil([this] {
            map->doWork();
            return !stitcher->isIncomplete();
        });
        // Loading may have asked for redraws itself; tests count from here.
        redraws = 0;
    }

    const Image& drawn(const std::vector<Location>& aircraft) {
        map->setPlaneLocations(aircraft);
        map->updateImage();
        return *map->getMapImage();
    }

    std::pair<int, int> pixelOf(double latitude, double longitude) const {
        std::pair<int, int> pixel;
        // Takes latitude first, unlike the aircraft's Location, which starts with the longitude.
        map->positionToPixel(latitude, longitude, pixel.first, pixel.second);
        return pixel;
    }

    std::pair<double, double> center() const {
        std::pair<double, double> position;
        map->getCenterLocation(position.first, position.second);
        return position;
    }

    const test::TempDir icons;
    const std::shared_ptr<maps::OverlayConfig> config = std::make_shared<maps::OverlayConfig>();
    const std::shared_ptr<Image> target = std::make_shared<Image>(SIDE, VIEW_HEIGHT, 0);
    std::shared_ptr<CalibratableSource> source;
    std::shared_ptr<img::Stitcher> stitcher;
    std::shared_ptr<OverlayedMap> map;
    int redraws = 0;
};

TEST_F(OverlayedMapTest, ConvertsBetweenPositionsAndPixels) {
    EXPECT_EQ(center(), std::pair(CENTER_LAT, CENTER_LON));
    // The fraction is dropped: 10.9 pixels to the east are pixel 10.
    EXPECT_EQ(pixelOf(CENTER_LAT + 20 * PIXEL, CENTER_LON + 10.9 * PIXEL), std::pair(MID + 10, MID - 20));

    int x1, y1, x2, y2;
    map->positionToPixel(CENTER_LAT, CENTER_LON, x1, y1, map->getMaxZoomLevel());
    map->positionToPixel(CENTER_LAT - PIXEL, CENTER_LON + 2 * PIXEL, x2, y2, map->getMaxZoomLevel());
    // Two pixels east and one south become 16 and 8 at the highest zoom: a factor of 8, or three
    // doublings.
    EXPECT_EQ(std::pair(x2 - x1, y2 - y1), std::pair(16, 8));

    // Leaves the initial view, so the round trip below can't succeed just because offsets are
    // zero. It also has to hold for pixels outside the picture.
    map->zoomIn();
    map->pan(13, -7);
    for (const auto& pixel : {std::pair(0, 0), std::pair(SIDE - 1, 33), std::pair(-40, 500)}) {
        double latitude, longitude;
        map->pixelToPosition(pixel.first, pixel.second, latitude, longitude);
        EXPECT_EQ(pixelOf(latitude, longitude), pixel);
    }
}

TEST_F(OverlayedMapTest, PositionsBeyondAnyPixelAreInvisibleAndHarmless) {
    // None of these fits in an int, so they have to be sorted out before a pixel is computed from
    // them.
    for (const double far : {1e30, double{-INFINITY}, double{NAN}}) {
        EXPECT_FALSE(map->isLocVisibleWithMargin({far, CENTER_LON}, 100));
        EXPECT_THAT(pixelsOf(drawn({{far, far, 0, far}, {far, CENTER_LAT, far, far}})), Each(GROUND));
        map->centerOnPlane();
        EXPECT_EQ(center(), std::pair(CENTER_LAT, CENTER_LON));
    }
}

TEST_F(OverlayedMapTest, VisibilityBoundsAreStrict) {
    // With a margin of 10 a point has to lie strictly between -10 and 130.
    const std::pair<int, bool> points[] = {{-10, false}, {-9, true}, {SIDE + 9, true}, {SIDE + 10, false}};
    for (const auto& [at, visible] : points) {
        EXPECT_EQ(map->isVisibleWithMargin(at, MID, 10), visible) << at;
        EXPECT_EQ(map->isVisibleWithMargin(MID, at, 10), visible) << at;
        EXPECT_EQ(map->isLocVisibleWithMargin({CENTER_LAT, aircraftAt(at, MID).longitude}, 10), visible) << at;
        // The area reaches 10 pixels to either side, so the same bounds apply: at -10 it spans -20
        // to 0 and just touches the edge, which isn't enough.
        EXPECT_EQ(map->isAreaVisible(at - 10, 0, at + 10, 5), visible) << at;
        EXPECT_EQ(map->isAreaVisible(0, at - 10, 5, at + 10), visible) << at;
    }
}

TEST_F(OverlayedMapTest, PolarAnglesRunClockwiseFromTheTop) {
    const struct {
        // Screen coordinates, with y pointing down: angle 0 is (0, -10). Angles outside one turn
        // wrap, so 900 is two turns and 180 degrees, straight down, and -90 points left.
        int angle;
        double x, y;
    } cases[] = {{0, 0, -10}, {30, 5, -8.66025}, {90, 10, 0}, {360, 0, -10}, {-90, -10, 0}, {900, 0, 10}};
    for (const auto& c : cases) {
        const auto expected = Pair(DoubleNear(c.x, 1e-4), DoubleNear(c.y, 1e-4));
        std::pair<double, double> point;
        map->fastPolarToCartesian(10, c.angle, point.first, point.second);
        EXPECT_THAT(point, expected) << c.angle;
        OverlayedMap::polarToCartesian(10, static_cast<float>(c.angle), point.first, point.second);
        EXPECT_THAT(point, expected) << c.angle;
    }
}

TEST_F(OverlayedMapTest, ZoomsWithinTheSourcesRange) {
    // The view starts at the lowest level, so this has no effect.
    map->zoomOut();
    EXPECT_EQ(map->getZoomLevel(), 0);
    // More steps than there are levels: the zoom has to stop at the highest, which is 3, as one
    // step back gives 2.
    for (int i = 0; i < 5; i++) {
        map->zoomIn();
    }
    EXPECT_EQ(map->getZoomLevel(), map->getMaxZoomLevel());
    map->zoomOut();
    EXPECT_EQ(map->getZoomLevel(), 2);
    EXPECT_EQ(center(), std::pair(CENTER_LAT, CENTER_LON));
}

TEST_F(OverlayedMapTest, CentresOnlyOnPositionsInsideThePicture) {
    // There is no aircraft yet, and latitude 10 is far off the picture, which covers 47 to 48.
    // Neither call may move the view or ask for a redraw.
    map->centerOnPlane();
    map->centerOnWorldPos(10, CENTER_LON);
    EXPECT_EQ(redraws, 0);

    // Both are inside the picture; the map centres on the first, the user's.
    map->setPlaneLocations({{8.25, 47.75, 0, 0}, {8.75, 47.25, 0, 0}});
    map->centerOnPlane();
    EXPECT_EQ(center(), std::pair(47.75, 8.25));
}

TEST_F(OverlayedMapTest, PanRecordsThePointUnderThePointerBeforeMoving) {
    const auto clicked = [this] {
        return std::pair(map->getClickLocation().latitude, map->getClickLocation().longitude);
    };
    EXPECT_EQ(clicked(), std::pair(0.0, 0.0));

    // The corner of the view, not of the square working image: 40 pixels above the centre and 60
    // left of it.
    const std::pair topLeft(CENTER_LAT + VIEW_HEIGHT / 2 * PIXEL, CENTER_LON - MID * PIXEL);
    map->pan(8, 4, 0, 0);
    EXPECT_EQ(clicked(), topLeft);
    // A pointer at (-1, -1) means no click: the view moves, but the recorded point stays.
    map->pan(8, 4, -1, -1);
    EXPECT_EQ(clicked(), topLeft);
    EXPECT_EQ(center(), std::pair(CENTER_LAT - 8 * PIXEL, CENTER_LON + 16 * PIXEL));
}

TEST_F(OverlayedMapTest, RedrawsOnlyWhenAnAircraftAppearsMovesOrTurns) {
    const Location still;
    // A change has to exceed 1e-7 degrees or 0.1 degrees of heading. Height alone doesn't count,
    // nor does an aircraft that disappears, but one that is added does.
    const struct {
        const char* name;
        std::vector<Location> next;
        int redraws;
    } cases[] = {
        {"unchanged", {still, still}, 0},
        {"at the thresholds", {{1e-7, -1e-7, 0, 0.1}, still}, 0},
        {"climbed", {{0, 0, 900, 0}, still}, 0},
        {"one fewer", {still}, 0},
        {"none", {}, 0},
        {"one more", {still, still, still}, 1},
        {"moved west", {{-2e-7, 0, 0, 0}, still}, 1},
        {"other moved north", {still, {0, 2e-7, 0, 0}}, 1},
        {"turned", {{0, 0, 0, 0.11}}, 1},
    };
    for (const auto& c : cases) {
        map->setPlaneLocations({still, still});
        // Going back to the starting positions may itself ask for a redraw, which mustn't be
        // counted.
        redraws = 0;
        map->setPlaneLocations(c.next);
        EXPECT_EQ(redraws, c.redraws) << c.name;
    }
}

TEST_F(OverlayedMapTest, DrawsTheUsersAircraftTurnedAndOnTop) {
    // The other aircraft's ring passes through the user's position.
    const Image& image = drawn({aircraftAt(40, 50, 0, 90), aircraftAt(33, 50)});
    // The ring has radius 7 and its centre at x = 33, so it runs through x = 40. The user's symbol
    // still shows there, which means it is drawn last although it comes first in the list.
    EXPECT_EQ(pixelAt(image, 40, 50), BODY);
    EXPECT_EQ(pixelAt(image, 41, 50), NOSE);
    // The view is the middle 80 of 120 rows, so row 50 of the working image is row 30 here.
    EXPECT_EQ(pixelAt(*target, 40, 50 - (SIDE - VIEW_HEIGHT) / 2), BODY);

    EXPECT_THAT(pixelsOf(drawn({})), Each(GROUND));
}

TEST_F(OverlayedMapTest, SwitchesAreReadAtEveryRedrawButColoursOnlyOnce) {
    // Changed after the map was made, so the ring below must still have the old colour.
    config->color_same = ABOVE;
    for (const bool mine : {false, true}) {
        for (const bool others : {false, true}) {
            // Set through the map here and through the test's own pointer in the next line: both
            // reach the same object.
            map->getOverlayConfig().my_aircraft = mine;
            config->other_aircraft = others;
            const Image& image = drawn({aircraftAt(20, 20), aircraftAt(80, 80)});
            EXPECT_EQ(pixelAt(image, 20, 20), mine ? BODY : GROUND);
            // Six pixels right of the aircraft's centre, on the inner ring.
            EXPECT_EQ(pixelAt(image, 86, 80), others ? SAME : GROUND);
        }
    }
}

TEST_F(OverlayedMapTest, OtherAircraftShowTheirLevelRelativeToTheUser) {
    // Up to 30 metres of difference count as the same level and get no label. Otherwise the label
    // is the height in hundreds of feet, rounded: 1030.001 m are 3379 ft, so "034". Heights below
    // zero show "000", and beyond three digits the last three remain: 31000 m are 1017 hundreds,
    // so "017".
    const struct {
        double own, other;
        uint32_t color;
        const char* label;
        int labelY;
    } cases[] = {
        {1000, 1030, SAME, nullptr, 0},   {1000, 970, SAME, nullptr, 0}, {1000, 1030.001, ABOVE, "034", -17},
        {1000, 969.999, BELOW, "032", 7}, {0, 10000, ABOVE, "328", -17}, {1000, 304.8, BELOW, "010", 7},
        {1000, 0, BELOW, "000", 7},       {1000, -400, BELOW, "000", 7}, {0, 31000, ABOVE, "017", -17},
    };
    for (const auto& c : cases) {
        // Heading east.
        Image expected(SIDE, SIDE, GROUND);
        // Two rings, and an arrowhead whose tip is 12 pixels ahead of the centre.
        expected.drawCircle(70, 50, 6, c.color);
        expected.drawCircle(70, 50, 7, c.color);
        expected.drawLineAA(73, 52, 82, 50, c.color);
        expected.drawLineAA(73, 48, 82, 50, c.color);
        if (c.label) {
            expected.drawText(c.label, 12, 70, 50 + c.labelY, c.color, 0x80FFFFFF, img::ALIGN_CENTER);
        }
        // The user's aircraft is outside the picture, so it adds its elevation but no pixels. The
        // heading of 90.9 has to be drawn like 90, its fraction dropped.
        const Image& image = drawn({aircraftAt(-50, 0, c.own), aircraftAt(70, 50, c.other, 90.9)});
        EXPECT_TRUE(pixelsOf(image) == pixelsOf(expected)) << c.other;
    }

    drawn(
        {aircraftAt(60, 60, 500), aircraftAt(25, 50, 3000, 110), aircraftAt(60, 40, 500), aircraftAt(95, 60, 0, 300)});
    test::saveSnapshot("overlay_traffic", target->getPixels(), SIDE, VIEW_HEIGHT);
}

TEST_F(OverlayedMapTest, AMissingIconCostsOnlyTheUsersSymbol) {
    // Released first, so that two maps never share the stitcher.
    map.reset();
    map = std::make_shared<OverlayedMap>(stitcher, config);
    const test::LogCapture log;
    map->loadOverlayIcons(icons.path() + "missing/");
    EXPECT_THAT(log.lines(), ElementsAre(StartsWith("w: Couldn't load icon if_icon-plane_211875.png: Couldn't load")));

    const Image& image = drawn({aircraftAt(20, 20), aircraftAt(80, 80)});
    EXPECT_EQ(pixelAt(image, 20, 20), GROUND);
    EXPECT_EQ(pixelAt(image, 86, 80), SAME);
}

TEST_F(OverlayedMapTest, APlainChartIgnoresAircraftAndPositions) {
    open(Source::PLAIN_CHART);
    EXPECT_FALSE(map->isCalibrated());
    map->setPlaneLocations({aircraftAt(20, 20), aircraftAt(80, 80)});
    map->centerOnWorldPos(47.25, 8.25);
    EXPECT_EQ(redraws, 0);
    map->updateImage();
    EXPECT_THAT(pixelsOf(*target), Each(GROUND));
}

TEST_F(OverlayedMapTest, CalibrationMarksTheCentreItAttaches) {
    open(Source::PLAIN_CHART);
    const auto expectStep = [this](int step, uint32_t color) {
        EXPECT_EQ(map->getCalibrationStep(), step);
        // Reads the view directly and asks for no redraw, so the map has to have updated it by
        // itself.
        const auto at = [this](int dx, int dy) { return pixelAt(*target, MID + dx, VIEW_HEIGHT / 2 + dy); };
        EXPECT_THAT((std::vector{at(-10, -10), at(10, 10), at(0, 10), at(-5, 0), at(0, 5)}), Each(color)) << step;
        // The mark is a box 10 pixels around the centre with a cross of 5-pixel arms, and these
        // points lie just off it. At step 0 the colour passed is the ground itself, which they do
        // have, so they are compared with 0 instead.
        EXPECT_THAT((std::vector{at(11, 0), at(6, 0), at(3, 3)}), Each(Ne(step ? color : 0))) << step;
    };

    map->beginCalibration();
    expectStep(1, 0xFFFF0000);

    EXPECT_CALL(*source, attachCalibration1(4, 4, 53.5, 10.25, 0));
    map->setCalibrationPoint1(53.5, 10.25);
    expectStep(2, 0xFF0000FF);

    // The exception reaches the caller and the step stays at 2, so the second point can be tried
    // again.
    EXPECT_CALL(*source, attachCalibration2(4, 4, 53.5, 10.25, 0)).WillOnce(Throw(std::runtime_error("Refused")));
    EXPECT_THROW(map->setCalibrationPoint2(53.5, 10.25), std::runtime_error);
    expectStep(2, 0xFF0000FF);

    map->pan(16, 0);
    test::finishLoading(*stitcher);
    // The pan of 16 pixels moved the centre from 4 to 4.25, which makes 64 pixels per unit at this
    // zoom.
    EXPECT_CALL(*source, attachCalibration2(4.25, 4, 54, 11, 0));
    map->setCalibrationPoint2(54, 11);
    expectStep(0, GROUND);
}

TEST_F(OverlayedMapTest, ACalibratedDocumentShowsAircraftAtTheirPositions) {
    const test::TempDir charts;
    show(std::make_shared<maps::PDFSource>(charts.write("chart.pdf", test::PdfBuilder().page(600, 800).str())));
    map->beginCalibration();
    map->setCalibrationPoint1(53.9, 10.6);
    // The view hasn't moved since the first point, so both would be the same place. The failure
    // leaves the calibration open for the attempt after the pan.
    EXPECT_THAT([this] { map->setCalibrationPoint2(53.9, 10.6); },
                ThrowsMessage<std::exception>(StrEq("Must be two different points")));
    map->pan(40, 30);
    map->setCalibrationPoint2(53.8, 10.8);
    ASSERT_TRUE(map->isCalibrated());

    // The first point was at the centre when it was set; the pan moved it 40 pixels left and 30
    // up.
    const auto [x, y] = pixelOf(53.9, 10.6);
    EXPECT_NEAR(x, MID - 40, 1);
    EXPECT_NEAR(y, MID - 30, 1);
    EXPECT_EQ(pixelAt(drawn({{10.6, 53.9, 0, 0}}), x, y), BODY);
}

TEST_F(OverlayedMapTest, AttributionIsUprightAndInPlaceWhenTheOwnerIsCalled) {
    open(Source::MAP, "(c) Somebody");
    // The ground looks the same however it is turned, so a difference can only come from the text.
    Image expected(SIDE, VIEW_HEIGHT, GROUND);
    img::TTFStamper stamper(img::MAP_FONT);
    stamper.setSize(16);
    stamper.setColor(0x404040);
    stamper.setText("(c) Somebody");
    stamper.applyStamp(expected, 0);

    std::vector<uint32_t> shown;
    // Takes the pixels during the call, so the text must already be on the view when the owner is
    // told to redraw.
    map->setRedrawCallback([&] { shown = pixelsOf(*target); });
    stitcher->rotateRight();
    // Makes sure there is text at all: at least one pixel has the full ink of a letter.
    EXPECT_THAT(shown, Contains(0xFF404040));
    EXPECT_TRUE(shown == pixelsOf(expected));
}

TEST_F(OverlayedMapTest, ReleasingTheMapReleasesTheWholeView) {
    const std::weak_ptr<OverlayedMap> weakMap = map;
    const std::weak_ptr<img::TileSource> weakSource = source;
    // The fixture's own reference has to go, or the source could not expire below.
    source.reset();

    map.reset();
    EXPECT_TRUE(weakMap.expired());
    // The stitcher outlives the map here and must not call back into it.
    stitcher->updateImage();
    EXPECT_EQ(redraws, 0);

    // The stitcher was the last to hold the source.
    stitcher.reset();
    EXPECT_TRUE(weakSource.expired());
}

} // namespace
