/*
 * Feeds airway rows to the parser and compares the segments it hands over, as text or by name
 * alone. The tests fix how a name column splits into several segments and which rows are passed
 * over with a warning.
 */
#include "libxdata/parsers/AirwayParser.h"

#include "parsers/ParseText.h"
#include "support/LogCapture.h"

using namespace test;
using xdata::AirwayParser;

namespace {

// The enum values index these arrays, so their order must match the enumerators, and a new
// enumerator needs an entry here.
std::string describeRecord(const xdata::AirwayData& a) {
    const char* kinds[] = {"fix", "NDB", "VHF"};
    const char* directions[] = {"both", "forward", "backward"};
    return fields(a.beginIdent, a.beginRegion, kinds[static_cast<int>(a.beginKind)], a.endIdent, a.endRegion,
                  kinds[static_cast<int>(a.endKind)], directions[static_cast<int>(a.direction)],
                  a.level == xdata::AirwayLevel::UPPER ? "upper" : "lower", a.name);
}

// Hyphens separate names, and an empty name between them still counts, but not one after the last
// hyphen: "-A1--B2-" gives "", "A1", "", "B2". A row without a name gives no segment.
TEST(AirwayParser, HandsOverASegmentForEachName) {
    const std::string row = HEADER + "A ED 11 B EK 11 N 1 50 245 ";
    const std::string record = "A|ED|fix|B|EK|fix|both|lower|";
    expectRecords(&AirwayParser::loadAirways, describeRecord,
                  {
                      {HEADER + "\nA ED 2 B EK 3 F 2 245 660 UL1 extra\n99\nC ED 3 D ED 11 B 1 0 0 T2\n",
                       {"A|ED|NDB|B|EK|VHF|forward|upper|UL1", "C|ED|VHF|D|ED|fix|backward|lower|T2"}},
                      {row + "A1-B2-C3\n", {record + "A1", record + "B2", record + "C3"}},
                      {row + "-A1--B2-\n", {record, record + "A1", record, record + "B2"}},
                      {row + "\n", {}},
                  });
}

// The first row is also wrong in direction and level, yet only its segment type is reported, so
// the checks run in that order.
TEST(AirwayParser, SkipsRowsOfUnknownTypesWithOneWarning) {
    const std::pair<std::string, std::string> cases[] = {
        {"A ED 4 B ED 11 X 3 0 0 T1\n", "Unknown segment type: 4"},
        {"A ED 11 B ED 12 N 1 0 0 T1\n", "Unknown segment type: 12"},
        {"A ED 11 B ED 11 X 3 0 0 T1\n", "Unknown direction restriction: X"},
        {"A ED 11 B ED 11 N 3 0 0 T1\n", "Unknown High / Low type: 3"},
    };
    for (const auto& [row, message] : cases) {
        const LogCapture log;
        EXPECT_EQ(parseText(HEADER + row + row + "A ED 11 B ED 11 N 1 0 0 T2\n", &AirwayParser::loadAirways,
                            [](const xdata::AirwayData& a) { return a.name; }),
                  Lines{"T2"});
        EXPECT_THAT(log.lines(), testing::ElementsAre(testing::StartsWith("w: " + message + " in line 3 of ")));
    }
}

} // namespace
