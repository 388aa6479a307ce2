/*
 * Checks how each navaid row code maps to a type and how its columns are read, with the rules that
 * differ by code and file version. A second test covers rows with unknown codes, which are skipped
 * with a warning.
 */
#include "libxdata/parsers/NavaidParser.h"

#include "parsers/ParseText.h"
#include "support/LogCapture.h"

using namespace test;
using testing::ElementsAre;
using testing::StartsWith;
using xdata::NavaidParser;

namespace {

std::string describeRecord(const xdata::NavaidData& n) {
    return fields(static_cast<int>(n.type), n.latitude, n.longitude, n.frequency, n.range, n.bearing, n.magneticBearing,
                  n.ident, n.terminalArea, n.region, n.name);
}

TEST(NavaidParser, ReadsEveryRowType) {
    // Builds a file with one row around the two columns that vary. The expected text holds range,
    // bearing and magnetic bearing, which land between the frequency and the identifier.
    const auto row = [](int version, int code, const std::string& columns, int type, const std::string& expected) {
        return ParseCase{"I\n" + fields(version) + "\n\n" + fields(code) + " 1.5 -2 90 11030 " + columns +
                             " ID EDHL ED 07 Some name\n99\n",
                         {fields(type, "1.5|-2|11030", expected, "ID|EDHL|ED|07 Some name")}};
    };
    // Codes 4 and 5 may pack two bearings into one number: 59580.343 is 165 * 360 + 180.343, so
    // the magnetic bearing is 165 and the true one 180.343. Version 1100 leaves the magnetic one
    // nan. For code 16 the range is ten times the column, 43.5 giving 435, and is held at
    // 2147483647 when it would overflow. A row that ends before the identifier gives no record.
    expectRecords(&NavaidParser::loadNavaids, describeRecord,
                  {
                      row(1150, 2, "25 0.0", 1, "25|0|nan"),
                      row(1150, 3, "130 -400.5", 2, "130|-400.5|nan"),
                      row(1150, 4, "18 59580.343", 3, "18|180.343|165"),
                      row(1100, 4, "18 59580.343", 3, "18|180.343|nan"),
                      row(1150, 5, "18 180.343", 4, "18|180.343|0"),
                      row(1150, 6, "10 300180.343", 5, "10|nan|nan"),
                      row(1150, 7, "0 7", 6, "0|7|nan"),
                      row(1150, 8, "0 8", 7, "0|8|nan"),
                      row(1150, 9, "0 9", 8, "0|9|nan"),
                      row(1150, 12, "40 0", 9, "40|0|nan"),
                      row(1150, 13, "40 0", 10, "40|0|nan"),
                      row(1150, 14, "43.25 1", 11, "455|1|nan"),
                      row(1150, 15, "23 1", 12, "23|1|nan"),
                      row(1150, 16, "43.5 1", 13, "435|1|nan"),
                      row(1150, 16, "2000000000.0 1", 13, "2147483647|1|nan"),
                      {HEADER + "3 1 2 0 11030 40 0\ncomment\n", {}},
                  });
}

TEST(NavaidParser, SkipsRowsOfUnknownTypesWithOneWarningEach) {
    const LogCapture log;
    const std::string columns = " 1 2 0 300 25 0 ID ENRT ED x\n";
    EXPECT_THAT(parseText(HEADER + "10" + columns + "1" + columns + "10" + columns + "2" + columns,
                          &NavaidParser::loadNavaids, describeRecord),
                ElementsAre("1|1|2|300|25|0|nan|ID|ENRT|ED|x"));
    EXPECT_THAT(log.lines(), ElementsAre(StartsWith("w: Unknown navAid type: 10 in line 3 of "),
                                         StartsWith("w: Unknown navAid type: 1 in line 4 of ")));
}

} // namespace
