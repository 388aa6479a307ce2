/*
 * Drives the installed program from outside, through its window, its files and signals, and judges
 * it by screen captures, log text, exit status and saved settings. Charts, settings and
 * configuration have to be in place before start(), because the program is a separate process that
 * reads them by itself. Clicks go to fixed window positions or to the centre of a colour found on
 * the screen, and tests wait by polling for a colour or a log line. The tests of online charts
 * build on the same fixture and first point the configuration at a fake login provider and a fake
 * charts service.
 */
#include "e2e/Program.h"

#include "gui/support/Desktop.h"
#include "gui/support/Pixels.h"
#include "libimg/support/PdfBuilder.h"
#include "platform/Platform.h"
#include "support/FakeChartsAPI.h"
#include "support/FakeOpenIDProvider.h"
#include "support/HeadlessBrowser.h"
#include "support/Process.h"
#include "support/Snapshot.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <sys/stat.h>

using test::Area;
using test::Point;
using testing::HasSubstr;

namespace {

// The background colours of the launcher's icons, in the launcher's order.
constexpr uint32_t CHARTS_ICON = 0xE69A1F;
constexpr uint32_t ROUTES_ICON = 0x8C52D9;
constexpr uint32_t MAPS_ICON = 0x2EA35C;
constexpr uint32_t AIRCRAFT_ICON = 0xD9483F;
constexpr uint32_t AIRPORTS_ICON = 0x2F7FE0;
constexpr uint32_t PROVIDERS_ICON = 0x17A2AD;
// The launcher test compares the place of each icon with the one before it, so this order is part
// of what it checks.
constexpr uint32_t ICONS[] = {CHARTS_ICON,   AIRPORTS_ICON, ROUTES_ICON,    MAPS_ICON,
                              AIRCRAFT_ICON, 0xC9B21E,      PROVIDERS_ICON, 0xC2569A};

// In window pixels.
constexpr Point SETTINGS_SYMBOL{40, 22};
constexpr Point CLOSE_BUTTON{366, 420};
constexpr Point FIRST_FILE_ROW{300, 247};
constexpr Point TAB_CLOSE_SYMBOL{1155, 127};
// Below "Up one directory" in a list without tabs.
constexpr Point FIRST_MANUAL_ROW{300, 197};
constexpr Point LIST_SYMBOL{1083, 72};
constexpr Point GEOTIFF_ROW{312, 400};
constexpr Point SECOND_CHOOSER_ROW{600, 260};

// The program's copy is installed when the fixture is built, before the test body runs, so a test
// can still add or replace files. The window is declared last and is therefore released before the
// process is killed.
class ProgramTest : public testing::Test {
protected:
    void start(const std::string& workingDirectory = "") {
        program.start(workingDirectory);
        // Looks for the window by its exact title. A second start in the same test replaces the
        // handle of the former window.
        window.emplace("^Orvix Flightpad  0.4.7$");
    }

    void click(Point point) {
        // The pointer has to be in place first, as the click goes to wherever it is.
        window->moveMouse(point.x, point.y);
        window->xdotool("click 1");
    }

    // Polls until the colour shows up and returns its bounds in that capture. On a timeout it
    // records a failure with the log but does not end the test; the returned area then has no
    // width.
    Area waitFor(uint32_t color, int tolerance = 0) {
        Area area;
        EXPECT_TRUE(test::eventually([&] {
            return (area = test::boundsOf(window->capture(), color, tolerance)).width > 0;
        })) << program.log();
        return area;
    }

    test::Frame screenshot(const std::string& name) {
        // Takes one capture without waiting, so a caller has to wait for the expected picture
        // first.
        test::Frame frame = window->capture();
        test::saveSnapshot(name, frame.pixels.data(), frame.width, frame.height);
        return frame;
    }

    // Starts with a chart whose page keeps MuPDF busy for long, opens it and waits until its rendering has begun.
    bool openHeavyChart() {
        std::ofstream(program.folder() + "charts/heavy.pdf")
            << test::PdfBuilder().page(612, 792).strokes(test::HEAVY_PAGE_STROKES).str();
        start();
        click(waitFor(CHARTS_ICON).center());
        click(FIRST_FILE_ROW);
        // The log line is the sign that the render thread is at work. False means it did not
        // appear in time.
        return test::eventually([&] { return program.log().find("Loading page 0 in thread") != std::string::npos; });
    }

    // Call it after the program has been asked to end. The last log line shows that main ran to
    // its end, and the settings file shows that they were saved on the way out.
    void expectCleanExit() {
        EXPECT_EQ(program.waitForExit(), 0) << program.standardError();
        EXPECT_THAT(program.log(), testing::EndsWith("v: Quitting main\n"));
        EXPECT_THAT(test::readFile(program.folder() + "orvix.prf"), HasSubstr(R"("show_fps": true)"));
    }

    test::Program program;
    std::optional<test::DesktopWindow> window;
};

} // namespace

TEST_F(ProgramTest, ShowsTheLauncherAndClosesThroughTheHeader) {
    start();
    waitFor(CHARTS_ICON);
    const test::Frame frame = screenshot("program-launcher");
    // The click positions above are fixed in window pixels, so they hold for a window of this
    // size.
    EXPECT_EQ(frame.width, 1200);
    EXPECT_EQ(frame.height, 720);
    Area previous;
    for (uint32_t color : ICONS) {
        const Area icon = test::boundsOf(frame, color);
        // An icon is 64 GUI pixels wide, and a GUI pixel is 1.5 window pixels: 96, give or take 3.
        EXPECT_NEAR(icon.width, 64 * 1.5, 3) << std::hex << color;
        // The next icon lies to the right in the same row or in a row further down.
        EXPECT_TRUE(icon.x > previous.x + previous.width || icon.y > previous.y + previous.height);
        previous = icon;
    }

    click(SETTINGS_SYMBOL);
    click(CLOSE_BUTTON);
    expectCleanExit();
    // Lines with " e: " are errors, and an ordinary run must not log one.
    EXPECT_THAT(program.log(),
                AllOf(HasSubstr("i: Nav data ready"), HasSubstr("i: Closing tablet"), Not(HasSubstr(" e: "))));
}

TEST_F(ProgramTest, ShowsAChart) {
    constexpr uint32_t MAGENTA = 0xFFFF00FF;
    // The box has a colour of its own, so its bounds on the screen can be found without knowing
    // where the page is placed.
    std::ofstream(program.folder() + "charts/approach.pdf")
        << test::PdfBuilder().page(400, 300).box(100, 100, 200, 100, MAGENTA).text(20, 40, 20, "ILS RWY 07").str();
    start();
    click(waitFor(CHARTS_ICON).center());
    click(FIRST_FILE_ROW);

    const Area box = waitFor(MAGENTA);
    screenshot("program-chart");
    // 200 * 0.707 * 1.5 is about 212 window pixels, and the height below comes to about 106.
    // Checking both shows that the page is not stretched.
    EXPECT_NEAR(box.width, 200 * 0.707 * 1.5, 4);
    EXPECT_NEAR(box.height, 100 * 0.707 * 1.5, 4);

    window->requestClose();
    expectCleanExit();
}

TEST_F(ProgramTest, ShowsTheBundledGeoTiffWithTheAirportsOnIt) {
    constexpr uint32_t PAPER = 0xFFF2EEDC;
    constexpr uint32_t TOWER_AIRPORT = 0xFF107090;
    // The user's aircraft stands at Luebeck, in the middle of the map. Hamburg lies 48.2 km west and
    // 19.5 km south of it: at the map's 250 m a pixel, and 1.5 window pixels a GUI pixel, 289 to the
    // left and 117 down.
    constexpr Point MAP_CENTER{600, 410};
    // This gives the point (311, 527). 48.2 km are 192.8 map pixels, times 1.5 is 289; 19.5 km are
    // 78 map pixels, times 1.5 is 117.
    constexpr Point HAMBURG{MAP_CENTER.x - 289, MAP_CENTER.y + 117};
    // Written before the start, so that the airports are shown without a click. The end of the
    // test checks that the setting is still there after the program has saved its own.
    std::ofstream(program.folder() + "orvix.prf") << R"({"overlay": {"airports": true}})";
    start();
    click(waitFor(MAPS_ICON).center());
    click(LIST_SYMBOL);
    click(GEOTIFF_ROW);
    click(SECOND_CHOOSER_ROW);
    waitFor(PAPER);
    waitFor(TOWER_AIRPORT);
    // The wait above is satisfied by an airport of this colour anywhere. This one asks for the
    // exact pixel where Hamburg must lie, which checks the map's position and scale.
    ASSERT_TRUE(test::eventually([&] {
        // The top byte is set before the comparison, so that it does not matter what the capture
        // holds there.
        return (window->capture().at(HAMBURG.x, HAMBURG.y) | 0xFF000000) == TOWER_AIRPORT;
    })) << std::hex
        << window->capture().at(HAMBURG.x, HAMBURG.y);
    const test::Frame frame = screenshot("program-map");
    // The map's own ring around Hamburg lies under the airport's symbol.
    EXPECT_EQ(test::boundsOf(frame, 0xFFC00000).width, 0);

    window->requestClose();
    expectCleanExit();
    EXPECT_THAT(test::readFile(program.folder() + "orvix.prf"), HasSubstr(R"("airports": true)"));
}

TEST_F(ProgramTest, ClosingAChartWhileItsHeavyPageRendersKeepsTheGuiGoing) {
    // Without a rendering under way the rest would pass without testing anything, so the test
    // stops here.
    ASSERT_TRUE(openHeavyChart());

    click(TAB_CLOSE_SYMBOL);
    // The end of the thread shows that the tab's resources were released while the program runs
    // on. The clicks that follow then prove that the GUI still reacts.
    ASSERT_TRUE(test::eventually([&] { return program.log().find("TileCache ending thread") != std::string::npos; }));
    screenshot("program-heavy-chart-closed");
    click(SETTINGS_SYMBOL);
    click(CLOSE_BUTTON);
    expectCleanExit();
    // The rendering was broken off; had it been waited for, this line would be missing.
    EXPECT_THAT(program.log(), HasSubstr("v: Rendering of page 0 aborted"));
}

TEST_F(ProgramTest, QuittingWhileAHeavyPageRendersEndsAtOnce) {
    ASSERT_TRUE(openHeavyChart());

    // The tab stays open, so quitting itself has to stop the rendering. A program that waited for
    // the page would risk the time limit of waitForExit.
    window->requestClose();
    expectCleanExit();
    EXPECT_THAT(program.log(), HasSubstr("v: Rendering of page 0 aborted"));
}

TEST_F(ProgramTest, AFolderWithoutRoomForTheLogOrTheTileCacheStillShowsCharts) {
    constexpr uint32_t MAGENTA = 0xFFFF00FF;
    std::ofstream(program.folder() + "charts/approach.pdf")
        << test::PdfBuilder().page(400, 300).box(100, 100, 200, 100, MAGENTA).str();
    // In place of the bundled maps.
    std::filesystem::remove_all(program.folder() + "MapTiles");
    // A plain file of this name keeps the program from creating the folder or anything below it.
    std::ofstream(program.folder() + "MapTiles") << "a file where the folder should be";
    // A folder in place of the log file, so it cannot be opened for writing. The log is therefore
    // checked through the two output streams, and expectCleanExit is not used.
    platform::mkdir(program.folder() + "Orvix.log");
    const std::string config = program.folder() + "config.json";
    const std::string settings = test::readFile(config);
    const std::string quiet = R"("logToStdOut": false)";
    // Replaces this one setting in the text and leaves the rest of the configuration as it was
    // shipped.
    std::ofstream(config) << settings.substr(0, settings.find(quiet)) << R"("logToStdOut": true)"
                          << settings.substr(settings.find(quiet) + quiet.size());

    start();
    click(waitFor(CHARTS_ICON).center());
    click(FIRST_FILE_ROW);
    waitFor(MAGENTA);
    window->requestClose();
    EXPECT_EQ(program.waitForExit(), 0);

    // Both streams must hold the full story: standard error in place of the log file and standard
    // output because of the setting above.
    for (const std::string& stream : {program.standardError(), program.standardOutput()}) {
        EXPECT_THAT(stream, AllOf(HasSubstr("w: Cannot write the log file " + program.folder() + "Orvix.log"),
                                  HasSubstr("w: Tiles are kept in memory only: "), Not(HasSubstr("Couldn't load file")),
                                  testing::EndsWith("v: Quitting main\n")));
    }
}

TEST_F(ProgramTest, ANamedPipeAtTheLogHoldsNeitherTheStartNorTheEnd) {
    // Nothing may read the log here: opening the pipe to read it would wait for a writer.
    const std::string log = program.folder() + "Orvix.log";
    // A pipe with nobody reading it would block a plain open for writing, at the start as well as
    // at the end.
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    start();
    program.sendSignal(SIGTERM);

    // expectCleanExit would read the log and so wait on the pipe; the checks use standard error
    // instead.
    EXPECT_EQ(program.waitForExit(), 0);
    EXPECT_THAT(
        program.standardError(),
        AllOf(HasSubstr("w: Cannot write the log file " + log + ": not a regular file, logging to standard error"),
              HasSubstr("i: Closing on a signal to end"), testing::EndsWith("v: Quitting main\n")));
    // The program must leave the pipe alone and not put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(log));
}

TEST_F(ProgramTest, ShowsTheFirstPageOfTheAircraftsManual) {
    constexpr uint32_t ORANGE = 0xFFFF8000;
    // The second page has a box of the same size and place in another colour, so the colour alone
    // tells which page is shown.
    constexpr uint32_t TEAL = 0xFF008080;
    const test::TempDir aircraft;
    aircraft.write("manuals/checklist.pdf", test::PdfBuilder()
                                                .page(400, 300)
                                                .box(100, 100, 200, 100, ORANGE)
                                                .text(20, 40, 20, "BEFORE START")
                                                .page(400, 300)
                                                .box(100, 100, 200, 100, TEAL)
                                                .str());
    // The manuals are looked for in the working directory, so it is set to the folder prepared
    // above.
    start(aircraft.path());
    click(waitFor(AIRCRAFT_ICON).center());
    click(FIRST_MANUAL_ROW);

    const Area box = waitFor(ORANGE);
    const test::Frame frame = screenshot("program-manual");
    EXPECT_NEAR(box.width, 200 * 0.707 * 1.5, 4);
    EXPECT_NEAR(box.height, 100 * 0.707 * 1.5, 4);
    // None of the second page may be visible when the manual opens.
    EXPECT_EQ(test::boundsOf(frame, TEAL).width, 0);

    window->requestClose();
    expectCleanExit();
}

TEST_F(ProgramTest, FindsARouteOnTheBundledData) {
    constexpr uint32_t AIRPORT_GREEN = 0x99CC00;
    constexpr uint32_t AIRWAY_BLUE = 0x368BC1;
    start();
    click(waitFor(ROUTES_ICON).center());
    // The route search needs the navigation data, which is loaded in the background while the GUI
    // already runs.
    ASSERT_TRUE(test::eventually([&] { return program.log().find("Nav data ready") != std::string::npos; }));
    // Keys pressed before the program notices the keyboard are dropped.
    ASSERT_TRUE(test::eventually([&] { return program.log().find("Want key input: 1") != std::string::npos; }));
    // Departure first, then arrival. Return confirms each code before the next one is typed.
    for (const char* code : {"EDHL", "EDDF"}) {
        window->xdotool(std::string("type --delay 50 ") + code);
        window->xdotool("key Return");
    }

    // Text strokes are blended with the background where the window scales them.
    constexpr int TOLERANCE = 12;
    // The bounds cover everything in this colour, that is both airport codes together, from the
    // left edge of the first to the right edge of the last.
    const Area airports = waitFor(AIRPORT_GREEN, TOLERANCE);
    const test::Frame frame = screenshot("program-route");
    const Area airways = test::boundsOf(frame, AIRWAY_BLUE, TOLERANCE);
    // One line: the departure on the left, the airways between it and the arrival.
    EXPECT_GT(airways.width, 0);
    // The airways start to the right of the departure's edge and, by the next check, end to the
    // left of the arrival's.
    EXPECT_LT(airports.x, airways.x);
    EXPECT_GT(airports.x + airports.width, airways.x + airways.width);
    // The vertical centres may differ by at most 6 pixels, which rules out a route broken over two
    // lines.
    EXPECT_NEAR(airways.y + airways.height / 2, airports.y + airports.height / 2, 6);

    window->requestClose();
    expectCleanExit();
}

TEST_F(ProgramTest, ClosingWhileTheWorldLoadsStillSavesTheSettings) {
    // Opening a pipe holds the loader until the test opens the other end.
    const std::string fixes = program.simulatorFolder() + "Resources/default data/earth_fix.dat";
    platform::removeFile(fixes);
    // Opening this pipe for reading blocks until somebody opens it for writing. That stops the
    // loader at a known point for as long as the test wants.
    ASSERT_EQ(mkfifo(fixes.c_str(), 0600), 0);

    start();
    // The loader has reached the file by now, so the close request below comes in the middle of
    // loading.
    ASSERT_TRUE(test::eventually([&] { return program.log().find("Loading fixes...") != std::string::npos; }));
    window->requestClose();
    // The window must go away while the loader is still held. Releasing it earlier would let the
    // test pass without showing that.
    ASSERT_TRUE(test::eventually([&] { return program.log().find("Shutting down GLFW") != std::string::npos; }));
    // Opening and closing the writing end frees the loader, which then finds an empty file.
    // Without this it would stay blocked and the program could not end.
    std::ofstream{fixes};

    expectCleanExit();
    // Shows that the loading was given up and had not simply finished before the close.
    EXPECT_THAT(program.log(), Not(HasSubstr("Nav data ready")));
}

TEST_F(ProgramTest, ASignalToEndClosesLikeTheWindowAndKeepsTheSettings) {
    const std::string settings = program.folder() + "orvix.prf";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        // The settings found later must come from this run and not from the round before.
        platform::removeFile(settings);
        start();
        // The signal is sent once the launcher is drawn, so it meets a program that is fully up.
        waitFor(CHARTS_ICON);
        program.sendSignal(signal);

        expectCleanExit();
        EXPECT_THAT(program.log(), AllOf(HasSubstr("i: Closing on a signal to end"), HasSubstr("Shutting down GLFW")));
        // With exceptions turned off, a broken or half-written file gives a value that is not an
        // object. The assertion below then reports it together with the file's text.
        const auto stored = nlohmann::json::parse(test::readFile(settings), nullptr, false);
        ASSERT_TRUE(stored.is_object()) << test::readFile(settings);
        EXPECT_EQ(stored.at("general").at("show_fps"), true);
    }
}

TEST_F(ProgramTest, AFailedStartSaysWhyAndEndsWithAnErrorStatus) {
    const std::string config = program.folder() + "config.json";
    // In turn: no file at all, text that is not JSON, a required setting left out, and a setting
    // of the wrong type. The missing one is reported as null.
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, "Couldn't read config file " + program.folder()},
        {"{", "Couldn't read config file: "},
        {R"({"Orvix": {"loadNavData": true}})", "type must be boolean, but is null"},
        {R"({"Orvix": {"logToStdOut": false, "loadNavData": 1}})", "type must be boolean, but is number"},
    };
    for (const auto& [content, message] : cases) {
        platform::removeFile(config);
        if (content) {
            std::ofstream(config) << content;
        }
        // Starts the process directly, because the fixture's start() would look for a window that
        // does not come.
        program.start();
        EXPECT_EQ(program.waitForExit(), EXIT_FAILURE);
        // The failure has to be an orderly one: a message for the user and no report of a memory
        // error or leak.
        EXPECT_THAT(program.standardError(), AllOf(HasSubstr(message), Not(HasSubstr("Sanitizer"))));
    }
    EXPECT_THAT(program.log(), HasSubstr("e: Exception: "));
}

namespace {

// In window pixels. The buttons of the Navigraph tab in its states, one below the other.
constexpr Point LINK_BUTTON{190, 310};
constexpr Point OPEN_BROWSER_BUTTON{100, 350};
constexpr Point SWITCH_ACCOUNT_BUTTON{100, 310};
// Of an airport's tab.
constexpr Point CHARTS_SYMBOL{1010, 127};
constexpr Point APPROACH_ROW{120, 357};
constexpr Point FIRST_CHART_ROW{120, 246};

// Of the window where nothing is drawn.
constexpr uint32_t BACKGROUND = 0x171C21;
// Of the symbols in a window's title bar.
constexpr uint32_t SYMBOL = 0xE6EBF0;
// The list of an airport's charts, inside its frame; the column where no text reaches.
constexpr uint32_t LIST_BACKGROUND = 0x0F1317;
// The rows are searched between these two heights, at a column right of the texts, so letters are
// not taken for lines.
constexpr int LIST_TOP = 165;
constexpr int LIST_BOTTOM = 710;
constexpr int LINE_COLUMN = 1000;
constexpr int ROW_TEXT_LEFT = 30;
constexpr int ROW_TEXT_RIGHT = 400;
constexpr uint32_t DAY_PAPER = 0xFFFFFFFF;
constexpr uint32_t NIGHT_PAPER = 0xFF404040;
// The size of the chart images, and of the box on them.
constexpr int CHART_WIDTH = 600;
constexpr int CHART_HEIGHT = 800;
// The box is 300 by 200 pixels with its corner at (150, 100), which leaves paper on all four sides
// for the colour checks.
constexpr Area CHART_BOX{150, 100, 300, 200};
// The charts of Hamburg in the fake charts API: the day image of each is white paper with a box of
// its own colour, the night image grey paper with the same box.
struct HamburgChart {
    const char* section;
    const char* index;
    const char* name;
    // Different for each chart, so that a capture tells which one is shown.
    uint32_t box;
};
// The chart test picks the ILS chart by its index 2, so the order matters. The two APP entries are
// the two rows it expects under Approach.
constexpr HamburgChart HAMBURG_CHARTS[] = {
    {"APT", "10-9", "AIRPORT", 0xFF20A040},
    {"DEP", "30-1", "SID RWY 23", 0xFF2040C0},
    {"APP", "11-1", "ILS Z RWY 23", 0xFFFF00FF},
    {"APP", "11-2", "RNP RWY 05", 0xFFFF8000},
};

// The sum of the three colour channels, from 0 to 765. The top byte is left out.
int brightness(uint32_t color) {
    return ((color >> 16) & 0xFF) + ((color >> 8) & 0xFF) + (color & 0xFF);
}

// Adds a login provider and a charts service on this machine to the fixture, and charts for one
// airport.
class OnlineChartsTest : public ProgramTest {
protected:
    // Runs after the base class has installed the program and before a test starts it, so the
    // rewritten configuration is the one that is read.
    OnlineChartsTest() {
        // The charts service asks the provider whether a token is valid, so it accepts the tokens
        // from the login and no others.
        charts.setBearerCheck([this](const std::string& token) { return provider.isValidAccessToken(token); });
        charts.setAirports(R"([{"icao_airport_identifier":"EDDH","name":"Hamburg"}])", 1700000000);
        nlohmann::json list = nlohmann::json::array();
        for (const HamburgChart& chart : HAMBURG_CHARTS) {
            const std::string file = std::string("EDDH_") + chart.index;
            list.push_back({{"file_day", file + "_D.png"},
                            {"file_night", file + "_N.png"},
                            {"icao_airport_identifier", "EDDH"},
                            {"type", {{"section", chart.section}}},
                            {"procedure_identifier", chart.name},
                            {"index_number", chart.index},
                            {"bbox_local", {0, CHART_HEIGHT, CHART_WIDTH, 0}}});
            // Day and night images differ in their paper colour, so a capture also tells which of
            // the two was loaded.
            charts.addImage("EDDH", file + "_D.png", chartImage(DAY_PAPER, chart.box));
            charts.addImage("EDDH", file + "_N.png", chartImage(NIGHT_PAPER, chart.box));
        }
        charts.addChartList("EDDH", nlohmann::json{{"charts", list}}.dump());

        // The program's own settings, with the online keys pointing at the fakes.
        const std::string config = program.folder() + "config.json";
        nlohmann::json settings = nlohmann::json::parse(test::readFile(config));
        // A merge patch changes the keys it names and keeps the others, so the program otherwise
        // runs with its shipped settings.
        settings.merge_patch(nlohmann::json::parse(
            test::readFile(test::writeConfigJson(scratch, charts.addTo(provider.onlineConfig())))));
        std::ofstream(config) << settings.dump(4);
    }

    std::string chartImage(uint32_t paper, uint32_t box) const {
        std::vector<uint32_t> pixels(CHART_WIDTH * CHART_HEIGHT, paper);
        for (int y = CHART_BOX.y; y < CHART_BOX.y + CHART_BOX.height; ++y) {
            for (int x = CHART_BOX.x; x < CHART_BOX.x + CHART_BOX.width; ++x) {
                // The pixels are stored row by row: the box's first one, at x 150 and y 100, has
                // the index 100 * 600 + 150 = 60150.
                pixels[y * CHART_WIDTH + x] = box;
            }
        }
        // One scratch file serves all images. It is read back before the next call overwrites it.
        const std::string path = scratch.path() + "chart.png";
        test::writePng(path, pixels.data(), CHART_WIDTH, CHART_HEIGHT);
        return test::readFile(path);
    }

    bool logShows(const std::string& text) const { return program.log().find(text) != std::string::npos; }

    // Starts the program and, in the Providers app, the browser login.
    void startBrowserLogin() {
        start();
        click(waitFor(PROVIDERS_ICON).center());
        click(LINK_BUTTON);
        // ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
        // as well. The wait is needed because the button appears some time after the login is
        // asked for.
        ASSERT_TRUE(waitForDrawing(OPEN_BROWSER_BUTTON));
        click(OPEN_BROWSER_BUTTON);
    }

    // Until something other than the window's background is drawn there.
    bool waitForDrawing(Point point) {
        return test::eventually([&] { return (window->capture().at(point.x, point.y) & 0xFFFFFF) != BACKGROUND; });
    }

    bool waitForColorAt(Point point, uint32_t color) {
        return test::eventually([&] { return (window->capture().at(point.x, point.y) & 0xFFFFFF) == color; });
    }

    // The heights of the lines below the rows of the list in an airport's tab.
    static std::vector<int> listLines(const test::Frame& frame) {
        // Goes down one column and notes where it changes from dark to bright. A line several
        // pixels thick counts once, by its top edge.
        std::vector<int> lines;
        bool onLine = false;
        for (int y = LIST_TOP; y < LIST_BOTTOM; ++y) {
            // The background adds up to 15 + 19 + 23 = 57, so a pixel counts as part of a line
            // from 66 on. The margin of 8 ignores slight differences in shade.
            const bool line = brightness(frame.at(LINE_COLUMN, y)) > brightness(LIST_BACKGROUND) + 8;
            if (line && !onLine) {
                lines.push_back(y);
            }
            onLine = line;
        }
        return lines;
    }

    bool waitForListRows(size_t rows) {
        // Counts separating lines, so the last row needs a line below it as well.
        return test::eventually([&] { return listLines(window->capture()).size() == rows; });
    }

    // Each row of the list starts with a text: bright strokes on the dark list.
    static void expectTextInEachRow(const test::Frame& frame) {
        int top = LIST_TOP;
        for (const int line : listLines(frame)) {
            int strokes = 0;
            for (int y = top; y < line; ++y) {
                for (int x = ROW_TEXT_LEFT; x < ROW_TEXT_RIGHT; ++x) {
                    // The symbol colour adds up to 705, so pixels above 645 count as text. Each
                    // adds 1, and more than 50 of them make a row pass.
                    strokes += brightness(frame.at(x, y)) > brightness(SYMBOL) - 60;
                }
            }
            EXPECT_GT(strokes, 50) << "row at " << top;
            // The next row begins at the line that ended this one.
            top = line;
        }
    }

    bool requested(const std::string& path) const {
        // Looks through the requests that the charts service has recorded; the path has to match
        // exactly.
        for (const auto& seen : charts.authorizations()) {
            if (seen.path == path) {
                return true;
            }
        }
        return false;
    }

    test::TempDir scratch;
    // Declared before the charts service, and so destroyed after it, because the token check above
    // calls the provider.
    test::FakeOpenIDProvider provider;
    test::FakeChartsAPI charts;
};

} // namespace

TEST_F(OnlineChartsTest, LinksTheNavigraphAccountInTheBrowserAndShowsAnAirportsChart) {
    if (!test::HeadlessBrowser::isInstalled()) {
        GTEST_SKIP() << "chromium and xdg-open are installed by scripts/setup";
    }
    // Set up before the program asks for a browser, so that the login page opens in this one.
    test::HeadlessBrowser browser;
    ASSERT_NO_FATAL_FAILURE(startBrowserLogin());
    // The browser logs in at the provider, whose page hands the code to the program.
    ASSERT_TRUE(test::eventually([&] { return requested("/1/signed_cookies"); })) << program.log();
    // The button to switch accounts belongs to the linked state, so its drawing shows that the GUI
    // knows of the login.
    ASSERT_TRUE(waitForDrawing(SWITCH_ACCOUNT_BUTTON));
    screenshot("online-linked");
    EXPECT_TRUE(browser.end());
    // The code was exchanged exactly once; a repeated exchange would show up here.
    EXPECT_EQ(provider.tokenRequests("authorization_code"), 1);
    EXPECT_TRUE(platform::fileExists(program.folder() + "Navigraph/login.orvixcrypt"));

    // The pilot's way: close the app, open the airports, type the code in small letters and press Return.
    click(TAB_CLOSE_SYMBOL);
    click(waitFor(AIRPORTS_ICON).center());
    // Keys pressed before the program notices the search keyboard are dropped.
    ASSERT_TRUE(test::eventually([&] { return logShows("Want key input: 1"); })) << program.log();
    window->xdotool("type --delay 50 eddh");
    window->xdotool("key Return");
    // The symbol has this colour once the airport's tab is open, so a click before that could miss
    // it.
    ASSERT_TRUE(waitForColorAt(CHARTS_SYMBOL, SYMBOL)) << program.log();
    click(CHARTS_SYMBOL);
    ASSERT_TRUE(waitForListRows(5)) << program.log();
    // Airport, Arrival, Departure, Approach and Reference.
    expectTextInEachRow(screenshot("online-categories"));
    click(APPROACH_ROW);
    // Back and the two approach charts.
    ASSERT_TRUE(waitForListRows(3)) << program.log();
    expectTextInEachRow(screenshot("online-approaches"));

    click(FIRST_CHART_ROW);
    // The first approach row must be the ILS chart, entry 2 of the table.
    const uint32_t ils = HAMBURG_CHARTS[2].box;
    const Area box = waitFor(ils);
    const test::Frame frame = screenshot("online-chart");
    // The chart's own box, whole and undistorted, below the tab's title bar on the chart's paper.
    EXPECT_GT(box.y, CHARTS_SYMBOL.y + 20);
    // The box is 300 by 200, so its width times 200 must equal its height times 300. The tolerance
    // of 600 allows an error of 3 pixels in width or 2 in height, whatever the zoom.
    EXPECT_NEAR(box.width * CHART_BOX.height, box.height * CHART_BOX.width, 2 * CHART_BOX.width);
    // Four points beside, above and below the box. In the chart's own pixels they are x 75 and
    // 525, and y about 62 and 400, all of which lie on the paper.
    for (const Point paper :
         {Point{box.x - box.width / 4, box.center().y}, Point{box.x + box.width * 5 / 4, box.center().y},
          Point{box.center().x, box.y - box.width / 8}, Point{box.center().x, box.y + box.height * 3 / 2}}) {
        // White paper means the day image; the night image would be grey here.
        EXPECT_EQ(frame.at(paper.x, paper.y) | 0xFF000000, DAY_PAPER) << paper.x << "," << paper.y;
    }
    for (const HamburgChart& other : HAMBURG_CHARTS) {
        if (other.box != ils) {
            EXPECT_EQ(test::boundsOf(frame, other.box).width, 0) << other.index;
        }
    }

    window->requestClose();
    expectCleanExit();
    const std::string log = program.log();
    EXPECT_THAT(log, Not(HasSubstr(" e: ")));
    EXPECT_THAT(log, Not(HasSubstr(test::FakeOpenIDProvider::CLIENT_SECRET)));
    for (const auto& seen : charts.authorizations()) {
        if (!seen.authorization.empty()) {
            // Takes the part after the first space, the token without its scheme. With no space,
            // find() gives npos, the sum wraps to 0 and the whole value is looked for.
            EXPECT_THAT(log, Not(HasSubstr(seen.authorization.substr(seen.authorization.find(' ') + 1))));
        }
    }
}

TEST_F(OnlineChartsTest, QuittingWhileTheLoginWaitsForTheTokenEndpointEndsCleanly) {
    if (!test::HeadlessBrowser::isInstalled()) {
        GTEST_SKIP() << "chromium and xdg-open are installed by scripts/setup";
    }
    // The browser hands the provider's reply to the program, which then waits on the token endpoint.
    provider.failTokenRequests(test::FakeOpenIDProvider::TokenFailure::Hang);
    // Both ways of quitting have to break off the waiting request; neither may wait for a reply,
    // as none comes.
    const std::pair<const char*, std::function<void()>> quits[] = {
        {"close button", [&] { window->requestClose(); }},
        {"SIGTERM", [&] { program.sendSignal(SIGTERM); }},
    };
    // The provider counts over the whole test, so the expected number is 1 in the first round and
    // 2 in the second.
    int exchanges = 0;
    for (const auto& [name, quit] : quits) {
        SCOPED_TRACE(name);
        test::HeadlessBrowser browser;
        ASSERT_NO_FATAL_FAILURE(startBrowserLogin());
        ++exchanges;
        // Quits only once the exchange has reached the provider and hangs there. An earlier quit
        // would end a program that is not yet waiting.
        ASSERT_TRUE(test::eventually([&] { return provider.tokenRequests("authorization_code") == exchanges; }))
            << program.log();

        quit();
        expectCleanExit();
        // Ending with a request under way is where memory errors or leaks would surface, so the
        // sanitizer's report is checked too.
        EXPECT_THAT(program.standardError(), Not(HasSubstr("Sanitizer")));
        EXPECT_TRUE(browser.end());
    }
}
