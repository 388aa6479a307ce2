/*
 * Loads whole simulator folders and checks the world, the log and the error that each load leaves.
 * Most tests copy the test folder into an Installation, change files there, load and compare text.
 * A faulty required file ends the load with an exception, while a faulty optional one leaves a
 * warning and the load goes on. Later tests change a loaded world through new weather or user
 * fixes. The search graph is made after the load, so tests that look at it call waitForSearchGraph
 * first.
 */
#include "libxdata/XData.h"

#include "libxdata/routing/Route.h"
#include "libxdata/routing/SearchGraph.h"
#include "parsers/ParseText.h"
#include "support/LogCapture.h"
#include "worldgen/WorldGenerator.h"

#include <algorithm>
#include <filesystem>
#include <future>

using namespace test;
using testing::Contains;
using testing::ElementsAre;
using testing::MatchesRegex;
using xdata::XData;
using Step = XData::LoadStep;
namespace fs = std::filesystem;

namespace {

const std::string AIRPORTS = "Resources/default scenery/default apt dat/Earth nav data/apt.dat";
const std::string NAV_DATA = "Resources/default data/";
const std::string PACK_LIST = "Custom Scenery/scenery_packs.ini";

// A complete airport file: one airport at elevation 0 with a single helipad, H1 at 1, 2, and the
// closing row 99.
std::string airportFile(const std::string& id, const std::string& name) {
    return HEADER + "1 0 0 0 " + id + " " + name + "\n102 H1 1 2\n99\n";
}

// A copy of the test simulator folder that a test may change before it is loaded.
class Installation {
public:
    Installation() { fs::copy(testdataDir() + "xplane", dir.path(), fs::copy_options::recursive); }

    // Adds no separator, so names are relative to the folder and dir.path() has to end with one.
    std::string path(const std::string& name) const { return dir.path() + name; }

    // Removes the file when there is no content.
    void replace(const std::string& name, const std::optional<std::string>& content) const {
        // Both branches are cast to void because the two calls return different types. Removing a
        // file that isn't there does nothing.
        content ? void(dir.write(name, *content)) : void(fs::remove(path(name)));
    }

    // Loads on another thread, as the program does, and returns the error, if any.
    std::string load(std::optional<Step> cancelAt = {}) {
        // Each call starts from a new XData, so a test can change a file and load again. The
        // names, the sceneries and the observer have to be set before load runs.
        data = std::make_unique<XData>(dir.path());
        data->setUserFixesFilename(userFixes);
        data->discoverSceneries();
        // Runs inside the load, so the cancellation arrives at the start of the chosen step. An
        // empty cancelAt equals no step and lets the load run through.
        data->setStepObserver([this, cancelAt](Step step) {
            lastStep = step;
            if (step == cancelAt) {
                data->cancelLoading();
            }
        });
        // errorOf turns an exception into its message on the loading thread, and get waits for the
        // end, so the members can be read afterwards without a lock.
        return std::async(std::launch::async, errorOf, [this] { data->load(); }).get();
    }

    // Refers into the current XData, so it must not be kept across another load.
    xdata::World& world() const { return *data->getWorld(); }

    // Warnings begin with "w: ", and those three characters are cut off.
    Lines warnings() const {
        Lines lines;
        for (const auto& line : log.lines()) {
            if (line.rfind("w: ", 0) == 0) {
                lines.push_back(line.substr(3));
            }
        }
        return lines;
    }

    // The order of these members matters: userFixes calls path, which needs dir, and data is
    // destroyed before the log and the folder that it uses.
    const TempDir dir;
    const LogCapture log;
    std::string userFixes = path("user_fixes.csv");
    std::unique_ptr<XData> data;
    // Not reset by load, so after a second load it holds the last step of that one.
    Step lastStep{};
};

TEST(XData, LoadsTheExpectedWorld) {
    Installation sim;
    ASSERT_EQ(sim.load(), "");

    EXPECT_EQ(describe(sim.world()), readFile(testdataDir() + "xplane_world.txt"));
    const auto n = sim.world().countElements();
    // The counts follow in the order of the arguments: 6 airports, 14 runway ends, and so on to 2
    // weather reports.
    EXPECT_EQ(fields(n.airports, n.runwayEnds, n.globalFixes, n.terminalFixes, n.navaids, n.airways, n.procedures,
                     n.connections, n.weatherReports),
              "6|14|26|7|13|6|10|43|2");
    EXPECT_THAT(sim.log.lines(),
                ElementsAre("v: Discovering user sceneries...", "v: Loading airports...",
                            "i: Loading custom scenery airport for " +
                                sim.path("Custom Scenery/Hamburg//Earth nav data/apt.dat"),
                            "v: Loading default apt.dat", "v: Loading fixes...", "v: Loading navaids...",
                            "v: Loading airways...", "v: Loading CIFP...", "v: Attempting to load user fixes...",
                            "i: Loaded " + sim.userFixes, "v: Loading METAR...", "v: Build node network...",
                            MatchesRegex("i: Loaded nav data in [0-9]+\\.[0-9][0-9] seconds")));
}

// What a load leaves behind: the world with every procedure's legs, its counts, and the log without the time taken.
std::string digestOfLoad(const std::string& root, unsigned threads) {
    // Set up before the XData, so that the lines of scenery discovery are caught too.
    const LogCapture log;
    XData data(root);
    data.setThreadCount(threads);
    data.discoverSceneries();
    data.load();
    const xdata::World& world = *data.getWorld();

    std::string text = describe(world);
    // The corners span the whole globe, from north-west to south-east.
    world.visitNodes({90, -180}, {-90, 180}, [&](const xdata::NavNode& node) {
        for (const auto& [edge, target] : node.getConnections()) {
            // A connection can be an airway as well, which has no legs to print.
            if (const auto* procedure = dynamic_cast<const xdata::Procedure*>(edge.get())) {
                text += procedure->toDebugString();
            }
        }
    });
    const auto n = world.countElements();
    text += fields(n.airports, n.runwayEnds, n.globalFixes, n.terminalFixes, n.navaids, n.airways, n.procedures,
                   n.connections, n.weatherReports) + "\n";
    for (const auto& line : log.lines()) {
        // The time taken differs from run to run and would make two equal loads look different.
        if (line.find("Loaded nav data in") == std::string::npos) {
            text += line + "\n";
        }
    }
    return text;
}

TEST(XData, LoadsTheSameWorldOnOneThreadAndOnMany) {
    const TempDir dir;
    worldgen::generateWorld(dir.path(), 0.01);
    const std::string oneThread = digestOfLoad(dir.path(), 1);
    // Two empty worlds would compare equal too, so the size shows that there was much to get
    // wrong.
    EXPECT_GT(oneThread.size(), 1000000u);
    for (const unsigned threads : {3u, 16u}) {
        // Not EXPECT_EQ: a difference would print megabytes.
        EXPECT_TRUE(digestOfLoad(dir.path(), threads) == oneThread) << threads << " threads";
    }
}

TEST(XData, ReadsFilesThatBeginWithAByteOrderMark) {
    Installation sim;
    for (const auto& entry : fs::recursive_directory_iterator(sim.dir.path())) {
        if (entry.is_regular_file()) {
            const std::string name = entry.path().string();
            // replace puts the folder in front of the name again, so it is cut off here first.
            sim.replace(name.substr(sim.dir.path().size()), "\xEF\xBB\xBF" + readFile(name));
        }
    }
    ASSERT_EQ(sim.load(), "");
    EXPECT_EQ(describe(sim.world()), readFile(testdataDir() + "xplane_world.txt"));
    // An optional file that stumbled over the mark would only leave a warning, which comparing the
    // world might not show.
    EXPECT_THAT(sim.warnings(), ElementsAre());
}

TEST(XData, EndsTheLoadAtAFaultyRequiredFile) {
    // Each file with the step that reads it. The load must end in that step and not go on to the
    // next.
    const std::pair<std::string, Step> files[] = {
        {AIRPORTS, Step::AIRPORTS},
        {NAV_DATA + "earth_fix.dat", Step::FIXES},
        {NAV_DATA + "earth_nav.dat", Step::NAVAIDS},
        {NAV_DATA + "earth_awy.dat", Step::AIRWAYS},
    };
    for (const auto& [file, step] : files) {
        Installation sim;
        sim.replace(file, std::nullopt);
        EXPECT_EQ(sim.load(), "Couldn't open file: " + sim.path(file));
        // The same folder again, now with a file that opens but isn't of the right kind.
        sim.replace(file, "<html>\n");
        EXPECT_EQ(sim.load(), "Unknown file format: \"<html>\" in " + sim.path(file));
        EXPECT_EQ(sim.lastStep, step);
    }

    Installation sim;
    // Here the header is valid and the fault lies in a row, which gives a message without the
    // file's name.
    sim.replace(NAV_DATA + "earth_nav.dat", HEADER + "16 1 2 0 56001 43 300251.2 R25 EDHL ED 25 E25A\n");
    EXPECT_EQ(sim.load(), "Unexpected char in data");
}

TEST(XData, GoesOnWithoutItsOptionalFiles) {
    Installation sim;
    for (const auto& file : Lines{PACK_LIST, "METAR.rwx", "user_fixes.csv", NAV_DATA + "CIFP/EDHL.dat"}) {
        sim.replace(file, std::nullopt);
    }
    EXPECT_EQ(sim.load(), "");
    // Four files are gone but only three warnings appear: an airport without a procedure file is
    // nothing unusual.
    EXPECT_THAT(
        sim.warnings(),
        ElementsAre("Could not load scenery_packs.ini: Couldn't open file: " + sim.path(PACK_LIST),
                    "Unable to load/parse user fixes file '" + sim.userFixes + "' Couldn't open file: " + sim.userFixes,
                    "Error parsing METAR: Couldn't open file: " + sim.path("METAR.rwx")));
    EXPECT_EQ(sim.world().findAirportByID("EDDH")->getName(), "Hamburg");
}

// Required steps pass the cancellation on as an error. Optional ones catch it like any other
// failure, so the load still finishes. The request stays in force: cancelled at the user fixes,
// the weather step fails as well, which makes two warnings.
TEST(XData, CanBeCancelledInEveryStep) {
    const struct {
        Step cancelAt, lastStep;
        std::string error;
        int warnings;
    } cases[] = {
        {Step::AIRPORTS, Step::AIRPORTS, "Cancelled", 1},
        {Step::FIXES, Step::FIXES, "Cancelled", 0},
        {Step::NAVAIDS, Step::NAVAIDS, "Cancelled", 0},
        {Step::AIRWAYS, Step::AIRWAYS, "Cancelled", 0},
        {Step::PROCEDURES, Step::PROCEDURES, "Cancelled", 0},
        {Step::USER_FIXES, Step::FINISHED, "", 2},
        {Step::METAR, Step::FINISHED, "", 1},
        {Step::NODE_GRID, Step::FINISHED, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cancelAt));
        Installation sim;
        EXPECT_EQ(sim.load(c.cancelAt), c.error);
        EXPECT_EQ(sim.lastStep, c.lastStep);
        EXPECT_THAT(sim.warnings(),
                    testing::AllOf(testing::SizeIs(c.warnings), testing::Each(testing::EndsWith(" Cancelled"))));
    }
}

TEST(XData, TakesAllNavigationFilesFromCustomDataOnceItHoldsNavaids) {
    Installation sim;
    // This one file is enough to switch the source of all navigation files. The fixes are then
    // missed in Custom Data although the default folder has them.
    sim.replace("Custom Data/earth_nav.dat", HEADER);
    EXPECT_EQ(sim.load(), "Couldn't open file: " + sim.path("Custom Data/earth_fix.dat"));

    sim.replace("Custom Data/earth_fix.dat", HEADER + "1 2 NEW ENRT ED\n");
    sim.replace("Custom Data/earth_awy.dat", HEADER);
    sim.replace("Custom Data/CIFP/EDHL.dat", "SID:010,1,NEW1A,RW07,NEW,ED\n");
    EXPECT_EQ(sim.load(), "");
    EXPECT_EQ(describeConnections(*sim.world().findAirportByID("EDHL")), "NEW1A>NEW");
    // LUB is in the default data, so finding it would mean that the two sources were mixed.
    EXPECT_FALSE(sim.world().findFixByRegionAndID("ED", "LUB"));
}

TEST(XData, NamesAnEmptyOrBinaryDefaultAirportFileInPrintableText) {
    // A file that was compressed, as downloads often are, and has no line end for a long way.
    const std::string gzipped = std::string("\x1F\x8B\x08\x00\0\0\0\0\x02\x03", 10) + std::string(50, '\xC5');
    std::string shownTail;
    // Only 30 of the 50 equal bytes are shown: with the ten before them that makes 40, after which
    // the message breaks off with dots.
    for (int i = 0; i < 30; ++i) {
        shownTail += "\\xC5";
    }
    const std::pair<std::string, std::string> cases[] = {
        {"", "empty file "},
        {gzipped, "\"\\x1F\\x8B\\x08\\x00\\x00\\x00\\x00\\x00\\x02\\x03" + shownTail + "\"... in "},
    };
    for (const auto& [content, shown] : cases) {
        Installation sim;
        sim.replace(AIRPORTS, content);
        const std::string message = sim.load();
        EXPECT_EQ(message, "Unknown file format: " + shown + sim.path(AIRPORTS));
        EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](unsigned char c) { return c >= ' ' && c <= '~'; }))
            << message;
    }
}

TEST(XData, LoadsPacksInListOrderPastABrokenOne) {
    Installation sim;
    const TempDir elsewhere;
    elsewhere.write("Earth nav data/apt.dat", airportFile("EDHL", "First"));
    sim.replace("Broken/Earth nav data/apt.dat", "junk");
    sim.replace("Second/Earth nav data/apt.dat", airportFile("EDHL", "Second"));
    // A folder that is really called D: inside the simulator folder. The list entry means a drive,
    // so this airport must not turn up.
    sim.replace("D:/Earth nav data/apt.dat", airportFile("EDHL", "Not on that drive"));
    sim.replace(PACK_LIST,
                "SCENERY_PACK D:\nSCENERY_PACK Broken/\nSCENERY_PACK " + elsewhere.path() + "\nSCENERY_PACK Second\n");

    EXPECT_EQ(sim.load(), "");
    // Two packs name EDHL, and the one listed earlier wins. It also shows that the broken pack
    // before it did not end the step.
    EXPECT_EQ(sim.world().findAirportByID("EDHL")->getName(), "First");
    EXPECT_THAT(sim.warnings(), Contains("Unable to parse custom scenery: Unknown file format: \"junk\" in " +
                                         sim.path("Broken//Earth nav data/apt.dat")));
    // Broken, the one elsewhere and Second. The line is logged before the file is parsed, so the
    // broken pack counts.
    EXPECT_EQ(sim.log.count("Loading custom scenery airport"), 3);
}

TEST(XData, BuildsProcedurePathsOnlyFromPlainIdentifiers) {
    const std::pair<std::string, size_t> cases[] = {{"X1", 1}, {"../X1", 0}, {"X_1", 0}, {"XÜ", 0}};
    for (const auto& [id, procedures] : cases) {
        Installation sim;
        sim.replace(AIRPORTS, airportFile(id, "Name"));
        // The file exists for each of the identifiers, so a count of 0 means that it was not read,
        // not that it was missing.
        sim.replace(NAV_DATA + "CIFP/" + id + ".dat", "APPCH:010,I,I07,,LUB,ED\n");
        EXPECT_EQ(sim.load(), "");
        EXPECT_EQ(sim.world().findOrCreateAirport(id)->countProcedures(), procedures) << id;
    }

    Installation sim;
    // Common file systems allow 255 bytes in a name. Looking for a procedure file with this one
    // may fail, but that must not end the load.
    sim.replace(AIRPORTS, airportFile(std::string(300, 'X'), "Too long for a file name"));
    EXPECT_EQ(sim.load(), "");
}

TEST(XData, ReloadsTheWeather) {
    Installation sim;
    ASSERT_EQ(sim.load(), "");
    // Only EDHL is in the new file, in lower case, which must still match the airport.
    sim.replace("METAR.rwx", "2021/01/01 00:20\nedhl 010020Z CAVOK\n");
    sim.data->reloadMetar();

    EXPECT_EQ(describe(*sim.world().findAirportByID("EDHL")).back(), "2021/01/01|010020Z CAVOK");
    // An airport that the new file leaves out keeps its earlier report.
    EXPECT_EQ(sim.world().findAirportByID("EDDH")->getMetarTimestamp(), "2020/06/14");
}

TEST(XData, AddsUserFixesToTheMapAfterTheLoadInPlaceOfTheFileBefore) {
    Installation sim;
    sim.userFixes = "";
    ASSERT_EQ(sim.load(), "");
    EXPECT_THAT(sim.log.lines(), Contains("i: No user fixes file specified"));

    // A box of one degree that holds the fixes of both files below. The cast to a reference throws
    // if some other kind of node turns up in it.
    auto visit = [&] {
        Lines visited;
        sim.world().visitNodes({-45, 168}, {-46, 169}, [&](const xdata::NavNode& node) {
            visited.push_back(describe(dynamic_cast<const xdata::Fix&>(node)));
        });
        return visited;
    };
    const std::string file = sim.dir.write("mine.csv", "POI,Lake Hut,LH1,-45.5,168.5\n");
    sim.data->loadUserFixes(file);
    // Loaded twice on purpose: the second time must replace the fix, not add another.
    sim.data->loadUserFixes(file);
    EXPECT_EQ(visit(), Lines{"LH1 -45.5,168.5 user(2|Lake Hut)"});
    EXPECT_TRUE(sim.world().findFixByRegionAndID("USER_FIX", "LH1"));

    const std::string other = sim.dir.write("other.csv", "VRP,Jetty,J1,-45.6,168.7\n");
    sim.data->loadUserFixes(other);
    EXPECT_EQ(visit(), Lines{"J1 -45.6,168.7 user(1|Jetty)"});
    EXPECT_FALSE(sim.world().findFixByRegionAndID("USER_FIX", "LH1"));
    EXPECT_TRUE(sim.world().findFixByRegionAndID("ED", "HAM")) << "fixes of other regions stay";
}

TEST(XData, MakesTheRouteSearchGraphOnceLoadedUntilTheUserFixesChange) {
    using xdata::SearchGraph;
    Installation sim;
    ASSERT_EQ(sim.load(), "");
    const auto airport = [&](const char* id) { return sim.world().findAirportByID(id); };
    // Gives only the nodes of the short form, with a space before each.
    const auto findRoute = [&] {
        xdata::Route route(airport("EDHL"), airport("EDDF"));
        route.find();
        std::string text;
        route.iterateRouteShort([&](const auto&, const auto& node) { text += " " + node->getID(); });
        return text;
    };

    sim.data->waitForSearchGraph();
    const auto made = SearchGraph::find(*airport("EDHL"));
    ASSERT_TRUE(made);
    // The whole world, the parts that nothing joins included.
    EXPECT_NE(made->indexOf(*airport("EDHB")), SearchGraph::NONE);
    EXPECT_EQ(findRoute(), " EDHL ALOSI WRB KERAX EDDF");
    // The same pointer as before, so the search used the graph made after the load.
    EXPECT_EQ(SearchGraph::find(*airport("EDHL")), made);

    // The user fixes join the node grid, and a search makes the graph again.
    sim.data->loadUserFixes(sim.dir.write("mine.csv", "POI,Lake Hut,LH1,-45.5,168.5\n"));
    // The new fix joins no route, yet the old graph no longer counts for any airport looked at
    // here.
    EXPECT_FALSE(SearchGraph::find(*airport("EDHL")));
    EXPECT_EQ(findRoute(), " EDHL ALOSI WRB KERAX EDDF");
    EXPECT_TRUE(SearchGraph::find(*airport("EDHL")));
}

TEST(XData, GivesUpTheSearchGraphOfACancelledLoad) {
    Installation sim;
    // The node grid step still completes without an error, so the cancellation shows only in the
    // missing graph.
    ASSERT_EQ(sim.load(Step::NODE_GRID), "");
    sim.data->waitForSearchGraph();
    EXPECT_FALSE(xdata::SearchGraph::find(*sim.world().findAirportByID("EDHL")));
}

} // namespace
