#include "orvix/support/TabletTest.h"

#include <filesystem>
#include <fstream>

using testing::Contains;
using testing::ElementsAre;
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

} // namespace
