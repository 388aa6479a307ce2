/*
 * Checks the parser for comma-separated user fixes: which type names and numbers it knows, what it
 * logs about a faulty line, and the identifiers it makes up from line numbers. Lines of other
 * types pass in silence, while a known type with bad fields is logged and skipped.
 */
#include "libxdata/parsers/UserFixParser.h"

#include "parsers/ParseText.h"
#include "support/LogCapture.h"

using namespace test;
using xdata::UserFixParser;

namespace {

std::string describeRecord(const xdata::UserFixData& f) {
    return fields(static_cast<int>(f.type), f.name, f.ident, f.latitude, f.longitude);
}

TEST(UserFixParser, ReadsKnownTypesAndSkipsOtherLinesSilently) {
    const LogCapture log;
    expectRecords(&UserFixParser::loadUserFixes, describeRecord,
                  {
                      {"Type,Name\n\nVRP,Home,,52.5,13.4\n", {"1|Home|USER_FIX_3|52.5|13.4"}},
                      {"11,a,A,1,2\nPOI,b,B,1,2\n8,c,C,1,2\nMarker,d,D,1,2\n9,e,E,1,2\n10,f,F,1,2\n",
                       {"1|a|A|1|2", "2|b|B|1|2", "2|c|C|1|2", "3|d|D|1|2", "3|e|E|1|2", "3|f|F|1|2"}},
                      {"POI, \"Hut, Lake\t\" , L 1, -1.5N ,\"2\",extra", {"2|Hut, Lake\t| L 1|-1.5|2"}},
                      {"vrp,a,A,1,2\n VRP,a,A,1,2\n12,a,A,1,2\n\n", {}},
                  });
    EXPECT_EQ(log.lines(), Lines{});
}

// Fields after the faulty one keep their defaults: a blank name leaves the identifier empty, and a
// bad latitude leaves the longitude nan. The name "%s" must come out as it is, so the text can't
// serve as a format string.
TEST(UserFixParser, ReportsAFaultyLineAsFarAsItWasRead) {
    const std::pair<std::string, std::string> cases[] = {
        {"VRP,  ,A,1,2", "type=1, name='', ident='', nan, nan"},
        {"POI,%s,,abc,2", "type=2, name='%s', ident='USER_FIX_1', nan, nan"},
        {"VRP,a,A,1", "type=1, name='a', ident='A', 1.000000, nan"},
        {"VRP,a,A,nan,2", "type=1, name='a', ident='A', nan, 2.000000"},
    };
    for (const auto& [line, details] : cases) {
        const LogCapture log;
        EXPECT_EQ(parseText(line + "\nVRP,b,,1,2\n", &UserFixParser::loadUserFixes, describeRecord),
                  Lines{"1|b|USER_FIX_2|1|2"});
        EXPECT_THAT(log.lines(),
                    testing::ElementsAre(testing::EndsWith("Unable to parse userfix @ line 1, " + details)));
    }
}

TEST(UserFixParser, NamesFixesByLineNumbersPastWhatAnIntHolds) {
    const LogCapture log;
    const TempDir dir;
    UserFixParser parser(dir.write("data", "VRP,a,,1,2\nVRP,b,,1,2\nPOI,,,1,2\nPOI,c,,1,2\n"));
    // The first line gets the largest 32-bit int as its number. The third line is faulty but still
    // counts, so the fix after it is numbered 2147483650.
    parser.setFirstLineNumber(2147483647);
    Lines records;
    parser.setAcceptor([&](const xdata::UserFixData& fix) { records.push_back(describeRecord(fix)); });
    parser.loadUserFixes();
    EXPECT_EQ(records,
              (Lines{"1|a|USER_FIX_2147483647|1|2", "1|b|USER_FIX_2147483648|1|2", "2|c|USER_FIX_2147483650|1|2"}));
    EXPECT_THAT(log.lines(), testing::ElementsAre(testing::EndsWith(
                                 "Unable to parse userfix @ line 2147483649, type=2, name='', ident='', nan, nan")));
}

} // namespace
