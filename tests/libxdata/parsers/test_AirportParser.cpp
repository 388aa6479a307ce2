/*
 * Compares airports with literal texts: the parser hands each record to an acceptor,
 * describeRecord turns it into one string, and the list of strings must match in content and
 * order. Rows attach to the airport begun above them, so the tests cover when an airport is
 * complete, what its rows fill in, and whether byte ranges of a file give the same airports as the
 * whole.
 */
#include "libxdata/parsers/AirportParser.h"

#include "parsers/ParseText.h"

#include <filesystem>

using namespace test;
using xdata::AirportParser;

namespace {

// An airport with nothing attached ends in "||" when region and country are empty, and coordinates
// that were never set print as "nan".
std::string describeRecord(const xdata::AirportData& a) {
    std::string text = fields(a.id, a.name, a.elevation, a.datumLatitude, a.datumLongitude, a.regionCode, a.country);
    for (const auto& frequency : a.frequencies) {
        text += " F" + fields(frequency.code, frequency.frequency, frequency.description);
    }
    for (const auto& runway : a.runways) {
        text += " R" + fields(runway.width, runway.surfaceType);
        for (const auto& end : runway.ends) {
            text += "/" + fields(end.name, end.latitude, end.longitude, end.displacedThreshold);
        }
    }
    for (const auto& helipad : a.heliports) {
        text += " H" + fields(helipad.name, helipad.latitude, helipad.longitude);
    }
    return text;
}

// CUT is not handed over because nothing follows to complete it. The header row without an
// identifier gives no airport either, and the helipads before, below and after it don't end up on
// B.
TEST(AirportParser, HandsAnAirportOverAtTheNextHeaderRowOrRow99) {
    expectRecords(&AirportParser::loadAirports, describeRecord,
                  {
                      {HEADER + "1 53 0 0 edHL Lübeck  Blankensee\n\n16 0 0 0 SEA\n17 -9 0 0 HEL x\n99\n",
                       {"edHL|Lübeck  Blankensee|53|nan|nan||", "SEA||0|nan|nan||", "HEL|x|-9|nan|nan||"}},
                      {HEADER + "1 1 0 0 A\n1 2 0 0 CUT\n", {"A||1|nan|nan||"}},
                      {HEADER + "102 H1 1 2\n1 1 0 0\n102 H2 1 2\n1 2 0 0 B\n99\n102 H3 1 2\n99", {"B||2|nan|nan||"}},
                  });
}

TEST(AirportParser, PiecesCutAnywhereTogetherGiveTheWholeFile) {
    const std::string text = HEADER +
                             "1302 datum_lat 1\n1 53 0 0 EDHL Lübeck\n100 45 2 0 0.25 1 2 1 07 1 2\n 1 1 0 0 LEAD\n"
                             "16 0 0 0 SEA\n50 11830 ATIS\n99\n102 H3 1 2\n17 -9 0 0 HEL\n1302 region_code ED\n"
                             "1 1 0 0 LAST\n";
    for (const char* lineEnd : {"\n", "\r\n"}) {
        const TempDir dir;
        const std::string file = dir.write("apt.dat", withLineEnds(text, lineEnd));
        const Lines whole = parseText(withLineEnds(text, lineEnd), &AirportParser::loadAirports, describeRecord);
        // These are EDHL, LEAD, SEA and HEL. The blank before LEAD's row doesn't hide it, and LAST
        // is never completed.
        ASSERT_EQ(whole.size(), 4u);
        const uint64_t size = xdata::LineReader::getSizeIfSplittable(file);
        ASSERT_EQ(size, std::filesystem::file_size(file));
        for (uint64_t cut = 0; cut <= size; cut++) {
            Lines pieces;
            // Both parsers append to the same list, so an airport that is lost, doubled or out of
            // order shows. Cuts also fall inside CR LF and inside the two bytes of "ü".
            for (const auto& [begin, end] : {std::pair<uint64_t, uint64_t>{0, cut}, {cut, UINT64_MAX}}) {
                AirportParser parser(file, begin, end);
                parser.setAcceptor([&](const auto& record) { pieces.push_back(describeRecord(record)); });
                parser.loadAirports();
            }
            EXPECT_EQ(pieces, whole) << "cut at " << cut << testing::PrintToString(lineEnd);
        }
    }
    // Size 0 means the file can't be split, which is why the loop above leaves out files with CR
    // line ends.
    const TempDir dir;
    EXPECT_EQ(xdata::LineReader::getSizeIfSplittable(dir.write("cr", "I\r1100\r")), 0u);
    EXPECT_EQ(xdata::LineReader::getSizeIfSplittable(dir.path() + "missing"), 0u);
}

TEST(AirportParser, ReadsTheRowsOfAnAirport) {
    const auto row = [](const std::string& rows, const std::string& expected) {
        return ParseCase{HEADER + "1 0 0 0 A\n" + rows + "\n99\n", {"A||0|" + expected}};
    };
    // Five columns that the parser passes over between one runway end's threshold and the next
    // end's name. If one is bad, the ends read so far stay and the rest are dropped: "09 1 2 3 0
    // bad" keeps 09 and loses 27.
    const std::string lights = " 60.0 3 2 1 0";
    expectRecords(
        &AirportParser::loadAirports, describeRecord,
        {
            row("1302 datum_lat 1\n1302 datum_lat 53.5\n1302 datum_lon -10.25\n1302 region_code ED\n"
                "1302 country United States\n1302 icao_code B\n1302 Country no",
                "53.5|-10.25|ED|United States"),
            row("1302 datum_lat 1\n1302 datum_lat north\n110 1 0.25\n1300 1 2\n15 1 2\n57 1 x\n1049 1 x", "nan|nan||"),
            row("50 11830 ATIS\n1056 118305   Two words\n54 x Tower",
                "nan|nan|| F50|11830|ATIS F1056|118305|Two words F54|0|"),
            row("100 45.5 2 0 0.25 1 2 1 09 1 2 150" + lights + " 27 3 4 0" + lights + " X 5 6 7" + lights,
                "nan|nan|| R45.5|2/09|1|2|150/27|3|4|0/X|5|6|7"),
            row("100 45 2 0 0.25 1 2 1 09 1 2 3 0 bad 0 0 0 27 3 4 0" + lights, "nan|nan|| R45|2/09|1|2|3"),
            row("100 45 2 0 0.25 1 2 bad 09 1 2 3" + lights, "nan|nan|| R45|2"),
            row("101 50 1 04 1 2 22 3 4", "nan|nan|| R50|13/04|1|2|0/22|3|4|0"),
            row("102 H1 1.5 2.5 70 20 20 2 0 0 0.25 0\n102", "nan|nan|| HH1|1.5|2.5 H|nan|nan"),
        });
}

} // namespace
