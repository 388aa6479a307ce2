#include "gui/support/Pixels.h"
#include "orvix/support/Documents.h"
#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"
#include "support/Process.h"
#include "support/TestServer.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <tuple>

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsSupersetOf;

namespace {

const char* const PROMPT = "Enter a keyword or ICAO code";

const char* const INFOPORT =
    "Infoport, elevation -11 ft AMSL\n"
    "ATC Frequencies\n"
    "    Recorded Messages: Infoport ATIS, 128.055 MHz\n"
    "    UniCom: Infoport Radio, 122.800 MHz\n"
    "    Delivery: Infoport Delivery, 121.905 MHz\n"
    "    Ground: Infoport Ground, 121.755 MHz\n"
    "    Tower: Infoport Tower, 118.105 MHz\n"
    "    Tower: Infoport Tower North, 119.225 MHz\n"
    "    Approach: Infoport Approach, 125.305 MHz\n"
    "    Departure: Infoport Departure, 126.455 MHz\n"
    "\n"
    "Runways (Length in X-Plane might differ from real length):\n"
    "  04 without ILS, 2894 ft, Turf/Grass\n"
    // The variation is that at the first end with an ILS, 52 - 4 under the test host.
    "  09 ILS-cat-I (ID IINF on 110.30 MHz), CRS 138\u00b0 mag, 11230 ft, Asphalt\n"
    "  18 without ILS, 10944 ft, Concrete\n"
    "  22 without ILS, 2894 ft, Turf/Grass\n"
    "  27 LOC (ID IINS on 109.90 MHz), CRS 318\u00b0 mag, 11230 ft, Asphalt\n"
    "  36 without ILS, 10944 ft, Concrete\n"
    "\n"
    "Weather, updated 2020/06/14:\n"
    "141150Z 27015KT 9999 BKN020 12/08 Q1008\n";

class AirportAppTest : public test::TabletTest {
protected:
    // A copy, so that a test can change the weather reports.
    void startAirports(bool loadNavData = true) {
        std::filesystem::copy(test::testdataDir() + "airports", xplane.path(), std::filesystem::copy_options::recursive);
        env = std::make_shared<test::FakeEnvironment>(dir, xplane.path());
        start(loadNavData);
        gui->click("Airports");
    }

    // The field keeps the last keyword; the keyboard's close key empties it.
    void search(const std::string& keyword) {
        gui->click("Search");
        gui->click(Symbol::CLOSE, 1);
        gui->type(keyword + "\n");
    }

    // The label of the shown airport tab.
    std::string airportText() {
        for (const auto& text : gui->visibleTexts()) {
            if (text.find(" ft AMSL\n") != std::string::npos) {
                return text;
            }
        }
        return "";
    }

    bool waitForAirport(const std::string& name) {
        return gui->waitForText(name + ", elevation ");
    }

    test::TempDir xplane;
};

TEST_F(AirportAppTest, ShowsElevationFrequenciesRunwaysAndWeather) {
    startAirports();
    EXPECT_TRUE(gui->shows(PROMPT));
    gui->snapshot("airport-search");
    search("xinf");
    ASSERT_TRUE(waitForAirport("Infoport"));
    EXPECT_EQ(airportText(), INFOPORT);
    EXPECT_TRUE(gui->shows("XINF"));
    gui->snapshot("airport-information");
}

TEST_F(AirportAppTest, SectionsOfAirportsWithLittleData) {
    const struct {
        const char* code;
        const char* name;
        std::vector<std::string> fragments;
    } cases[] = {
        // A course below 0 and one above 360 are brought back into the compass.
        {"XWRP", "Wrapton",
         {"Wrapton, elevation 40 ft AMSL\nATC Frequencies\n\nRunways (",
          "\n  01 ILS-cat-II (ID IWRP on 108.50 MHz), CRS 355\u00b0 mag, 10997 ft, Asphalt\n"
          "  19 without ILS, 10997 ft, Asphalt\n\n",
          "\nWeather:\n141150Z 00000KT CAVOK 30/20 Q1010\n"}},
        {"XNTH", "Northon",
         {"  36 ILS-cat-I (ID INTH on 108.10 MHz), CRS 5\u00b0 mag, 10944 ft, Concrete\n\n"
          "No weather information available"}},
        {"XHEL", "Heli Hospital", {"Heli Hospital, elevation 12 ft AMSL\nATC Frequencies\n\nNo runways\n\nNo weather information available"}},
    };
    startAirports();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        search(c.code);
        ASSERT_TRUE(gui->waitForText(c.name));
        const std::string text = airportText();
        for (const auto& fragment : c.fragments) {
            EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\nin\n" << text;
        }
    }
}

TEST_F(AirportAppTest, SearchResultsAreOfferedWithNext) {
    const struct {
        const char* keyword;
        const char* label;
        std::vector<std::string> options;
    } cases[] = {
        {"hafen", "", {"XHF1 - Nordhafen", "XHF2 - Suedhafen"}},
        // The code's airport first, and again among the names.
        {"xriv", "", {"XRIV - Xriv Riverside", "XALT - Xriv Alternate", "XRIV - Xriv Riverside"}},
        {"Strip",
         "Too many results, only showing first 10",
         {"XS01 - Alpha Strip", "XS02 - Bravo Strip", "XS03 - Charlie Strip", "XS04 - Delta Strip", "XS05 - Echo Strip",
          "XS06 - Foxtrot Strip", "XS07 - Golf Strip", "XS08 - Hotel Strip", "XS09 - India Strip",
          "XS10 - Juliett Strip"}},
    };
    startAirports();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        search(c.keyword);
        ASSERT_TRUE(gui->waitForText(c.options.front()));
        EXPECT_FALSE(gui->shows(PROMPT));
        if (*c.label) {
            EXPECT_TRUE(gui->shows(c.label));
        }
        EXPECT_FALSE(gui->shows("XS11"));

        // The open list shows every option; the second is picked and opened.
        gui->click(c.options.front());
        EXPECT_THAT(gui->visibleTexts(), IsSupersetOf(c.options));
        gui->click(c.options[1], c.options[1] == c.options.front() ? 1 : 0);
        gui->click("Next");
        const std::string code = c.options[1].substr(0, 4);
        const std::string name = c.options[1].substr(7);
        EXPECT_TRUE(waitForAirport(name));
        EXPECT_TRUE(gui->shows(code));
    }
    gui->snapshot("airport-results");
}

TEST_F(AirportAppTest, NoMatchDropsTheResultsAndASingleMatchKeepsThem) {
    startAirports();
    search("hafen");
    ASSERT_TRUE(gui->waitForText("XHF1 - Nordhafen"));
    search("xinf");
    ASSERT_TRUE(waitForAirport("Infoport"));
    gui->click("Search");
    EXPECT_TRUE(gui->shows("XHF1 - Nordhafen"));

    search("nowhere");
    EXPECT_TRUE(gui->waitForText("No matching airports found"));
    EXPECT_FALSE(gui->shows("XHF1 - Nordhafen"));
    EXPECT_FALSE(gui->shows("Next"));
}

TEST_F(AirportAppTest, AnOpenAirportIsShownAgainNotOpenedTwice) {
    startAirports();
    search("XINF");
    ASSERT_TRUE(waitForAirport("Infoport"));
    search("xwrp");
    ASSERT_TRUE(waitForAirport("Wrapton"));
    search(" x inf");
    ASSERT_TRUE(waitForAirport("Infoport"));
    // The tab's title and its window's.
    EXPECT_EQ(gui->findAll("XINF").size(), 2u);
}

TEST_F(AirportAppTest, ClosingATabShowsTheLastTab) {
    startAirports();
    for (const char* code : {"XINF", "XWRP", "XNTH"}) {
        search(code);
        ASSERT_TRUE(gui->waitForText(code));
    }
    gui->click("XWRP");
    ASSERT_TRUE(waitForAirport("Wrapton"));
    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(waitForAirport("Northon"));
    EXPECT_FALSE(gui->shows("XWRP"));
    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(waitForAirport("Infoport"));
    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(gui->waitForText(PROMPT));
    EXPECT_FALSE(gui->shows("XINF"));

    // The search window's close button leaves the app; tabs and results stay for the next visit.
    search("hafen");
    ASSERT_TRUE(gui->waitForText("XHF1 - Nordhafen"));
    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(gui->waitForText("Airports"));
    gui->click("Airports");
    EXPECT_TRUE(gui->waitForText("XHF1 - Nordhafen"));
}

TEST_F(AirportAppTest, RefreshReadsTheWeatherAgain) {
    startAirports();
    search("xinf");
    ASSERT_TRUE(waitForAirport("Infoport"));
    std::ofstream(xplane.path() + "METAR.rwx")
        << "2020/06/15 06:20\nXINF 150620Z 07012KT 6000 -RA BKN012 14/12 Q1009\n";
    gui->click(Symbol::REFRESH);
    EXPECT_TRUE(gui->waitForText("Weather, updated 2020/06/15:\n150620Z 07012KT 6000 -RA BKN012 14/12 Q1009\n"));
    EXPECT_THAT(env->takeCalls(), Contains("reloadMetar"));
}

TEST_F(AirportAppTest, WithoutNavigationDataTheSearchSaysSo) {
    startAirports(false);
    search("xinf");
    EXPECT_TRUE(gui->waitForText("No navigation data available, check Orvix.log"));

    // The keyboard's close key empties the field.
    gui->type("EDDH");
    EXPECT_TRUE(gui->shows("EDDH"));
    gui->click(Symbol::CLOSE, 1);
    EXPECT_FALSE(gui->shows("EDDH"));
}

// Charts of the airport from a ChartFox on the local test server.
class AirportChartsTest : public AirportAppTest {
protected:
    AirportChartsTest() {
        online.caFile = test::testCertificates().caFile;
        online.chartFoxUrl = server.url("/api");
        online.chartFoxToken = "dummy-token";
        dir.write("orvix.prf", R"({"general": {"useChartFox": true}})");
    }

    // Each entry: ChartFox's type code, the chart's name and its PDF's path on the server.
    void listCharts(const std::vector<std::tuple<int, std::string, std::string>>& charts) {
        std::string entries;
        for (const auto& [type, name, path] : charts) {
            entries += std::string(entries.empty() ? "" : ", ") +
                       platform::formatString(R"({"type_code": %d, "identifier": "%s", "url": "%s"})", type,
                                              name.c_str(), server.url(path).c_str());
        }
        server.on("POST", "/api/charts/grouped/XINF",
                  test::HttpReply::ok(R"({"charts": [{"charts": [)" + entries + "]}]}"));
    }

    void servePdf(const std::string& path, std::initializer_list<uint32_t> pageColors = {test::RED}) {
        server.on("GET", path, test::HttpReply::ok(test::documentWithPages(pageColors)));
    }

    void showCharts() {
        installIcons();
        startAirports();
        search("xinf");
        ASSERT_TRUE(waitForAirport("Infoport"));
        gui->click(Symbol::LIST);
    }

    size_t chartListRequests() {
        size_t count = 0;
        for (const auto& request : server.requests()) {
            count += request.path.rfind("/api/charts/grouped/", 0) == 0;
        }
        return count;
    }

    test::TestServer server;
};

const char* const OVERVIEW_ZERO[] = {"Airport (0)", "Arrival (0)", "Departure (0)", "Approach (0)", "Reference (0)"};

TEST_F(AirportChartsTest, ListsTheChartsByCategory) {
    listCharts({{2, "Aerodrome", "/a.pdf"},
                {6, "SID 09", "/b.pdf"},
                {8, "ILS 09", "/c.pdf"},
                {9, "RNP 27", "/d.pdf"},
                {1, "Parking", "/e.pdf"}});
    showCharts();
    ASSERT_TRUE(gui->waitForText("Airport (1)"));
    EXPECT_THAT(textsFrom("Airport (1)"),
                ElementsAre("Airport (1)", "Arrival (0)", "Departure (1)", "Approach (2)", "Reference (1)"));
    gui->snapshot("airport-chart-categories");

    // ChartFox counts the charts of a group through all categories.
    gui->click("Approach (2)");
    ASSERT_TRUE(gui->waitForText("CF-5-3: ILS 09"));
    EXPECT_THAT(textsFrom("Back"), ElementsAre("Back", "CF-5-3: ILS 09", "CF-5-4: RNP 27"));
    gui->click("Back");
    ASSERT_TRUE(gui->waitForText("Reference (1)"));

    gui->click("Arrival (0)");
    ASSERT_TRUE(gui->waitForText("Back"));
    EXPECT_THAT(textsFrom("Back"), ElementsAre("Back"));

    // Back to the information, and to the charts again: the category that was open last.
    gui->click(Symbol::LIST);
    ASSERT_TRUE(waitForAirport("Infoport"));
    EXPECT_FALSE(gui->shows("Back"));
    gui->click(Symbol::LIST);
    ASSERT_TRUE(gui->waitForText("Back"));
    EXPECT_FALSE(gui->shows("Reference ("));
    EXPECT_EQ(chartListRequests(), 2u);
}

TEST_F(AirportChartsTest, AnAirportWithoutChartsGoesBackToItsInformation) {
    server.on("POST", "/api/charts/grouped/XINF", test::HttpReply::ok(R"({"charts": []})"));
    showCharts();
    ASSERT_TRUE(gui->waitForText("Airport (0)"));
    EXPECT_THAT(textsFrom("Airport (0)"), ElementsAreArray(OVERVIEW_ZERO));

    gui->click(Symbol::LIST);
    ASSERT_TRUE(waitForAirport("Infoport"));
    EXPECT_EQ(airportText(), INFOPORT);
    EXPECT_FALSE(gui->shows("Airport (0)"));
    EXPECT_EQ(chartListRequests(), 1u);

    // The refresh button leaves a shown list on screen.
    gui->click(Symbol::LIST);
    ASSERT_TRUE(gui->waitForText("Airport (0)"));
    gui->click(Symbol::REFRESH);
    EXPECT_TRUE(gui->shows("Airport (0)"));
    EXPECT_EQ(airportText(), "");
}

TEST_F(AirportChartsTest, AChartTabZoomsTurnsPagesAndSwitchesToNight) {
    constexpr uint32_t NIGHT_PAPER = 0xFF999999;
    listCharts({{8, "ILS 09", "/one.pdf"}, {9, "RNP 27", "/three.pdf"}});
    servePdf("/one.pdf");
    servePdf("/three.pdf", {test::RED, test::GREEN, test::BLUE});
    showCharts();
    gui->click("Approach (2)");
    gui->click("CF-5-1: ILS 09");
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(85, 28));
    EXPECT_TRUE(gui->shows("XINF CF-5-1"));
    EXPECT_TRUE(gui->findAll(Symbol::LEFT).empty());
    EXPECT_TRUE(gui->findAll(Symbol::RIGHT).empty());
    gui->snapshot("airport-chart-day");

    gui->click(Symbol::PLUS);
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(120, 40));
    gui->wheel(-1, {400, 300});
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(85, 28));
    gui->click(Symbol::LOOP);
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(28, 85));

    // At night the paper turns grey and the red box stays as it was.
    gui->click(Symbol::IMAGE);
    EXPECT_TRUE(test::eventually([&] { return test::boundsOf(gui->frame(), NIGHT_PAPER).width > 0; }));
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(28, 85));
    gui->snapshot("airport-chart-night");

    // A chart opened later starts at night; one of several pages has page buttons.
    gui->click("XINF");
    gui->click("CF-5-2: RNP 27");
    ASSERT_TRUE(gui->waitForText("XINF CF-5-2"));
    ASSERT_TRUE(test::eventually([&] { return !gui->findAll(Symbol::RIGHT).empty(); }));
    EXPECT_FALSE(gui->findAll(Symbol::LEFT).empty());
    gui->click(Symbol::IMAGE);
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(85, 28));
    gui->click(Symbol::RIGHT);
    EXPECT_THAT(test::waitForBox(*gui, test::GREEN), test::HasSize(85, 28));
}

TEST_F(AirportChartsTest, AFailedDownloadIsShownInTheChartTab) {
    listCharts({{2, "Aerodrome", "/broken.pdf"}, {2, "Garbage", "/garbage.pdf"}});
    server.on("GET", "/broken.pdf", test::HttpReply::withStatus(500));
    server.on("GET", "/garbage.pdf", test::HttpReply::ok("no PDF at all"));
    showCharts();
    gui->click("Airport (2)");
    gui->click("CF-2-1: Aerodrome");
    EXPECT_TRUE(gui->waitForText("Error: HTTP status 500"));
    gui->snapshot("airport-chart-error");

    // A chart whose picture cannot be made says why, in its tab.
    gui->click("XINF");
    gui->click("CF-2-2: Garbage");
    EXPECT_TRUE(gui->waitForText("Error: "));
    EXPECT_TRUE(gui->shows("XINF CF-2-2"));
    EXPECT_FALSE(gui->shows("Loading..."));
}

TEST_F(AirportChartsTest, ClosingAChartTabDuringItsDownloadIgnoresTheResult) {
    listCharts({{2, "Aerodrome", "/slow.pdf"}});
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.on("GET", "/slow.pdf", [released](const test::HttpRequest&) {
        released.wait();
        return test::HttpReply::ok(test::documentWithPages({test::RED}));
    });
    showCharts();
    gui->click("Airport (1)");
    gui->click("CF-2-1: Aerodrome");
    ASSERT_TRUE(gui->waitForText("Loading..."));
    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(gui->waitForText("CF-2-1: Aerodrome"));
    release.set_value();
    EXPECT_TRUE(test::eventually(
        [&] { return log.count("i: Ignoring exception since the page was closed: Unknown page") == 1; }));
    EXPECT_FALSE(gui->shows("XINF CF-2-1"));
}

} // namespace
