/*
 * Turns each row into a segment and passes it to the acceptor once for every airway name in the
 * last column. The columns are read strictly in order. Codes are converted before anything is
 * handed over, so a row with an unknown kind, direction or level throws UnknownRowType without
 * having delivered part of itself.
 */
#include "libxdata/parsers/AirwayParser.h"

namespace xdata {

AirwayParser::AirwayParser(const std::string& file) : parser(file), unknownRows(file) {
    parser.parseHeader();
}

void AirwayParser::loadAirways() {
    unknownRows.eachKnownLine(parser, [this] { parseLine(); });
}

void AirwayParser::parseLine() {
    AirwayData segment;
    segment.beginIdent = parser.parseWord();
    // Skips blank lines and the closing row 99.
    if (segment.beginIdent.empty() || segment.beginIdent == "99") {
        return;
    }
    segment.beginRegion = parser.parseWord();
    segment.beginKind = parseNavType(parser.parseInt());
    segment.endIdent = parser.parseWord();
    segment.endRegion = parser.parseWord();
    segment.endKind = parseNavType(parser.parseInt());
    segment.direction = parseDirectionalRestriction(parser.parseWord());
    segment.level = parseLevel(parser.parseInt());
    // Both are read only to reach the names. If one is missing, the rest of the line is empty and
    // no segment is handed over.
    parser.parseInt(); // base
    parser.parseInt(); // top
    acceptForEachName(segment, parser.parseWord());
}

void AirwayParser::acceptForEachName(AirwayData& segment, std::string_view names) {
    // For "J1-V2" the first name is "J1" and the next start is 0 + 2 + 1 = 3. No hyphen follows,
    // so substr cuts the huge count to what is left, "V2", and the start of 6 ends the loop.
    for (size_t start = 0; start < names.size(); start += segment.name.size() + 1) {
        segment.name = names.substr(start, names.find('-', start) - start);
        acceptor(segment);
    }
}

FixKind AirwayParser::parseNavType(int type) {
    switch (type) {
    case 11:
        return FixKind::WAYPOINT;
    case 2:
        return FixKind::NDB;
    case 3:
        return FixKind::VHF_NAVAID;
    default:
        throw UnknownRowType("Unknown segment type: " + std::to_string(type));
    }
}

DirectionalRestriction AirwayParser::parseDirectionalRestriction(std::string_view word) {
    if (word == "N") {
        return DirectionalRestriction::NONE;
    }
    if (word == "F") {
        return DirectionalRestriction::FORWARD;
    }
    if (word == "B") {
        return DirectionalRestriction::BACKWARD;
    }
    throw UnknownRowType("Unknown direction restriction: " + std::string(word));
}

AirwayLevel AirwayParser::parseLevel(int level) {
    switch (level) {
    case 1:
        return AirwayLevel::LOWER;
    case 2:
        return AirwayLevel::UPPER;
    default:
        throw UnknownRowType("Unknown High / Low type: " + std::to_string(level));
    }
}

} // namespace xdata
