#include "chartservices/APICall.h"
#include "chartservices/ChartService.h"
#include "chartservices/navigraph/NavigraphAPI.h"
#include "gui/support/Pixels.h"
#include "gui/support/ScreenContent.h"
#include "lvgl/lvgl.h"
#include "orvix/support/Documents.h"
#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"
#include "support/FakeChartsAPI.h"
#include "support/FakeOpenIDProvider.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/Snapshot.h"
#include "support/TestServer.h"

#include <algorithm>
#include <atomic>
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
    // The navaid file's magnetic courses: 09's true course is 90 and the test host's variation,
    // 52 - 4, would make it 138.
    "  09 ILS-cat-I (ID IINF on 110.30 MHz), CRS 74\u00b0 mag, 11230 ft, Asphalt\n"
    "  18 without ILS, 10944 ft, Concrete\n"
    "  22 without ILS, 2894 ft, Turf/Grass\n"
    "  27 LOC (ID IINS on 109.90 MHz), CRS 254\u00b0 mag, 11230 ft, Asphalt\n"
    "  36 without ILS, 10944 ft, Concrete\n"
    "\n"
    "Weather, updated 2020/06/14:\n"
    "141150Z 27015KT 9999 BKN020 12/08 Q1008\n";

class AirportAppTest : public test::TabletTest {
protected:
    // A copy, so that a test can change the weather reports; files that the test wrote before stay as they are.
    // Navaid files older than version 1150 give no magnetic courses.
    void startAirports(bool loadNavData = true, const std::string& navaidVersion = "1150") {
        std::filesystem::copy(test::testdataDir() + "airports", xplane.path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        const std::string navaids = xplane.path() + "Resources/default data/earth_nav.dat";
        std::string content = test::readFile(navaids);
        content.replace(content.find("1150 Version"), 4, navaidVersion);
        std::ofstream(navaids, std::ios::binary) << content;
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
        // Without magnetic courses in the file the host's variation turns the true ones.
        {"XINF", "Infoport",
         {"  09 ILS-cat-I (ID IINF on 110.30 MHz), CRS 138\u00b0 mag, 11230 ft, Asphalt\n",
          "  27 LOC (ID IINS on 109.90 MHz), CRS 318\u00b0 mag, 11230 ft, Asphalt\n"}},
        // A course below 0 and one above 360 are brought back into the compass.
        {"XWRP", "Wrapton",
         {"Wrapton, elevation 40 ft AMSL\nATC Frequencies\n\nRunways (",
          "\n  01 ILS-cat-II (ID IWRP on 108.50 MHz), CRS 355\u00b0 mag, 10997 ft, Asphalt\n"
          "  19 without ILS, 10997 ft, Asphalt\n\n",
          "\nWeather:\n141150Z 00000KT CAVOK 30/20 Q1010\n"}},
        {"XNTH", "Northon",
         {"  36 ILS-cat-I (ID INTH on 108.10 MHz), CRS 5\u00b0 mag, 10944 ft, Concrete\n\n"
          "No weather information available"}},
        // North is 360, also when the variation turns a course just past it.
        {"XZER", "Zeroton", {"  36 ILS-cat-I (ID IZER on 108.30 MHz), CRS 360\u00b0 mag, "}},
        {"XHEL", "Heli Hospital", {"Heli Hospital, elevation 12 ft AMSL\nATC Frequencies\n\nNo runways\n\nNo weather information available"}},
    };
    startAirports(true, "1100");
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

TEST_F(AirportAppTest, TheNavaidFilesCourseOfNorthIs360) {
    startAirports();
    search("XZER");
    ASSERT_TRUE(waitForAirport("Zeroton"));
    const std::string text = airportText();
    EXPECT_NE(text.find("  36 ILS-cat-I (ID IZER on 108.30 MHz), CRS 360\u00b0 mag, "), std::string::npos) << text;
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

// The label under the root whose text holds the fragment, on the GUI thread.
const lv_obj_t* labelWith(const std::string& fragment, const lv_obj_t* root = lv_scr_act()) {
    std::function<const lv_obj_t*(const lv_obj_t*)> find = [&](const lv_obj_t* object) -> const lv_obj_t* {
        lv_obj_type_t type;
        lv_obj_get_type(object, &type);
        if (std::string(type.type[0]) == "lv_label" && std::string(lv_label_get_text(object)).find(fragment) != std::string::npos) {
            return object;
        }
        for (auto* child = lv_obj_get_child(object, nullptr); child; child = lv_obj_get_child(object, child)) {
            if (const lv_obj_t* found = find(child)) {
                return found;
            }
        }
        return nullptr;
    };
    const lv_obj_t* label = find(root);
    if (!label) {
        throw std::runtime_error("No label shows " + fragment);
    }
    return label;
}

bool liesWithin(const test::Area& inner, const test::Area& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Names in apt.dat are free text of any length; the search must neither widen its page nor push its window, buttons
// and keyboard off the screen for one.
TEST_F(AirportAppTest, ALongAirportNameKeepsTheSearchOnTheScreen) {
    const auto nameOf = [](std::string name, size_t length) {
        while (name.size() < length) {
            name += " Regional";
        }
        name.resize(length);
        return name;
    };
    const struct {
        const char* keyword;
        std::string option;
    } cases[] = {
        {"hafen", "XH00 - " + nameOf("Langhafen", 120)},
        {"xriv", "XA00 - " + nameOf("Xriv Grand", 100 * 1024)},
    };
    xplane.write("Custom Scenery/scenery_packs.ini", "I\n1000 Version\nSCENERY\n\nSCENERY_PACK Custom Scenery/Long/\n");
    std::string airports = "I\n1100 Long names\n";
    for (const auto& c : cases) {
        airports += "\n1 5 0 0 " + c.option.substr(0, 4) + " " + c.option.substr(7) +
                    "\n102 H1 51.7 4.3 0.00 15.00 15.00 2 0 0 0.25 0\n";
    }
    xplane.write("Custom Scenery/Long/Earth nav data/apt.dat", airports + "99\n");
    startAirports();
    const auto screen = [] { return test::screenAreaOf(lv_scr_act()); };
    // Where the close buttons of the window and the keyboard and the keyboard's OK key are visible.
    const auto placesOf = [&](const std::string& text) {
        std::vector<std::tuple<int, int, int, int>> places;
        for (const test::Area& area : gui->findAll(text)) {
            places.emplace_back(area.x, area.y, area.width, area.height);
        }
        return places;
    };
    const auto closes = placesOf(LV_SYMBOL_CLOSE);
    const auto oks = placesOf(LV_SYMBOL_OK);
    ASSERT_EQ(closes.size(), 2u);
    ASSERT_EQ(oks.size(), 1u);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        search(c.keyword);
        gui->settle();
        EXPECT_TRUE(gui->run([&] { return liesWithin(test::screenAreaOf(labelWith("Next")), screen()); }));
        EXPECT_EQ(placesOf(LV_SYMBOL_CLOSE), closes);
        EXPECT_EQ(placesOf(LV_SYMBOL_OK), oks);
        gui->type("q");
        EXPECT_TRUE(gui->shows(c.keyword + std::string("q")));
        EXPECT_TRUE(gui->driver().wantsKeyInput());

        // The open list and the closed one show the long option cut with dots, within the screen.
        gui->click(gui->run([] { return test::screenAreaOf(labelWith(" - ")); }).center());
        const auto cutOnScreen = [&](const lv_obj_t* root) {
            const lv_obj_t* label = labelWith(c.option, root);
            const std::string shown = lv_label_get_shown_text(label);
            const std::string kept = shown.substr(0, shown.size() - std::min<size_t>(shown.size(), 3));
            return liesWithin(test::screenAreaOf(label), screen()) && shown == kept + "..." &&
                   c.option.rfind(kept, 0) == 0;
        };
        EXPECT_TRUE(gui->run([&] { return cutOnScreen(lv_layer_top()); }));
        gui->click(gui->run([&] { return test::screenAreaOf(labelWith(c.option, lv_layer_top())); }).center());
        EXPECT_TRUE(gui->run([&] { return cutOnScreen(lv_scr_act()); }));
        gui->snapshot(std::string("airport-long-name-") + c.keyword);
        gui->click("Next");
        EXPECT_TRUE(waitForAirport(c.option.substr(7)));
    }
}

TEST_F(AirportAppTest, TheWheelOverTheInformationScrollsIt) {
    startAirports();
    search("xinf");
    ASSERT_TRUE(waitForAirport("Infoport"));
    // Where the whole text lies, and the part of it in view.
    const auto whole = [&] { return gui->run([] { return test::screenAreaOf(labelWith(" ft AMSL\n")); }); };
    const auto inView = [&] { return gui->find(INFOPORT); };
    const test::Area start = whole();
    const test::Point over = inView().center();
    ASSERT_GT(start.height, inView().height) << "the text fits its window";

    gui->wheel(-1, over);
    const int scrolled = whole().y;
    EXPECT_LT(scrolled, start.y);
    // Neither over the header nor through the host's wheel command, which has no pointer.
    gui->wheel(-1, {5, 5});
    env->invoke("Orvix/wheel_down");
    gui->settle();
    EXPECT_EQ(whole().y, scrolled);

    // Down to the end of the text, and back to its top.
    int steps = 1;
    for (int last = scrolled; steps < 20; ++steps) {
        gui->wheel(-1, over);
        if (whole().y == last) {
            break;
        }
        last = whole().y;
    }
    const test::Area end = whole();
    EXPECT_EQ(inView().y + inView().height, end.y + end.height) << "the last line is in view";
    gui->snapshot("airport-information-scrolled");
    for (int step = 0; step <= steps; ++step) {
        gui->wheel(1, over);
    }
    EXPECT_EQ(whole().y, start.y);
    EXPECT_EQ(airportText(), INFOPORT);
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
    using Entries = std::vector<std::tuple<int, std::string, std::string>>;

    std::string chartList(const Entries& charts) {
        std::string entries;
        for (const auto& [type, name, path] : charts) {
            entries += std::string(entries.empty() ? "" : ", ") +
                       platform::formatString(R"({"type_code": %d, "identifier": "%s", "url": "%s"})", type,
                                              name.c_str(), server.url(path).c_str());
        }
        return R"({"charts": [{"charts": [)" + entries + "]}]}";
    }

    void listCharts(const Entries& charts) {
        server.on("POST", "/api/charts/grouped/XINF", test::HttpReply::ok(chartList(charts)));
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

    bool requested(const std::string& path) {
        const auto requests = server.requests();
        return std::any_of(requests.begin(), requests.end(), [&](const auto& request) { return request.path == path; });
    }

    // With XINF's chart list under way, asks for XWRP's, which waits behind it, and closes XINF's tab.
    void closeXinfWhileXwrpsListWaits() {
        search("xwrp");
        ASSERT_TRUE(waitForAirport("Wrapton"));
        gui->click(Symbol::LIST);
        ASSERT_TRUE(gui->waitForText("Loading..."));
        gui->click("XINF");
        gui->click(Symbol::CLOSE);
    }

    // Ready once the chart service's worker has run every job submitted before, completions included.
    std::future<void> afterQueuedJobs() {
        auto done = std::make_shared<std::promise<void>>();
        auto call = std::make_shared<apis::APICall<bool>>([] { return true; });
        call->setCompletion([done](std::future<bool>) { done->set_value(); });
        tablet->getChartService()->submitCall(call);
        return done->get_future();
    }

    test::TestServer server;
};

// Clicks the button that shows this text or symbol at once, on the GUI thread, so that the job its
// handler posts queues behind those already waiting, as when a tap and a posted job meet in one pass.
void clickInPass(const std::string& text) {
    std::function<lv_obj_t*(lv_obj_t*)> find = [&](lv_obj_t* object) -> lv_obj_t* {
        if (lv_obj_get_hidden(object)) {
            return nullptr;
        }
        lv_obj_type_t type;
        lv_obj_get_type(object, &type);
        const std::string kind = type.type[0];
        const char* own = kind == "lv_label" ? lv_label_get_text(object)
                          : kind == "lv_img" ? lv_img_get_symbol(object)
                                             : nullptr;
        if (own && text == own) {
            return lv_obj_get_parent(object);
        }
        for (auto* child = lv_obj_get_child(object, nullptr); child; child = lv_obj_get_child(object, child)) {
            if (lv_obj_t* found = find(child)) {
                return found;
            }
        }
        return nullptr;
    };
    lv_obj_t* button = find(lv_scr_act());
    if (!button) {
        throw std::runtime_error("No button shows " + text);
    }
    lv_event_send(button, LV_EVENT_CLICKED, nullptr);
}

void clickInPass(orvix::Widget::Symbol symbol) {
    clickInPass(orvix::Widget::symbolToLVSymbol(symbol));
}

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

TEST_F(AirportChartsTest, AChartListThatFailsShowsWhyAndIsAskedForAgain) {
    const struct {
        test::HttpReply reply;
        const char* error;
    } cases[] = {
        {test::HttpReply::withStatus(404, "Not found"), "Error: HTTP status 404"},
        {test::HttpReply::withStatus(500), "Error: HTTP status 500"},
    };
    installIcons();
    startAirports();
    search("xinf");
    ASSERT_TRUE(waitForAirport("Infoport"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        server.on("POST", "/api/charts/grouped/XINF", c.reply);
        gui->click(Symbol::LIST);
        EXPECT_TRUE(gui->waitForText(c.error));
        EXPECT_FALSE(gui->shows("Airport ("));
        EXPECT_FALSE(gui->shows("Loading..."));
    }
    gui->snapshot("airport-chart-list-failed");

    // The next press asks again, and charts that come show without an error.
    listCharts({{2, "Aerodrome", "/a.pdf"}});
    gui->click(Symbol::LIST);
    ASSERT_TRUE(gui->waitForText("Airport (1)"));
    EXPECT_FALSE(gui->shows("Error:"));
    EXPECT_EQ(chartListRequests(), 3u);
}

TEST_F(AirportChartsTest, ChartFoxWithoutItsAddressSaysItIsNotConfigured) {
    online.chartFoxUrl.clear();
    showCharts();
    EXPECT_TRUE(gui->waitForText("Error: ChartFox is not configured."));
    EXPECT_FALSE(gui->shows("Airport ("));
    EXPECT_FALSE(gui->shows("Loading..."));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(AirportChartsTest, TheWheelScrollsAShownChartListOnly) {
    Entries many;
    for (int i = 1; i <= 12; ++i) {
        many.emplace_back(8, platform::formatString("ILS %02d", i), "/ils.pdf");
    }
    listCharts(many);
    showCharts();
    gui->click("Approach (12)");
    ASSERT_TRUE(gui->waitForText("CF-5-1: ILS 01"));
    EXPECT_FALSE(gui->shows("CF-5-12: ILS 12"));

    // Each step down brings at most one more row into sight (a row cut by the bottom counts as in
    // sight), until the last.
    const auto lastShown = [&] {
        int last = 0;
        for (int i = 1; i <= 12; ++i) {
            last = gui->shows(platform::formatString("CF-5-%d: ILS %02d", i, i)) ? i : last;
        }
        return last;
    };
    const int firstScreen = lastShown();
    ASSERT_GT(firstScreen, 2);
    int steps = 0;
    for (int shown = firstScreen; shown < 12 && steps <= 12; ++steps) {
        gui->wheel(-1, {400, 300});
        const int now = lastShown();
        EXPECT_TRUE(now == shown || now == shown + 1) << shown << " then " << now;
        shown = now;
    }
    EXPECT_EQ(lastShown(), 12);
    EXPECT_GE(steps, 12 - firstScreen);
    EXPECT_FALSE(gui->shows("Back"));
    for (int step = 0; step < steps; ++step) {
        gui->wheel(1, {400, 300});
    }
    EXPECT_TRUE(gui->shows("Back"));
    EXPECT_EQ(lastShown(), firstScreen);

    // Over the information the wheel no longer scrolls a list; the text stays.
    gui->click(Symbol::LIST);
    ASSERT_TRUE(waitForAirport("Infoport"));
    gui->wheel(-1, {400, 300});
    EXPECT_EQ(airportText(), INFOPORT);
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
    gui->click(Symbol::MINUS);
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(60, 20));
    gui->wheel(1, {400, 300});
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
    const auto atNight = [&] { return test::boundsOf(gui->frame(), NIGHT_PAPER).width > 0; };
    EXPECT_TRUE(test::eventually(atNight));
    gui->click(Symbol::IMAGE);
    EXPECT_TRUE(test::eventually([&] { return !atNight(); }));
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(85, 28));
    gui->click(Symbol::RIGHT);
    EXPECT_THAT(test::waitForBox(*gui, test::GREEN), test::HasSize(85, 28));
    gui->click(Symbol::LEFT);
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(85, 28));
    EXPECT_EQ(test::boundsOf(gui->frame(), test::GREEN).width, 0);

    // The first tab kept its night; the flag, now day, turns to night for it again, so that only
    // a second press brings its day back.
    gui->click("XINF CF-5-1");
    EXPECT_TRUE(test::eventually(atNight));
    gui->click(Symbol::IMAGE);
    gui->click(Symbol::IMAGE);
    EXPECT_TRUE(test::eventually([&] { return !atNight(); }));
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(28, 85));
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
    EXPECT_TRUE(gui->waitForText("Error: Cannot open document: "));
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

TEST_F(AirportChartsTest, AChartListForAClosedAirportTabIsDroppedQuietly) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.on("POST", "/api/charts/grouped/XINF",
              [released, list = chartList({{2, "Aerodrome", "/a.pdf"}})](const test::HttpRequest&) {
                  released.wait_for(test::PATIENCE);
                  return test::HttpReply::ok(list);
              });
    showCharts();
    ASSERT_TRUE(gui->waitForText("Loading..."));
    ASSERT_TRUE(test::eventually([&] { return chartListRequests() == 1; }));
    gui->click(Symbol::CLOSE);
    ASSERT_TRUE(gui->waitForText(PROMPT));
    release.set_value();

    EXPECT_TRUE(test::eventually(
        [&] { return log.count("i: Ignoring exception since the page was closed: Unknown page") == 1; }));
    gui->settle();
    EXPECT_FALSE(gui->shows("Airport (1)"));
}

// Slow, but faster than any stall limit: only a cancel frees the chart service from it.
test::HttpReply endlessTrickle() {
    return test::HttpReply::trickle(std::string(1 << 20, '%'), 200);
}

TEST_F(AirportChartsTest, ClosingAChartTabCancelsItsDownloadAndTheNextRequestGoesAhead) {
    listCharts({{2, "Aerodrome", "/slow.pdf"}});
    server.on("GET", "/slow.pdf", endlessTrickle());
    showCharts();
    gui->click("Airport (1)");
    gui->click("CF-2-1: Aerodrome");
    ASSERT_TRUE(test::eventually([&] { return requested("/slow.pdf"); }));
    gui->click(Symbol::CLOSE);

    // The airport's list, asked for again, comes while the chart would still be arriving.
    gui->click(Symbol::LIST);
    ASSERT_TRUE(waitForAirport("Infoport"));
    gui->click(Symbol::LIST);
    EXPECT_TRUE(gui->waitForText("CF-2-1: Aerodrome"));
    EXPECT_EQ(chartListRequests(), 2u);
    EXPECT_EQ(log.count("v: HTTP request: Cancelled"), 1);
    EXPECT_TRUE(test::eventually(
        [&] { return log.count("i: Ignoring exception since the page was closed: Unknown page") == 1; }));
}

TEST_F(AirportChartsTest, ClosingAnAirportTabCancelsItsChartListAndTheNextGoesAhead) {
    server.on("POST", "/api/charts/grouped/XINF", endlessTrickle());
    server.on("POST", "/api/charts/grouped/XWRP", test::HttpReply::ok(chartList({{2, "Aerodrome", "/a.pdf"}})));
    showCharts();
    ASSERT_TRUE(test::eventually([&] { return chartListRequests() == 1; }));
    ASSERT_NO_FATAL_FAILURE(closeXinfWhileXwrpsListWaits());

    EXPECT_TRUE(gui->waitForText("Airport (1)"));
    EXPECT_FALSE(gui->shows("XINF"));
    EXPECT_TRUE(test::eventually(
        [&] { return log.count("i: Ignoring exception since the page was closed: Unknown page") == 1; }));
}

// A tab's close reaches its own job, whether it runs or waits, and no other tab's.
TEST_F(AirportChartsTest, ClosingATabCancelsOnlyTheJobItStarted) {
    listCharts({{2, "Aerodrome", "/apt.pdf"}, {2, "Tower", "/twr.pdf"}, {2, "Parking", "/park.pdf"}});
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.on("GET", "/apt.pdf", [released](const test::HttpRequest&) {
        released.wait_for(test::PATIENCE);
        return test::HttpReply::ok(test::documentWithPages({test::RED}));
    });
    servePdf("/twr.pdf", {test::GREEN});
    servePdf("/park.pdf", {test::BLUE});
    showCharts();
    gui->click("Airport (3)");
    gui->click("CF-2-1: Aerodrome");
    ASSERT_TRUE(test::eventually([&] { return requested("/apt.pdf"); }));
    for (const char* row : {"CF-2-2: Tower", "CF-2-3: Parking"}) {
        gui->click("XINF");
        gui->click(row);
    }
    gui->click("XINF CF-2-2");
    gui->click(Symbol::CLOSE);
    release.set_value();

    EXPECT_THAT(test::waitForBox(*gui, test::BLUE), test::HasSize(85, 28));
    gui->click("XINF CF-2-1");
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(85, 28));
    EXPECT_FALSE(requested("/twr.pdf"));
    EXPECT_FALSE(gui->shows("XINF CF-2-2"));
    EXPECT_EQ(log.count("Cancelled"), 0);
}

// A row's job runs in a later pass than its tap: the list may have changed in between.
TEST_F(AirportChartsTest, AChartRowOpensItsOwnChartWhateverChangedBeforeItsJob) {
    const Entries first = {{2, "Aerodrome", "/apt.pdf"}, {8, "ILS 09", "/ils.pdf"}};
    // The same row texts at the same places, for other charts.
    const Entries second = {{2, "Tower", "/twr.pdf"}, {8, "RNP 27", "/rnp.pdf"}};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto lists = std::make_shared<std::atomic<int>>(0);
    server.on(
        "POST", "/api/charts/grouped/XINF",
        [released, lists, firstList = chartList(first), secondList = chartList(second)](const test::HttpRequest&) {
            if ((*lists)++ == 0) {
                return test::HttpReply::ok(firstList);
            }
            released.wait_for(test::PATIENCE);
            return test::HttpReply::ok(secondList);
        });
    servePdf("/ils.pdf", {test::RED});
    servePdf("/rnp.pdf", {test::GREEN});
    installIcons();
    startAirports();
    search("xinf");
    ASSERT_TRUE(waitForAirport("Infoport"));

    // Two presses while the first list loads: two requests, the second one held by the server.
    gui->run([] {
        clickInPass(Symbol::LIST);
        clickInPass(Symbol::LIST);
    });
    gui->click("Approach (1)");
    ASSERT_TRUE(gui->waitForText("CF-5-2: ILS 09"));

    // The second list is posted first, then the tap on the first list's row.
    std::future<void> secondListPosted = afterQueuedJobs();
    gui->run([&] {
        release.set_value();
        EXPECT_EQ(secondListPosted.wait_for(test::PATIENCE), std::future_status::ready);
        clickInPass("CF-5-2: ILS 09");
    });
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(85, 28));
    EXPECT_TRUE(gui->shows("XINF CF-5-2"));
    gui->click("XINF");
    ASSERT_TRUE(gui->waitForText("CF-5-2: RNP 27"));
    EXPECT_FALSE(gui->shows("ILS 09"));

    // Back to the information, which empties the tab's list, before the tap's job.
    gui->run([] {
        clickInPass(Symbol::LIST);
        clickInPass("CF-5-2: RNP 27");
    });
    EXPECT_THAT(test::waitForBox(*gui, test::GREEN), test::HasSize(85, 28));
    EXPECT_EQ(gui->findAll("XINF CF-5-2").size(), 2u);
    EXPECT_TRUE(requested("/ils.pdf"));
    EXPECT_TRUE(requested("/rnp.pdf"));
    EXPECT_FALSE(requested("/apt.pdf"));
    EXPECT_FALSE(requested("/twr.pdf"));
    gui->click("XINF");
    EXPECT_TRUE(waitForAirport("Infoport"));
}

// Navigraph charts beside ChartFox's, for an account linked at an earlier run: the Providers app
// links it at start-up, before the first chart list is asked for.
class AirportNavigraphTest : public AirportChartsTest {
protected:
    static constexpr uint32_t DAY_PAPER = 0xFF88AACC;
    static constexpr uint32_t NIGHT_PAPER = 0xFF223344;
    // The fill of the aircraft symbol.
    static constexpr uint32_t AIRCRAFT = 0xFFFFD21F;

    AirportNavigraphTest() {
        online = charts.addTo(provider.onlineConfig());
        online.chartFoxUrl = server.url("/api");
        online.chartFoxToken = "dummy-token";
        charts.setBearerCheck([this](const std::string& token) { return provider.isValidAccessToken(token); });
        charts.setAirports(R"([{"icao_airport_identifier":"XINF"}])", 1700000000);
    }

    void storeLogin() {
        navigraph::NavigraphAPI earlier(dir.path() + "Navigraph/", online);
        const test::FakeBrowser::Answer answer = test::FakeBrowser(online).login(earlier.startAuthentication([] {}));
        ASSERT_EQ(answer.status, 200) << answer.body;
    }

    // An approach chart of 200 x 150 pixels. The geo-reference puts longitude 9 and latitude 52 at a
    // quarter of its width and three quarters of its height, longitude 10 and latitude 53 at three
    // quarters of its width and a quarter of its height: the aircraft, at 10 E 53 N, on the latter.
    nlohmann::json approachChart(const std::string& index, const std::string& name, bool geoReferenced) {
        nlohmann::json entry = {{"file_day", index + "_D.png"},      {"file_night", index + "_N.png"},
                                {"icao_airport_identifier", "XINF"}, {"type", {{"section", "APP"}}},
                                {"procedure_identifier", name},      {"index_number", index}};
        if (geoReferenced) {
            entry["bbox_local"] = {0, 3000, 4000, 0};
            entry["planview"] = {{"bbox_geo", {9.0, 52.0, 10.0, 53.0}}, {"bbox_local", {1000, 2250, 3000, 750}}};
        }
        for (const auto& [file, color] : {std::pair{index + "_D.png", DAY_PAPER}, {index + "_N.png", NIGHT_PAPER}}) {
            const std::vector<uint32_t> pixels(200 * 150, color);
            test::writePng(dir.path() + file, pixels.data(), 200, 150);
            charts.addImage("XINF", file, test::readFile(dir.path() + file));
        }
        return entry;
    }

    test::FakeOpenIDProvider provider;
    test::FakeChartsAPI charts;
};

TEST_F(AirportNavigraphTest, TheAircraftIsDrawnOnGeoReferencedChartsOnly) {
    charts.addChartList(
        "XINF",
        nlohmann::json({{"charts", {approachChart("11-1", "ILS 09", true), approachChart("11-2", "RNP 27", false)}}})
            .dump());
    listCharts({{9, "VOR 27", "/vor.pdf"}});
    servePdf("/vor.pdf");
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    showCharts();
    gui->click("Approach (3)");
    ASSERT_TRUE(gui->waitForText("11-1: ILS 09"));
    EXPECT_THAT(textsFrom("Back"), ElementsAre("Back", "11-1: ILS 09", "11-2: RNP 27", "CF-5-1: VOR 27"));

    // Where the aircraft should be, and where its symbol is, in screen pixels.
    const auto expectAircraftAt = [&](double across, double down, uint32_t paper = DAY_PAPER) {
        const test::Frame frame = gui->frame();
        const test::Area chart = test::boundsOf(frame, paper);
        const test::Point symbol = test::boundsOf(frame, AIRCRAFT, 40).center();
        EXPECT_NEAR(symbol.x, chart.x + across * chart.width, 3);
        EXPECT_NEAR(symbol.y, chart.y + down * chart.height, 3);
    };
    const auto showsAircraft = [&] { return test::boundsOf(gui->frame(), AIRCRAFT, 40).width > 0; };

    gui->click("11-1: ILS 09");
    EXPECT_THAT(test::waitForBox(*gui, DAY_PAPER), test::HasSize(200, 150));
    ASSERT_TRUE(showsAircraft());
    expectAircraftAt(0.75, 0.25);
    gui->snapshot("airport-chart-aircraft");

    // The symbol turns with the chart; the switch hides and shows it at once.
    gui->click(Symbol::LOOP);
    EXPECT_THAT(test::waitForBox(*gui, DAY_PAPER), test::HasSize(150, 200));
    expectAircraftAt(0.75, 0.75);
    gui->click(Symbol::GPS);
    EXPECT_TRUE(test::eventually([&] { return !showsAircraft(); }));
    EXPECT_GT(test::boundsOf(gui->frame(), DAY_PAPER).width, 0);
    gui->click(Symbol::GPS);
    EXPECT_TRUE(test::eventually(showsAircraft));
    expectAircraftAt(0.75, 0.75);

    // The night picture keeps the geo-reference.
    gui->click(Symbol::IMAGE);
    EXPECT_THAT(test::waitForBox(*gui, NIGHT_PAPER), test::HasSize(150, 200));
    expectAircraftAt(0.75, 0.75, NIGHT_PAPER);
    gui->click(Symbol::IMAGE);
    EXPECT_THAT(test::waitForBox(*gui, DAY_PAPER), test::HasSize(150, 200));

    // Neither a chart without geo-reference nor a ChartFox chart knows where the aircraft is.
    gui->click("XINF");
    gui->click("11-2: RNP 27");
    ASSERT_TRUE(gui->waitForText("XINF 11-2"));
    ASSERT_TRUE(test::eventually([&] { return test::boundsOf(gui->frame(), DAY_PAPER).width > 0; }));
    EXPECT_FALSE(showsAircraft());
    gui->click("XINF");
    gui->click("CF-5-1: VOR 27");
    EXPECT_THAT(test::waitForBox(*gui, test::RED), test::HasSize(85, 28));
    EXPECT_FALSE(showsAircraft());
}

TEST_F(AirportNavigraphTest, AChartListThatFailsIsShownInTheAirportTab) {
    charts.addChartList("XINF", nlohmann::json({{"charts", {approachChart("11-1", "ILS 09", true)}}}).dump());
    // ChartFox has none, so that the lapsed login is the one failure.
    server.on("POST", "/api/charts/grouped/XINF", test::HttpReply::ok(R"({"charts": []})"));
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    installIcons();
    startAirports();
    // Once the start-up login has gone through, the account's tokens lapse.
    ASSERT_TRUE(test::eventually([&] {
        const auto seen = charts.authorizations();
        return std::any_of(seen.begin(), seen.end(), [](const auto& s) { return s.path == "/1/signed_cookies"; });
    }));
    provider.expireAccessTokens();
    provider.revokeRefreshTokens();
    search("xinf");
    ASSERT_TRUE(waitForAirport("Infoport"));
    gui->click(Symbol::LIST);
    EXPECT_TRUE(gui->waitForText("Error: Login required"));
    gui->snapshot("airport-chart-list-error");
    EXPECT_FALSE(gui->shows("Loading..."));
    EXPECT_FALSE(gui->shows("Approach ("));
}

// The charts of the service that answered, and the failure of the other above them.
TEST_F(AirportNavigraphTest, ChartsOfOneServiceShowWithTheFailureOfTheOther) {
    charts.addChartList(
        "XINF",
        nlohmann::json({{"charts", {approachChart("11-1", "ILS 09", true), approachChart("11-2", "RNP 27", false)}}})
            .dump());
    server.on("POST", "/api/charts/grouped/XINF", test::HttpReply::withStatus(404, "Not found"));
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    showCharts();
    ASSERT_TRUE(gui->waitForText("Approach (2)"));
    EXPECT_TRUE(gui->shows("Error: ChartFox: HTTP status 404"));
    EXPECT_THAT(textsFrom("Airport (0)"),
                ElementsAre("Airport (0)", "Arrival (0)", "Departure (0)", "Approach (2)", "Reference (0)"));
    gui->snapshot("airport-chart-list-partial");

    // The error stays above every category, and the list below it works as ever.
    gui->click("Approach (2)");
    ASSERT_TRUE(gui->waitForText("11-2: RNP 27"));
    EXPECT_THAT(textsFrom("Back"), ElementsAre("Back", "11-1: ILS 09", "11-2: RNP 27"));
    EXPECT_TRUE(gui->shows("Error: ChartFox: HTTP status 404"));
    gui->click("11-1: ILS 09");
    EXPECT_THAT(test::waitForBox(*gui, DAY_PAPER), test::HasSize(200, 150));

    // Back to the information, which has no error line.
    gui->click("XINF");
    gui->click(Symbol::LIST);
    ASSERT_TRUE(waitForAirport("Infoport"));
    EXPECT_FALSE(gui->shows("Error:"));
}

// The chart list's signed address comes from the charts service, asked with the account's token.
TEST_F(AirportNavigraphTest, ClosingAnAirportTabCancelsItsNavigraphChartListAndTheNextGoesAhead) {
    charts.setAirports(R"([{"icao_airport_identifier":"XINF"},{"icao_airport_identifier":"XWRP"}])", 1700000000);
    const std::string slowAddress = "/1/airports/XINF/signedurls/charts.json";
    charts.apiServer().on("GET", slowAddress, endlessTrickle());
    const nlohmann::json wrapton = {{"file_day", "10-1_D.png"},        {"file_night", "10-1_N.png"},
                                    {"icao_airport_identifier", "XWRP"}, {"type", {{"section", "APP"}}},
                                    {"procedure_identifier", "ILS 01"},  {"index_number", "10-1"}};
    charts.addChartList("XWRP", nlohmann::json({{"charts", {wrapton}}}).dump());
    server.on("POST", "/api/charts/grouped/XWRP", test::HttpReply::ok(R"({"charts": []})"));
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    showCharts();
    ASSERT_TRUE(test::eventually([&] {
        const auto seen = charts.authorizations();
        return std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return s.path == slowAddress; });
    }));
    ASSERT_NO_FATAL_FAILURE(closeXinfWhileXwrpsListWaits());

    EXPECT_TRUE(gui->waitForText("Approach (1)"));
    EXPECT_FALSE(gui->shows("XINF"));
    // ChartFox's turn in the cancelled job came after the cancel: nothing was sent.
    EXPECT_FALSE(requested("/api/charts/grouped/XINF"));
    EXPECT_EQ(log.count("v: HTTP request: Cancelled"), 1);
    EXPECT_TRUE(test::eventually(
        [&] { return log.count("i: Ignoring exception since the page was closed: Unknown page") == 1; }));
}

TEST_F(AirportNavigraphTest, ChartFoxWithoutItsAddressIsNamedAboveNavigraphsCharts) {
    charts.addChartList("XINF", nlohmann::json({{"charts", {approachChart("11-1", "ILS 09", true)}}}).dump());
    online.chartFoxUrl.clear();
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    showCharts();
    ASSERT_TRUE(gui->waitForText("Approach (1)"));
    EXPECT_TRUE(gui->shows("Error: ChartFox is not configured."));
    EXPECT_THAT(textsFrom("Airport (0)"),
                ElementsAre("Airport (0)", "Arrival (0)", "Departure (0)", "Approach (1)", "Reference (0)"));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(AirportNavigraphTest, ALinkedAccountWithoutTheChartsAddressSaysNavigraphChartsAreNotConfigured) {
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    online.navigraphChartsUrl.clear();
    listCharts({{9, "VOR 27", "/vor.pdf"}});
    showCharts();
    // Above the charts of ChartFox, which still come.
    ASSERT_TRUE(gui->waitForText("Approach (1)"));
    EXPECT_TRUE(gui->shows("Error: Navigraph charts are not configured."));
    gui->snapshot("airport-chart-list-navigraph-unconfigured");
    EXPECT_THAT(textsFrom("Airport (0)"),
                ElementsAre("Airport (0)", "Arrival (0)", "Departure (0)", "Approach (1)", "Reference (0)"));
    EXPECT_TRUE(charts.authorizations().empty());
}

} // namespace
