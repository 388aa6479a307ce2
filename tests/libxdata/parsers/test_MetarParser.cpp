/*
 * Checks that a date line applies only to the next report, that the last of several dates counts,
 * and that a line starting with "9V9" gives no report.
 */
#include "libxdata/parsers/MetarParser.h"

#include "parsers/ParseText.h"

using namespace test;

TEST(MetarParser, GivesAReportTheTimestampBeforeIt) {
    expectRecords(&xdata::MetarParser::loadMetar,
                  [](const xdata::MetarData& m) { return fields(m.icao, m.timestamp, m.metar); },
                  {
                      {"2020/06/14 11:50\nEDHL 141150Z CAVOK\nEDDH 141150Z Q1016\n",
                       {"EDHL|2020/06/14|141150Z CAVOK", "EDDH||141150Z Q1016"}},
                      {"2020/06/14\n\n2020/06/15\n\nÄDHL\n9V9 141150Z\n", {"ÄDHL|2020/06/15|"}},
                  });
}
