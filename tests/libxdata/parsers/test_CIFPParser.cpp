/*
 * Checks how procedure legs are grouped into records and, within a record, into transitions,
 * common routes and the final approach. The describe functions nest: a record lists its parts, a
 * part its key and fixes, so a leg that lands in the wrong part changes the text.
 */
#include "libxdata/parsers/CIFPParser.h"

#include "parsers/ParseText.h"

using namespace test;
using xdata::CIFPData;

namespace {

// A fix without a region shows only its identifier, as in "(F1)". Otherwise the empty first value
// puts a "|" after the identifier: "(ABCDE|EG|E|A)".
std::string describeFixes(const std::vector<CIFPData::FixInRegion>& fixes) {
    std::string text;
    for (const auto& fix : fixes) {
        text += "(" + fix.id + (fix.region.empty() ? "" : fields("", fix.region, fix.sectionCode, fix.subsectionCode)) +
                ")";
    }
    return text;
}

// A part without fixes still prints its key, so " common:" with nothing behind it is a common
// route with an empty key and no fixes.
template <typename Parts>
std::string describeParts(const std::string& label, const Parts& parts) {
    std::string text;
    for (const auto& [key, part] : parts) {
        text += " " + label + ":" + key + describeFixes(part.fixes);
    }
    return text;
}

std::string describeRecord(const CIFPData& p) {
    const char* types[] = {"none ", "SID ", "STAR ", "approach "};
    return types[static_cast<int>(p.type)] + p.id + describeParts("runway", p.runwayTransitions) +
           describeParts("common", p.commonRoutes) + describeParts("enroute", p.enrouteTransitions) +
           describeParts("transition", p.approachTransitions) + (p.approach.empty() ? "" : " final") +
           describeFixes(p.approach);
}

// One leg of each route type from 0 to 7, to a fix named after the type.
std::string allRouteTypes(const std::string& kind) {
    std::string text;
    for (int type = 0; type <= 7; type++) {
        text += kind + ":010," + fields(type) + ",P,T,F" + fields(type) + "\n";
    }
    return text;
}

// Types 0 and 7 reach no part, so F0 and F7 are missing from the results. SID and STAR mirror each
// other: types 1 and 4 are runway transitions in a SID but enroute transitions in a STAR. Approach
// transitions come out by key, X before Y, whatever their order in the file.
TEST(CIFPParser, SortsLegsIntoTheirParts) {
    expectRecords(&xdata::CIFPParser::loadCIFP, describeRecord,
                  {
                      {allRouteTypes("SID"), {"SID P runway:T(F1)(F4) common:T(F2)(F5) enroute:T(F3)(F6)"}},
                      {allRouteTypes("STAR"), {"STAR P runway:T(F3)(F6) common:T(F2)(F5) enroute:T(F1)(F4)"}},
                      {"SID:010,4,AB1A,RW27, , , , ,CA;\nSID:020,4,AB1A,RW27, ABCDE ,EG,E,A,TF;\nSID:030,2,AB1A",
                       {"SID AB1A runway:RW27(ABCDE|EG|E|A) common:"}},
                      {"APPCH:010,A,I27,Y,Y1\nAPPCH:010,A,I27,X,X1\nAPPCH:010,I,I27,Z,FAF\nAPPCH:020,,I27, ,RW27\n",
                       {"approach I27 transition:X(X1) transition:Y(Y1) final(FAF)(RW27)"}},
                      // Blanks go wherever they stand in a field.
                      {" S ID :\t0 1 0 , 4 ,A B1A,RW 27 ,AB\tC DE, E G ,E,A\nSID:020,4,AB1A,RW27,\t",
                       {"SID AB1A runway:RW27(ABCDE|EG|E|A)"}},
                  });
}

// The sequence number plays no part: 1 and 2 of A1 make one record. Any other line between two
// legs, even an empty one, ends the record, and coming back to A1 after B1 starts a new one.
TEST(CIFPParser, StartsARecordWhenIdentifierOrKindOfLineChanges) {
    expectRecords(&xdata::CIFPParser::loadCIFP, describeRecord,
                  {
                      {"SID:1,0,A1\nSID:2,0,A1\nSID:1,0,B1\nSID:1,0,A1", {"SID A1", "SID B1", "SID A1"}},
                      {"SID:1,0,A1\nRWY:RW27\nSID:1,0,A1\n\nSID:1,0,A1\nSTAR:1,0,A1\n",
                       {"SID A1", "SID A1", "SID A1", "STAR A1"}},
                      {"RWY:RW27,1,A1\nPRDAT:1,1,A1\nsid:1,1,A1\nno colon\nSID:1,1,,T,F\n", {}},
                  });
}

} // namespace
