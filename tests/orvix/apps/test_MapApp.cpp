/*
 * Tests the Maps app from the parsing of typed coordinates to whole sessions in the tablet's GUI:
 * choosing a source, following the aircraft at 53 N, 10 E, overlays, user fixes, calibration and
 * enroute charts. Map files are laid into the program folder, or tiles are served by a local
 * server, before startMaps(). The tests then judge the map by the colour of its tiles and by its
 * caption, which carries latitude, longitude and zoom level. Tiles and positions arrive with a
 * delay, so most helpers poll until the expected state is reached.
 */
#include "orvix/apps/MapApp.h"

#include "chartservices/ChartService.h"
#include "chartservices/navigraph/NavigraphAPI.h"
#include "environment/Settings.h"
#include "gui/support/Pixels.h"
#include "maps/WebMercator.h"
#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"
#include "support/FakeChartsAPI.h"
#include "support/FakeOpenIDProvider.h"
#include "support/Process.h"
#include "support/Snapshot.h"
#include "support/TestServer.h"

#include <cmath>
#include <filesystem>
#include <future>

using orvix::MapApp;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t GREEN = 0xFF00FF00;
// The background colours of the bundled maps.
constexpr uint32_t GEOTIFF_PAPER = 0xFFF2EEDC;
constexpr uint32_t SLIPPY_WATER = 0xFFA8C8E8;
constexpr uint32_t MERCATOR_WATER = 0xFFC8DCF0;
constexpr uint32_t EARTH_WATER = 0xFF064273;
constexpr uint32_t CALIBRATION_POINT_1 = 0xFFFF0000;
constexpr uint32_t CALIBRATION_POINT_2 = 0xFF0000FF;
const char* const UP = "Up one directory";
const char* const HINT = "The current file is not yet calibrated.";
// The text the calibration field starts with. It mixes both notations: decimal degrees for the
// latitude, and degrees, minutes and seconds for the longitude.
const char* const PRESET = "1.234, -2 30 59.9";

// The helpers read the map's state from its caption, in the form "53.000, 10.000, zoom: 12", so
// they depend on that format.
class MapAppTest : public test::TabletTest {
protected:
    // The bundled maps, where the program finds them.
    void installMaps() {
        // The copies below create their own target folder but not its parent.
        platform::mkpath(dir.path() + "MapTiles");
        for (const char* folder : {"GeoTIFFs", "EPSG-3857", "Mercator"}) {
            fs::copy(test::testdataDir() + "MapTiles/" + folder, dir.path() + "MapTiles/" + folder,
                     fs::copy_options::recursive);
        }
        fs::copy(test::testdataDir() + "xplane/Resources/bitmaps/Earth Orbit Textures", dir.path() + "earth",
                 fs::copy_options::recursive);
    }

    void startMaps() {
        // Tests that stop the tablet and start it again come through here twice with the same
        // folder, and some have installed the icons themselves.
        if (!fs::exists(dir.path() + "icons")) {
            installIcons();
        }
        start();
        gui->click("Maps");
    }

    // Through the source panel; a file choice then waits in its chooser.
    void choose(const std::string& row) {
        gui->click(Symbol::LIST);
        gui->click(row);
    }

    // The file has to be visible in the chooser without scrolling.
    void chooseFile(const std::string& row, const std::string& file) {
        choose(row);
        gui->click(file);
    }

    bool showsColor(uint32_t color) {
        // A width of 0 means that the colour isn't in the frame yet.
        return test::eventually([&] { return test::boundsOf(gui->frame(), color).width > 0; });
    }

    // Returns an empty string while no map is shown; centredOnAircraft() then fails to read its
    // three numbers and keeps polling.
    std::string caption() {
        for (const std::string& text : gui->visibleTexts()) {
            if (text.find("zoom: ") != std::string::npos) {
                return text;
            }
        }
        return "";
    }

    // The header has a settings symbol of its own, and the chooser a close symbol.
    void clickOverlays() { gui->click(Symbol::SETTINGS, 1); }
    void closeChooser() { gui->click(gui->findAll(Symbol::CLOSE).back().center()); }

    // The map's centre within a pixel or so of the aircraft, at that zoom level.
    bool centredOnAircraft(int zoom, double degrees = 0.03) {
        // The tolerance is in degrees, so its size in pixels depends on the zoom level: with tiles
        // of 256 pixels, 0.03 degrees of longitude are 1.4 pixels at level 6 and 87 at level 12.
        // The overview of an image at level -1 can need more, as the calibration test shows with
        // 0.5.
        return test::eventually([&] {
            double latitude = 0;
            double longitude = 0;
            int shownZoom = 0;
            return std::sscanf(caption().c_str(), "%lf, %lf, zoom: %d", &latitude, &longitude, &shownZoom) == 3 &&
                   std::abs(latitude - 53) < degrees && std::abs(longitude - 10) < degrees && shownZoom == zoom;
        });
    }

    // Reads the caption once and doesn't wait, so the map has to be settled before the call.
    // Without a caption the result is 0.
    double longitudeShown() {
        double latitude = 0;
        double longitude = 0;
        std::sscanf(caption().c_str(), "%lf, %lf", &latitude, &longitude);
        return longitude;
    }

    bool captionIs(const std::string& expected) {
        return test::eventually([&] { return caption() == expected; });
    }

    // Fetched anew on each call, so that after a restart the switches come from the current
    // settings and not from a pointer kept from before.
    std::shared_ptr<maps::OverlayConfig> switches() { return env->getSettings()->getOverlayConfig(); }

    // Green topographic tiles around the aircraft at 53 N, 10 E, at zoom levels 10 to 13.
    void serveTilesAroundTheAircraft(test::TestServer& server) {
        online = test::onlineConfig();
        online.topoHost = server.hostAndPort("localhost");
        const std::vector<uint32_t> pixels(256 * 256, GREEN);
        test::writePng(dir.path() + "tile.png", pixels.data(), 256, 256);
        const std::string png = test::readFile(dir.path() + "tile.png");
        for (int zoom = 10; zoom <= 13; ++zoom) {
            // Longitude comes first. The whole part of the result is the tile: at zoom 12 the
            // aircraft is in tile 2161, 1334, so columns 2158 to 2164 and rows 1332 to 1336 are
            // served.
            const auto [x, y] = maps::webmercator::worldToXY(10, 53, zoom);
            for (int dx = -3; dx <= 3; ++dx) {
                for (int dy = -2; dy <= 2; ++dy) {
                    server.on("GET", platform::formatString("/%d/%d/%d.png", zoom, int(x) + dx, int(y) + dy),
                              test::HttpReply::ok(png, {{"Content-Type", "image/png"}}));
                }
            }
        }
    }
};

} // namespace

TEST(MapAppCoordinates, ReadsDecimalDegreesAndDegreesWithMinutesAndSeconds) {
    test::LogCapture log;
    // Each part after a space is worth a sixtieth of the one before. A minus makes the whole value
    // negative, even ahead of the minutes: "10 -30" is -10.5. Without a space, reading stops where
    // the number ends, so "12.5-3" is 12.5. Only the parts after the degrees are limited to below
    // 60, as "100 0" shows.
    const std::pair<const char*, double> values[] = {
        {"53 30", 53.5},   {"53.5", 53.5},
        {"+10", 10},       {"1 2 3 4", 1 + 2 / 60.0 + 3 / 3600.0 + 4 / 216000.0},
        {"10 -30", -10.5}, {"  -2 30 59.9 ", -(2 + 30 / 60.0 + 59.9 / 3600)},
        {"100 0", 100},    {"12.5-3", 12.5},
        {"1.234", 1.234},
    };
    for (const auto& [text, value] : values) {
        EXPECT_DOUBLE_EQ(MapApp::getCoordinate(text), value) << text;
    }

    // Two spaces in a row leave an empty part and "-" has no digits; in both cases the error is
    // that of std::stod, whose text is just its name. An exponent is refused because of its
    // letter, though stod itself would take it.
    const std::pair<const char*, const char*> failures[] = {
        {"10 60", "Invalid DMS or DM coordinates"},
        {"N53", "Invalid character in coordinate string"},
        {"53;10", "Invalid character in coordinate string"},
        {"53  30", "stod"},
        {"-", "stod"},
        {"1e5", "Invalid character in coordinate string"},
    };
    for (const auto& [text, message] : failures) {
        // The copy in the capture is needed because a structured binding can't be captured by name
        // before C++20.
        EXPECT_THAT([text = text] { MapApp::getCoordinate(text); }, testing::Throws<std::logic_error>(testing::Property(
                                                              &std::exception::what, testing::StrEq(message))))
            << text;
    }
    // Too large for a double, so stod reports a range error.
    EXPECT_THROW(MapApp::getCoordinate(std::string(400, '9')), std::out_of_range);
    EXPECT_THROW(MapApp::getCoordinate("   "), std::out_of_range);
    EXPECT_THROW(MapApp::getCoordinate(""), std::out_of_range);
    // The four are "10 60", "N53", "53;10" and "1e5". Errors that come from stod, and blank input,
    // aren't logged here.
    EXPECT_EQ(log.count("e: MapApp.cpp::getCoordinate():"), 4);
    EXPECT_EQ(log.count("Error parsing DMS or DM calibration coordinate 10 60, value (60.000000) >= 60"), 1);
    EXPECT_EQ(log.count("Error parsing calibration coordinate 'N53', invalid character 'N'"), 1);
}

TEST_F(MapAppTest, FollowsTheAircraftOverDownloadedTilesZoomsAndStopsFollowingOnADrag) {
    test::TestServer server;
    serveTilesAroundTheAircraft(server);
    startMaps();
    EXPECT_TRUE(captionIs("53.000, 10.000, zoom: 12")) << caption();
    EXPECT_TRUE(showsColor(GREEN));
    gui->snapshot("map-opentopo");

    // The steps build on each other and stay within levels 10 to 13, for which tiles are served.
    // They end at 12, the level the pixel sums below rely on. Zooming must not stop the tracking,
    // so each step is checked for its centre too.
    const struct {
        std::function<void()> action;
        int zoom;
    } zooms[] = {
        {[&] { gui->click(Symbol::PLUS); }, 13},  {[&] { gui->click(Symbol::MINUS); }, 12},
        {[&] { gui->click(Symbol::MINUS); }, 11}, {[&] { gui->wheel(-1, {400, 300}); }, 10},
        {[&] { gui->wheel(1, {400, 300}); }, 11}, {[&] { env->invoke("Orvix/zoom_in"); }, 12},
    };
    for (const auto& step : zooms) {
        step.action();
        EXPECT_TRUE(centredOnAircraft(step.zoom)) << caption();
    }

    // At zoom 12 a degree of longitude is 2913 pixels: 60 pixels to the right are 0.021 degrees west.
    const double before = longitudeShown();
    gui->drag({400, 300}, {460, 300});
    gui->settle();
    EXPECT_NEAR(longitudeShown(), before - 0.021, 0.002);
    // One more pass through the GUI, in which tracking would pull the map back if it were still
    // on.
    gui->run([] {});
    EXPECT_NEAR(longitudeShown(), before - 0.021, 0.002) << "tracking stays off";
    env->invoke("Orvix/recentre");
    EXPECT_TRUE(centredOnAircraft(12)) << caption();
    // Recentring turned tracking on again; panning has to turn it off like a drag, or the map
    // would return to the aircraft.
    env->invoke("Orvix/pan_right");
    gui->settle();
    EXPECT_GT(longitudeShown(), before + 0.01);
    gui->click(Symbol::GPS);
    EXPECT_TRUE(centredOnAircraft(12)) << caption();
    EXPECT_GT(server.requestCount(), 0u);
}

TEST_F(MapAppTest, AsksOnlyForTheTilesAroundTheAircraft) {
    test::TestServer server;
    serveTilesAroundTheAircraft(server);
    startMaps();
    EXPECT_TRUE(captionIs("53.000, 10.000, zoom: 12")) << caption();
    EXPECT_TRUE(showsColor(GREEN));
    // Opens the same source a second time, since the map is set up anew then and mustn't ask for
    // tiles of another place on the way.
    choose("OpenTopo");
    EXPECT_TRUE(captionIs("53.000, 10.000, zoom: 12")) << caption();

    // The view covers 800 x 800 pixels: four tiles on either side of the aircraft's tile at most.
    const auto [aircraftX, aircraftY] = maps::webmercator::worldToXY(10, 53, 12);
    // Without a request the loop below would pass without checking a thing.
    ASSERT_GT(server.requestCount(), 0u);
    for (const test::HttpRequest& request : server.requests()) {
        int zoom = 0;
        int x = 0;
        int y = 0;
        ASSERT_EQ(std::sscanf(request.path.c_str(), "/%d/%d/%d.png", &zoom, &x, &y), 3) << request.path;
        EXPECT_EQ(zoom, 12) << request.path;
        EXPECT_LE(std::abs(x - int(aircraftX)), 4) << request.path;
        EXPECT_LE(std::abs(y - int(aircraftY)), 4) << request.path;
    }
}

TEST_F(MapAppTest, WithoutATileHostTheMapSaysSoAndTheOtherSourcesWork) {
    installMaps();
    startMaps();
    EXPECT_TRUE(gui->shows("No tile host configured in /Maps/topoHost"));
    EXPECT_EQ(log.count("w: Couldn't open OpenTopo: No tile host configured"), 1);
    // There is no map at this point; zooming, tracking and dragging have to be harmless all the
    // same.
    gui->click(Symbol::PLUS);
    gui->click(Symbol::GPS);
    gui->drag({400, 300}, {440, 300});

    gui->click(Symbol::LIST);
    const char* const openTopoText = "Downloads map tiles on demand.\nMap Data (c) OpenStreetMap + SRTM\n"
                                     "Map Style (c) OpenTopoMap (CC-BY-SA)";
    // The description of OpenTopo spans several lines and is found ahead of its own title, while
    // the other rows give the title first. That is why the list is read from the description on.
    EXPECT_THAT(textsFrom(openTopoText),
                ElementsAre(openTopoText, "OpenTopo", "EPSG-3857", "Uses slippy tiles that you downloaded.", "GeoTIFF",
                            "Uses GeoTIFF images that you downloaded.", "X-Plane",
                            "Uses X-Plane earth textures as map.", "Mercator",
                            "Uses any PDF or image as Mercator map."));
    gui->snapshot("map-sources");
    gui->click(Symbol::LIST);
    EXPECT_FALSE(gui->shows("EPSG-3857"));
}

TEST_F(MapAppTest, ShowsEverySourceFromFilesCentredOnTheAircraft) {
    installMaps();
    startMaps();
    // The zoom is the level at which each source opens. X-Plane has no file to choose, so its null
    // file leads to choose() alone.
    const struct {
        const char* row;
        const char* file;
        uint32_t color;
        int zoom;
    } cases[] = {
        {"X-Plane", nullptr, EARTH_WATER, 6},
        {"GeoTIFF", "northern_germany_utm32.tif", GEOTIFF_PAPER, 0},
        {"EPSG-3857", "northern_germany", SLIPPY_WATER, 8},
        {"Mercator", "northern_germany.png", MERCATOR_WATER, -1},
    };
    for (const auto& source : cases) {
        SCOPED_TRACE(source.row);
        source.file ? chooseFile(source.row, source.file) : choose(source.row);
        EXPECT_TRUE(centredOnAircraft(source.zoom)) << caption();
        EXPECT_TRUE(showsColor(source.color));
        EXPECT_FALSE(gui->shows(UP));
        // The word begins the descriptions in the source panel, so its absence shows that the
        // panel is closed, as the missing "Up one directory" does for the chooser.
        EXPECT_FALSE(gui->shows("Uses"));
        gui->snapshot(std::string("map-") + source.row);
    }
    EXPECT_EQ(log.count("Couldn't open"), 1); // OpenTopo only
}

TEST_F(MapAppTest, AChoiceThatFailsKeepsTheChooserOpenAndAMissingFolderIsMade) {
    installIcons();
    // The tiles lie in a folder called "tiles" where a number is expected, so the folder can be
    // chosen but fails to open. The log then ends with "stoi", the text of the failed conversion.
    dir.write("MapTiles/EPSG-3857/loose/tiles/1.png", "");
    start();
    gui->click("Maps");
    choose("EPSG-3857");
    EXPECT_TRUE(gui->shows("Select a SlippyTiles directory"));
    gui->snapshot("map-chooser");
    gui->click("loose");
    EXPECT_TRUE(test::eventually(
        [&] { return log.count("w: Couldn't open EPSG " + dir.path() + "MapTiles/EPSG-3857/loose/: stoi") == 1; }));
    EXPECT_TRUE(gui->shows("Select a SlippyTiles directory"));
    closeChooser();
    EXPECT_FALSE(gui->shows("Select a SlippyTiles directory"));
    EXPECT_TRUE(gui->shows("No tile host configured")) << "the map stays as it was";

    for (const auto& [row, folder, title] : {std::tuple{"GeoTIFF", "GeoTIFFs", "Select a GeoTIFF"},
                                             {"Mercator", "Mercator", "Select a Mercator map image"}}) {
        // Only a folder that is missing beforehand can show that opening the chooser creates it.
        ASSERT_FALSE(fs::exists(dir.path() + "MapTiles/" + folder));
        choose(row);
        EXPECT_TRUE(gui->shows(title));
        EXPECT_THAT(textsFrom(title), ElementsAre(title, UP));
        EXPECT_TRUE(fs::is_directory(dir.path() + "MapTiles/" + folder));
        closeChooser();
    }
    // Written only now, because the chooser had to create both folders first.
    dir.write("MapTiles/GeoTIFFs/plain.tif", "not a tiff");
    // The empty file is never opened; it only shows that the filter ignores the case of the
    // extension.
    dir.write("MapTiles/Mercator/A.PNG", "");
    chooseFile("GeoTIFF", "plain.tif");
    EXPECT_TRUE(test::eventually(
        [&] { return log.count("w: Couldn't open GeoTIFF " + dir.path() + "MapTiles/GeoTIFFs/plain.tif: ") == 1; }));
    closeChooser();
    choose("Mercator");
    EXPECT_TRUE(gui->shows("A.PNG"));
}

TEST_F(MapAppTest, TheWheelOverAnOpenChooserScrollsItAndElsewhereZooms) {
    installMaps();
    // The leading zero keeps the names in numeric order, so chart-20.png is far down and out of
    // view at first.
    for (int i = 1; i <= 20; ++i) {
        dir.write(platform::formatString("MapTiles/Mercator/chart-%02d.png", i), "");
    }
    startMaps();
    choose("X-Plane");
    ASSERT_TRUE(centredOnAircraft(6)) << caption();
    choose("Mercator");
    ASSERT_TRUE(gui->waitForText(UP));
    ASSERT_FALSE(gui->shows("chart-20.png"));
    // Kept as a point, because the row itself scrolls out of view below.
    const test::Point overChooser = gui->find(UP).center();

    int steps = 0;
    // The limit ends the loop if the wheel doesn't scroll the chooser at all.
    while (!gui->shows("chart-20.png") && steps < 25) {
        gui->wheel(-1, overChooser);
        ++steps;
    }
    EXPECT_TRUE(gui->shows("chart-20.png"));
    EXPECT_FALSE(gui->shows(UP));
    EXPECT_TRUE(centredOnAircraft(6)) << caption();
    // As many steps back have to reach the top again. The zoom level is checked after both ways,
    // since a wheel event passed on to the map would have changed it.
    for (int step = 0; step < steps; ++step) {
        gui->wheel(1, overChooser);
    }
    EXPECT_TRUE(gui->shows(UP));
    EXPECT_TRUE(centredOnAircraft(6)) << caption();

    // Beside the chooser the map takes the wheel, as ever.
    gui->wheel(1, {40, 300});
    EXPECT_TRUE(centredOnAircraft(7)) << caption();
    EXPECT_TRUE(gui->shows("Select a Mercator map image"));
}

TEST_F(MapAppTest, TheWheelOverAPanelLeavesTheMapBeneathAlone) {
    installMaps();
    startMaps();
    choose("X-Plane");
    ASSERT_TRUE(centredOnAircraft(6)) << caption();

    gui->click(Symbol::LIST);
    ASSERT_TRUE(gui->waitForText("OpenTopo"));
    gui->wheel(1, gui->find("OpenTopo").center());
    EXPECT_TRUE(centredOnAircraft(6)) << "over the sources: " << caption();
    gui->click(Symbol::LIST);
    // The source panel has to be gone before the overlay panel opens, so that the wheel step below
    // meets only the latter.
    ASSERT_TRUE(test::eventually([&] { return !gui->shows("OpenTopo"); }));

    clickOverlays();
    ASSERT_TRUE(gui->waitForText("Overlays:"));
    gui->wheel(1, gui->find("Airports").center());
    EXPECT_TRUE(centredOnAircraft(6)) << "over the overlays: " << caption();

    // Beside the panel the map takes the wheel.
    gui->wheel(1, {40, 300});
    EXPECT_TRUE(centredOnAircraft(7)) << caption();
}

TEST_F(MapAppTest, OverlaySwitchesAreKeptAcrossARestart) {
    installMaps();
    startMaps();
    // No tile host is set and no source is chosen yet, so there is no map to put overlays on.
    clickOverlays();
    EXPECT_FALSE(gui->shows("Overlays:")) << "only a map has overlays";
    choose("X-Plane");
    clickOverlays();
    EXPECT_THAT(textsFrom("Overlays:"),
                ElementsAre("Overlays:", "My Aircraft", "Other Aircraft", "Airports", "Airstrips", "Heli/Seaports",
                            "VOR/DME", "NDB", "ILS", "Waypoint", "Load", "POI", "VRP", "Marker"));
    gui->snapshot("map-overlays");
    // Each click flips one switch: other aircraft start on and go off, airports and markers start
    // off and go on. My Aircraft isn't touched and has to stay on.
    gui->click("Other Aircraft");
    gui->click("Airports");
    gui->click("Marker");
    EXPECT_FALSE(switches()->other_aircraft);
    EXPECT_TRUE(switches()->airports);
    clickOverlays();
    EXPECT_FALSE(gui->shows("Overlays:"));

    // The folder stays the same over the restart, so the switches can only come back from what was
    // saved there.
    stop();
    startMaps();
    choose("X-Plane");
    EXPECT_FALSE(switches()->other_aircraft);
    EXPECT_TRUE(switches()->airports);
    EXPECT_TRUE(switches()->markers);
    EXPECT_TRUE(switches()->my_aircraft);
    clickOverlays();
    gui->click("Airports");
    EXPECT_FALSE(switches()->airports);
    gui->click(Symbol::HOME);
    EXPECT_FALSE(gui->shows("Overlays:")) << "leaving the app closes the panel";
}

TEST_F(MapAppTest, LoadsAUserFixFileAndOpensTheNextChooserInItsFolder) {
    installMaps();
    // The content doesn't matter, as the test looks at the path that is handed to the environment.
    // The second file is there to be filtered out.
    dir.write("fixes/mine.csv", "this is no user fix file\n");
    dir.write("fixes/other.txt", "");
    startMaps();
    choose("X-Plane");
    clickOverlays();
    gui->click("Load");
    EXPECT_TRUE(gui->shows("Select a user fixes .csv file"));
    EXPECT_FALSE(gui->shows("Overlays:"));
    closeChooser();
    EXPECT_TRUE(gui->shows("Overlays:")) << "closing the chooser brings the panel back";

    gui->click("Load");
    gui->click("fixes");
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "mine.csv"));
    // Drops the calls recorded so far, so that the next look sees only what the click causes.
    env->takeCalls();
    gui->click("mine.csv");
    EXPECT_TRUE(gui->shows("Overlays:"));
    EXPECT_FALSE(gui->shows("Select a user fixes .csv file"));
    EXPECT_THAT(env->takeCalls(), ElementsAre("loadUserFixes " + dir.path() + "fixes/mine.csv"));
    EXPECT_EQ(env->getSettings()->getGeneralSetting<std::string>("userfixes_file"), dir.path() + "fixes/mine.csv");

    gui->click("Load");
    // The chooser starts in the folder of the last file, not in the program folder as the first
    // time.
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "mine.csv"));
    closeChooser();

    stop();
    // The saved setting still names a file in this folder, which no longer exists at the next
    // start.
    fs::remove_all(dir.path() + "fixes");
    startMaps();
    choose("X-Plane");
    clickOverlays();
    gui->click("Load");
    EXPECT_TRUE(gui->shows("charts")) << "a folder that is gone gives the program folder";
}

TEST_F(MapAppTest, CalibratesAChartFromTwoTypedPoints) {
    // A plain grey image without calibration data beside it. It opens at 0, 0, as no position is
    // known for its pixels.
    const std::vector<uint32_t> pixels(400 * 300, 0xFF808080);
    platform::mkpath(dir.path() + "MapTiles/Mercator");
    test::writePng(dir.path() + "MapTiles/Mercator/scan.png", pixels.data(), 400, 300);
    startMaps();
    chooseFile("Mercator", "scan.png");
    EXPECT_TRUE(captionIs("0.000, 0.000, zoom: -1")) << caption();

    // On a chart without calibration this button doesn't track but leads through the steps: the
    // hint first, then a press to accept each of the two points. The marker's colour tells which
    // point is being set.
    gui->click(Symbol::GPS);
    EXPECT_TRUE(gui->shows(HINT));
    EXPECT_TRUE(gui->shows(PRESET));
    gui->snapshot("map-calibration-hint");
    gui->click("Ok");
    EXPECT_FALSE(gui->shows(HINT));
    EXPECT_TRUE(showsColor(CALIBRATION_POINT_1));

    gui->click(Symbol::GPS);
    EXPECT_TRUE(showsColor(CALIBRATION_POINT_2));
    // The preset was accepted as the first point: 2 + 30 / 60 + 59.9 / 3600 is 2.516639, with the
    // minus for the whole value.
    EXPECT_EQ(log.count("From '1.234, -2 30 59.9', got 1.234000, -2.516639"), 1);
    EXPECT_FALSE(gui->shows(PRESET));

    // Wrong entries keep the step and the text.
    const std::pair<const char*, const char*> wrong[] = {
        {"89.5, 10", "Out of bounds lat/lon in '89.5, 10'"},
        {"10, -180.5", "Out of bounds lat/lon in '10, -180.5'"},
        {PRESET, "Failed to parse '1.234, -2 30 59.9': Must be two different points"},
        {"53;5, 10", "Failed to parse '53;5, 10': Invalid character in coordinate string"},
    };
    for (const auto& [text, message] : wrong) {
        // Forty backspaces are more than any text used here, so the field is empty before the new
        // text goes in.
        gui->type(std::string(40, '\b') + text);
        EXPECT_TRUE(gui->shows(text));
        // Moves the chart between the attempts, so that the second point isn't set at the same
        // place as the first.
        gui->drag({300, 300}, {200, 250});
        gui->click(Symbol::GPS);
        EXPECT_TRUE(test::eventually([this, message = message] { return log.count(message) >= 1; })) << message;
        EXPECT_TRUE(gui->shows(text));
        EXPECT_TRUE(showsColor(CALIBRATION_POINT_2));
    }
    gui->type(std::string(40, '\b') + "53 10");
    gui->click(Symbol::GPS);
    EXPECT_TRUE(gui->shows("53 10")) << "without a comma nothing happens";

    gui->type(std::string(40, '\b'));
    // Enter works like the button. On an empty field it only fills in the position; the second
    // Enter accepts it.
    gui->type("\n");
    EXPECT_TRUE(gui->shows("53, 10")) << "an empty field takes the aircraft's position";
    gui->type("\n");
    // The calibration is stored beside the image under its full name plus ".json", and the file
    // appears only once the second point is accepted.
    EXPECT_TRUE(test::eventually([&] { return fs::exists(dir.path() + "MapTiles/Mercator/scan.png.json"); }));
    EXPECT_FALSE(gui->shows("53, 10"));
    // Half a degree a pixel at this zoom level.
    EXPECT_TRUE(centredOnAircraft(-1, 0.5)) << "the calibrated chart follows the aircraft";

    gui->drag({300, 300}, {200, 250});
    gui->settle();
    // A hundred pixels at about half a degree each are far more than 2 degrees, so the map has
    // clearly left the aircraft.
    EXPECT_GT(std::abs(longitudeShown() - 10), 2) << caption();
    gui->click(Symbol::GPS);
    EXPECT_TRUE(centredOnAircraft(-1, 0.5)) << caption();
    EXPECT_FALSE(gui->shows(HINT));
}

TEST_F(MapAppTest, ChoosingAnotherSourceEndsTheCalibration) {
    installMaps();
    const std::vector<uint32_t> pixels(400 * 300, 0xFF808080);
    platform::mkpath(dir.path() + "MapTiles/Mercator");
    test::writePng(dir.path() + "MapTiles/Mercator/scan.png", pixels.data(), 400, 300);
    startMaps();
    chooseFile("Mercator", "scan.png");
    gui->click(Symbol::GPS);
    EXPECT_TRUE(gui->shows(HINT));

    // Leaves the calibration at its first step, with the hint still open. Neither the hint nor the
    // text field may stay on top of the new map.
    choose("X-Plane");
    EXPECT_TRUE(centredOnAircraft(6)) << caption();
    EXPECT_FALSE(gui->shows(HINT));
    EXPECT_FALSE(gui->shows(PRESET));
    // On this map the button only switches tracking, so even two presses must not bring the hint
    // back.
    gui->click(Symbol::GPS);
    gui->click(Symbol::GPS);
    EXPECT_FALSE(gui->shows(HINT));

    chooseFile("Mercator", "scan.png");
    gui->click(Symbol::GPS);
    gui->click("Ok");
    EXPECT_TRUE(showsColor(CALIBRATION_POINT_1));
    // This time the calibration is left one step later, for a chart of the same kind that is
    // already calibrated.
    chooseFile("Mercator", "northern_germany.png");
    EXPECT_TRUE(centredOnAircraft(-1)) << caption();
    EXPECT_FALSE(gui->shows(PRESET));
    gui->click(Symbol::GPS);
    EXPECT_FALSE(gui->shows(HINT)) << "a calibrated chart only switches tracking";
}

namespace {

const char* const MERCATOR_TEXT = "Uses any PDF or image as Mercator map.";

// A linked Navigraph account on the fakes, with enroute tiles of one colour around the aircraft.
class MapEnrouteTest : public MapAppTest {
protected:
    MapEnrouteTest() {
        // Ties the two fakes together: the chart service accepts just the tokens that the provider
        // recognises.
        charts.setBearerCheck([this](const std::string& token) { return provider.isValidAccessToken(token); });
        charts.setAirports(R"([{"icao_airport_identifier":"EDDH"}])", 1700000000);
        // Set in the constructor, so that the addresses of both fakes are in place before a test
        // starts the tablet.
        online = charts.addTo(provider.onlineConfig());
    }

    // Serves level 10 only, the level at which enroute charts open. The kind is "h" or "l" and
    // becomes part of the path. The image file is overwritten on each call, which does no harm as
    // its bytes have been read by then.
    void serveTiles(const std::string& kind, uint32_t color) {
        const std::vector<uint32_t> pixels(256 * 256, color);
        test::writePng(dir.path() + "tile.png", pixels.data(), 256, 256);
        const std::string png = test::readFile(dir.path() + "tile.png");
        const auto [x, y] = maps::webmercator::worldToXY(10, 53, 10);
        for (int dx = -3; dx <= 3; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                // The service counts its rows from the south.
                charts.addTile("2401", platform::formatString("/%sn-1x/10/%d/%d.png", kind.c_str(), int(x) + dx,
                                                              1023 - (int(y) + dy)),
                               png);
            }
        }
    }

    // The browser login and the login job, as the Providers app runs them.
    void login() {
        // Needs a running tablet. The fake browser follows the address from startAuthentication()
        // to the end, and only then can the login job succeed.
        const auto service = tablet->getChartService();
        const test::FakeBrowser::Answer answer =
            test::FakeBrowser(online).login(service->getNavigraph()->startAuthentication([] {}));
        ASSERT_EQ(answer.status, 200) << answer.body;
        std::promise<bool> done;
        auto call = service->loginNavigraph();
        // Set before the call is submitted, so that its end can't be missed. The reference to the
        // local promise stays valid because the function waits for the result before it returns.
        call->setCompletion([&done](std::future<bool> result) {
            try {
                done.set_value(result.get());
            } catch (...) {
                // Carries an error of the job over to the waiting test, where get() throws it
                // again.
                done.set_exception(std::current_exception());
            }
        });
        service->submitCall(call);
        ASSERT_TRUE(done.get_future().get());
    }

    // Declared ahead of charts and so destroyed after it, since the bearer check of charts calls
    // it.
    test::FakeOpenIDProvider provider;
    test::FakeChartsAPI charts;
};

} // namespace

TEST_F(MapEnrouteTest, WithoutALoginOffersNoEnrouteCharts) {
    startMaps();
    gui->click(Symbol::LIST);
    EXPECT_TRUE(gui->shows(MERCATOR_TEXT));
    EXPECT_EQ(textsFrom(MERCATOR_TEXT).size(), 1u) << "the Mercator row is the last";
    EXPECT_FALSE(gui->shows("Navigraph L"));
    EXPECT_FALSE(gui->shows("Navigraph H"));
    // Opening the panel without a login must not cause a request to the service.
    EXPECT_TRUE(charts.authorizations().empty());
}

TEST_F(MapEnrouteTest, AfterALoginOffersBothRowsOnceAndShowsTheChosenCharts) {
    const uint32_t HIGH = 0xFF336699;
    const uint32_t LOW = 0xFF996633;
    serveTiles("h", HIGH);
    serveTiles("l", LOW);
    startMaps();
    gui->click(Symbol::LIST);
    EXPECT_FALSE(gui->shows("Navigraph L")) << "no key before the login";
    gui->click(Symbol::LIST);
    // A failed ASSERT in login() leaves only that function, so the test has to stop here itself.
    ASSERT_NO_FATAL_FAILURE(login());

    // The panel is opened three times because the two rows must be added once and not again at
    // each opening.
    for (int press = 0; press < 3; ++press) {
        gui->click(Symbol::LIST);
        EXPECT_TRUE(gui->shows(MERCATOR_TEXT)) << press;
        EXPECT_THAT(textsFrom(MERCATOR_TEXT), ElementsAre(MERCATOR_TEXT, "Navigraph L", "Navigraph low enroute charts",
                                                          "Navigraph H", "Navigraph high enroute charts"))
            << press;
        if (press == 0) {
            gui->snapshot("map-sources-enroute");
        }
        gui->click(Symbol::LIST);
        EXPECT_FALSE(gui->shows("Navigraph L")) << press;
    }

    const struct {
        const char* row;
        uint32_t color;
        uint32_t other;
    } choices[] = {{"Navigraph H", HIGH, LOW}, {"Navigraph L", LOW, HIGH}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.row);
        // The drag turns tracking off, so a centred map afterwards shows that the choice turned it
        // on again.
        gui->drag({400, 300}, {460, 300});
        choose(choice.row);
        EXPECT_FALSE(gui->shows("Navigraph low enroute charts")) << "the choice hides the panel";
        EXPECT_TRUE(centredOnAircraft(10)) << "tracking is on again: " << caption();
        // The chosen charts fill the view once their tiles are in.
        EXPECT_TRUE(test::eventually([&] { return test::boundsOf(gui->frame(), choice.color).width > 700; }));
        // No tile of the other kind may be left, which matters in the second round, after the high
        // charts were shown.
        EXPECT_EQ(test::boundsOf(gui->frame(), choice.other).width, 0);
    }
    gui->snapshot("map-enroute-low");
    for (const auto& seen : charts.authorizations()) {
        // True for paths that begin with "/tiles/"; other requests may carry a token.
        if (seen.path.rfind("/tiles/", 0) == 0) {
            EXPECT_EQ(seen.authorization, "") << "tiles open with the cookies only: " << seen.path;
        }
    }
}
