/*
 * Checks that fix rows of several file versions give the same five fields. Columns after the
 * region are ignored, a row without an identifier gives nothing, and unreadable coordinates become
 * nan.
 */
#include "libxdata/parsers/FixParser.h"

#include "parsers/ParseText.h"

using namespace test;

TEST(FixParser, ReadsOldAndNewFiles) {
    expectRecords(
        &xdata::FixParser::loadFixes,
        [](const xdata::FixData& f) { return fields(f.ident, f.latitude, f.longitude, f.terminalArea, f.region); },
        {
            {"I\n1101 Version\n\n 53.5 -010.25 ALOSI ENRT ED\n 1 2 HL071 EDHL ED 2105431\n99\n",
             {"ALOSI|53.5|-10.25|ENRT|ED", "HL071|1|2|EDHL|ED"}},
            {"I\n1200 Version\n1 2 ALOSI ENRT ED 2105431 SPOKEN NAME\n", {"ALOSI|1|2|ENRT|ED"}},
            {HEADER + "1 2\nx y BAD\n", {"BAD|nan|nan||"}},
        });
}
