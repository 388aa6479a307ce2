/*
 * Checks how a chart is built from one JSON list entry, how it gets its calibration, and how it
 * hands out tile sources. Every test starts from the valid entry() and changes only what it
 * examines, so a failure points at that change. The constructor reads and checks the fields,
 * attachImages supplies the day and night pictures, and only then can createTileSource succeed.
 * Pixel positions and pixel colours are read back from the sources, while captured log lines show
 * whether a geo-reference was attached, rejected or just absent.
 */
#include "chartservices/navigraph/NavigraphChart.h"

#include "maps/sources/ImageSource.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using navigraph::NavigraphChart;
using nlohmann::json;
using testing::DoubleNear;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// A plan view from 11.0 E 48.0 N (10 % from the left, 90 % down) to 12.0 E 48.5 N (90 %, 10 %).
json entry() {
    // Local y grows downwards, so the south-west corner comes first with the larger y: 100/1000
    // gives 10 % across and 1800/2000 gives 90 % down. The expected pixels in the calibration test
    // depend on these numbers.
    return json::parse(R"({
        "file_day": "EDDM_10-9_D.png", "file_night": "EDDM_10-9_N.png",
        "icao_airport_identifier": "EDDM", "type": {"section": "APT", "code": "AD"},
        "procedure_identifier": "10-9 Airport", "index_number": "10-9",
        "bbox_local": [0, 2000, 1000, 0],
        "planview": {"bbox_geo": [11.0, 48.0, 12.0, 48.5], "bbox_local": [100, 1800, 900, 200]}
    })");
}

// One flat colour per picture, so reading a single pixel is enough to tell the day image from the
// night image.
std::shared_ptr<img::Image> picture(int width, int height, uint32_t color) {
    return std::make_shared<img::Image>(width, height, color);
}

// Where the source puts a position, in pixels of its full picture.
std::pair<double, double> pixelOf(const img::TileSource& source, double longitude, double latitude) {
    // At zoom 0 the result is in tiles of 256 pixels, hence the scaling below.
    const auto [x, y] = source.worldToXY(longitude, latitude, 0);
    return {x * 256, y * 256};
}

TEST(NavigraphChart, ReadsTheListFieldsOfAnEntry) {
    NavigraphChart chart(entry());
    EXPECT_EQ(chart.getICAO(), "EDDM");
    EXPECT_EQ(chart.getIndex(), "10-9");
    EXPECT_EQ(chart.getName(), "10-9 Airport");
    EXPECT_EQ(chart.getCategory(), apis::ChartCategory::APT);
    EXPECT_EQ(chart.getFileDay(), "EDDM_10-9_D.png");
    EXPECT_EQ(chart.getFileNight(), "EDDM_10-9_N.png");
    EXPECT_TRUE(chart.isGeoReferenced());
    EXPECT_FALSE(chart.isLoaded());
    // Creating a source before attachImages throws; it does not return a null source.
    EXPECT_THAT([&] { chart.createTileSource(false); }, ThrowsMessage<std::runtime_error>(StrEq("Chart not loaded")));
}

TEST(NavigraphChart, MapsTheSectionToItsCategory) {
    // The match is case-sensitive, and unknown or empty sections fall back to REF instead of
    // failing, so "app" is not APP.
    const std::pair<const char*, apis::ChartCategory> cases[] = {
        {"APT", apis::ChartCategory::APT}, {"REF", apis::ChartCategory::REF}, {"ARR", apis::ChartCategory::ARR},
        {"DEP", apis::ChartCategory::DEP}, {"APP", apis::ChartCategory::APP}, {"app", apis::ChartCategory::REF},
        {"ENR", apis::ChartCategory::REF}, {"", apis::ChartCategory::REF},
    };
    for (const auto& [section, category] : cases) {
        json e = entry();
        e["type"]["section"] = section;
        EXPECT_EQ(NavigraphChart(e).getCategory(), category) << section;
    }
}

TEST(NavigraphChart, RefusesEntriesWithoutTheListFields) {
    for (const char* member : {"file_day", "file_night", "icao_airport_identifier", "type", "procedure_identifier",
                               "index_number"}) {
        json missing = entry();
        missing.erase(member);
        EXPECT_THROW(NavigraphChart{missing}, json::out_of_range) << member;
        json mistyped = entry();
        mistyped[member] = 17;
        // The base exception type is expected because 17 fails as a wrong type, not as a missing
        // key; for "type" it fails when the section is looked up inside a number.
        EXPECT_THROW(NavigraphChart{mistyped}, json::exception) << member;
    }
    json noSection = entry();
    noSection["type"].erase("section");
    EXPECT_THROW(NavigraphChart{noSection}, json::out_of_range);
}

TEST(NavigraphChart, RefusesFileNamesAndCodesThatWouldChangeTheRequestPath) {
    for (const char* file : {"", "../../1/signed_cookies", "a/b.png", "a\\b.png", "a.png?x=1", "a.png#x", "..",
                             "a\r\nb.png"}) {
        for (const char* member : {"file_day", "file_night"}) {
            json e = entry();
            e[member] = file;
            EXPECT_THAT([&] { NavigraphChart{e}; }, ThrowsMessage<std::runtime_error>(StrEq("Invalid chart file name")))
                << member << " " << file;
        }
    }
    // Too short, too long (nine characters), empty, or holding a slash or space. JSON exceptions
    // do not derive from std::runtime_error, so a mere parsing error would not pass here.
    for (const char* code : {"E", "EDDM/../x", "ED DM", "EDDMEDDMX", ""}) {
        json e = entry();
        e["icao_airport_identifier"] = code;
        EXPECT_THROW(NavigraphChart{e}, std::runtime_error) << code;
    }
    // An extra dot inside the name is fine; only names such as ".." are refused.
    json e = entry();
    e["file_day"] = "EDDM_10-9_D.v2.png";
    EXPECT_NO_THROW(NavigraphChart{e});
}

TEST(NavigraphChart, WithoutACompleteGeoReferenceIsAChartWithoutCalibration) {
    test::LogCapture log;
    std::vector<json> entries(5, entry());
    entries[0].erase("planview");
    entries[1]["bbox_local"] = {0, 2000};
    // A number written as text is not converted, so the corner counts as missing.
    entries[2]["planview"]["bbox_geo"][3] = "48.5";
    entries[3]["bbox_local"][2] = 0; // no width: fractions that are not finite
    entries[4]["planview"].erase("bbox_local");
    for (const json& e : entries) {
        NavigraphChart chart(e);
        EXPECT_FALSE(chart.isGeoReferenced()) << e.dump();
        chart.attachImages(picture(400, 600, 0xFFFFFFFF), picture(200, 300, 0xFF000000));
        EXPECT_FALSE(chart.createTileSource(false)->supportsWorldCoords());
    }
    // An incomplete reference is silent, unlike two identical corners, which are logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST(NavigraphChart, CalibratesDayAndNightSourcesWithTheirOwnImageSizes) {
    test::LogCapture log;
    NavigraphChart chart(entry());
    chart.attachImages(picture(400, 600, 0xFFFFFFFF), picture(200, 300, 0xFF000000));
    ASSERT_TRUE(chart.isLoaded());

    const auto day = chart.createTileSource(false);
    const auto night = chart.createTileSource(true);
    ASSERT_TRUE(day->supportsWorldCoords());
    ASSERT_TRUE(night->supportsWorldCoords());
    // 10 % of 400 is 40 and 90 % of 600 is 540; the 200 x 300 night picture gives 20 and 270 from
    // the same fractions.
    EXPECT_THAT(pixelOf(*day, 11.0, 48.0), Pair(DoubleNear(40, 1e-6), DoubleNear(540, 1e-6)));
    EXPECT_THAT(pixelOf(*day, 12.0, 48.5), Pair(DoubleNear(360, 1e-6), DoubleNear(60, 1e-6)));
    // Moving only the longitude to the middle changes x alone, to 200.
    EXPECT_THAT(pixelOf(*day, 11.5, 48.0), Pair(DoubleNear(200, 1e-6), DoubleNear(540, 1e-6)));
    EXPECT_THAT(pixelOf(*night, 11.0, 48.0), Pair(DoubleNear(20, 1e-6), DoubleNear(270, 1e-6)));
    EXPECT_THAT(pixelOf(*night, 12.0, 48.5), Pair(DoubleNear(180, 1e-6), DoubleNear(30, 1e-6)));
    // One message for each of the two sources created.
    EXPECT_EQ(log.count("v: Attached geo-reference to chart"), 2);
}

TEST(NavigraphChart, BothCornersInOnePlaceLeaveTheSourceUncalibrated) {
    test::LogCapture log;
    json e = entry();
    e["planview"]["bbox_geo"] = {11.0, 48.0, 11.0, 48.0};
    NavigraphChart chart(e);
    chart.attachImages(picture(400, 600, 0xFFFFFFFF), picture(200, 300, 0xFF000000));
    // A source is still returned and usable as a plain picture; only world coordinates are
    // unavailable.
    EXPECT_FALSE(chart.createTileSource(false)->supportsWorldCoords());
    EXPECT_EQ(log.count("v: Invalid geo reference for chart: Must be two different points"), 1);
}

TEST(NavigraphChart, NightModeSwapsTheImageOfItsOwnSourcesOnly) {
    NavigraphChart chart(entry());
    chart.attachImages(picture(400, 600, 0xFFFFFFFF), picture(400, 600, 0xFF000000));
    const auto source = chart.createTileSource(false);
    EXPECT_EQ(source->loadTileImage(0, 0, 0, 0)->getPixels()[0], 0xFFFFFFFFu);
    // The existing source object is changed in place, so its holder sees the night picture and
    // keeps the calibration.
    chart.changeNightMode(source, true);
    EXPECT_EQ(source->loadTileImage(0, 0, 0, 0)->getPixels()[0], 0xFF000000u);
    EXPECT_TRUE(source->supportsWorldCoords());
    // A null source must be accepted without a crash.
    chart.changeNightMode(nullptr, false);

    NavigraphChart uneven(entry());
    uneven.attachImages(picture(400, 600, 0xFFFFFFFF), picture(200, 300, 0xFF000000));
    const auto daySource = uneven.createTileSource(false);
    // The night picture has another size than the source was made for, so the swap is skipped and
    // the day pixel stays white.
    uneven.changeNightMode(daySource, true);
    EXPECT_EQ(daySource->loadTileImage(0, 0, 0, 0)->getPixels()[0], 0xFFFFFFFFu);

    NavigraphChart unloaded(entry());
    // A chart without images has nothing to swap in, so the source stays black from the earlier
    // change.
    unloaded.changeNightMode(source, false);
    EXPECT_EQ(source->loadTileImage(0, 0, 0, 0)->getPixels()[0], 0xFF000000u);
}

} // namespace
