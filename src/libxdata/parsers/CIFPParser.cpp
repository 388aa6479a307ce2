/*
 * Turns the comma-separated lines of a procedure file into one CIFPData per run of lines with the
 * same record kind and procedure identifier. Each line is put into rest, and nextField eats it
 * from the left, so the order of the nextField calls must follow the order of the columns. The
 * record under construction is in data; a change of kind or identifier, or the end of the file,
 * sends it through finishAndRestart to the acceptor.
 */
#include "libxdata/parsers/CIFPParser.h"

#include "libxdata/Ascii.h"

#include <algorithm>
#include <iterator>

namespace xdata {
namespace {

constexpr std::pair<std::string_view, CIFPRecordType> RECORD_TYPES[] = {
    {"SID", CIFPRecordType::SID},     {"STAR", CIFPRecordType::STAR}, {"APPCH", CIFPRecordType::APPCH},
    {"PRDAT", CIFPRecordType::PRDAT}, {"RWY", CIFPRecordType::RWY},
};

enum class Part { RUNWAY_TRANSITION, COMMON_ROUTE, ENROUTE_TRANSITION, APPROACH_TRANSITION, FINAL_APPROACH, UNUSED };

// Route types count in flying order, so departures and arrivals number their parts from opposite ends.
Part partOf(ProcedureType type, std::string_view routeType) {
    // For approaches only "A" marks a transition; every other route type, even an empty one, goes
    // to the final approach.
    if (type == ProcedureType::APPROACH) {
        return routeType == "A" ? Part::APPROACH_TRANSITION : Part::FINAL_APPROACH;
    }
    const bool isDeparture = type == ProcedureType::SID;
    // Type "1" is the runway transition of a SID but the enroute transition of a STAR; "3" is the
    // reverse.
    if (routeType == "1" || routeType == "4") {
        return isDeparture ? Part::RUNWAY_TRANSITION : Part::ENROUTE_TRANSITION;
    }
    if (routeType == "2" || routeType == "5") {
        return Part::COMMON_ROUTE;
    }
    if (routeType == "3" || routeType == "6") {
        return isDeparture ? Part::ENROUTE_TRANSITION : Part::RUNWAY_TRANSITION;
    }
    return Part::UNUSED;
}

} // namespace

void CIFPParser::loadCIFP() {
    parser.eachLine([this] {
        rest = parser.restOfLine();
        parseLine();
    });
    // No later line closes the last record, so the end of the file has to.
    finishAndRestart();
}

void CIFPParser::parseLine() {
    const CIFPRecordType kind = parseRecordType();
    // The restart clears the identifier too, so a STAR named like the SID before it still opens
    // its own record.
    if (kind != recordType) {
        finishAndRestart();
        recordType = kind;
    }

    if (kind == CIFPRecordType::SID) {
        parseProcedure(ProcedureType::SID);
    } else if (kind == CIFPRecordType::STAR) {
        parseProcedure(ProcedureType::STAR);
    } else if (kind == CIFPRecordType::APPCH) {
        parseProcedure(ProcedureType::APPROACH);
    }
}

CIFPRecordType CIFPParser::parseRecordType() {
    const std::string_view word = nextField(':', fieldBuffer);
    for (const auto& [name, type] : RECORD_TYPES) {
        if (word == name) {
            return type;
        }
    }
    return CIFPRecordType::OTHER;
}

void CIFPParser::parseProcedure(ProcedureType type) {
    nextField(); // sequence number
    // Needs a buffer of its own: reading the identifier may overwrite fieldBuffer while this view
    // is still in use.
    const std::string_view routeType = nextField(',', routeTypeBuffer);
    const std::string_view id = nextField();
    if (id != data.id) {
        finishAndRestart();
        data.id = id;
        data.type = type;
    }

    switch (partOf(type, routeType)) {
    case Part::RUNWAY_TRANSITION:
        parseRunwayTransition();
        break;
    case Part::COMMON_ROUTE:
        parseCommonRoute();
        break;
    case Part::ENROUTE_TRANSITION:
        parseEnrouteTransition();
        break;
    case Part::APPROACH_TRANSITION:
        parseApproachTransition();
        break;
    case Part::FINAL_APPROACH:
        parseApproach();
        break;
    case Part::UNUSED:
        break;
    }
}

void CIFPParser::parseRunwayTransition() {
    parsePartInto(data.runwayTransitions);
}

void CIFPParser::parseCommonRoute() {
    parsePartInto(data.commonRoutes);
}

void CIFPParser::parseEnrouteTransition() {
    parsePartInto(data.enrouteTransitions);
}

void CIFPParser::parseApproachTransition() {
    parsePartInto(data.approachTransitions);
}

template <typename Parts>
void CIFPParser::parsePartInto(Parts& parts) {
    const std::string_view transition = nextField();
    // The view may point into fieldBuffer, so the key is looked up and copied before parseLegInto
    // reads on.
    auto part = parts.find(transition);
    if (part == parts.end()) {
        part = parts.emplace(std::string(transition), typename Parts::mapped_type{}).first;
    }
    parseLegInto(part->second.fixes);
}

void CIFPParser::parseApproach() {
    // Read only to reach the fix columns, as all final approach legs share one list.
    nextField(); // transition identifier
    parseLegInto(data.approach);
}

void CIFPParser::parseLegInto(std::vector<CIFPData::FixInRegion>& fixes) {
    parseFixInRegion();
    // A leg without a fix adds nothing, though its transition may already have an entry.
    if (!fix.id.empty()) {
        if (fixes.empty()) {
            // Growing one fix at a time would copy the texts again and again.
            constexpr size_t TYPICAL_LEGS = 8;
            fixes.reserve(TYPICAL_LEGS);
        }
        fixes.push_back(fix);
    }
}

void CIFPParser::parseFixInRegion() {
    // Each assignment copies the text before the next call can reuse fieldBuffer.
    fix.id = nextField();
    fix.region = nextField();
    fix.sectionCode = nextField();
    fix.subsectionCode = nextField();
}

std::string_view CIFPParser::nextField(char delimiter, std::string& buffer) {
    // One pass: fields are a few characters long, too short for a call of memchr to pay.
    size_t end = 0;
    size_t first = std::string_view::npos;
    size_t last = 0;
    size_t blanks = 0;
    for (; end < rest.size() && rest[end] != delimiter; end++) {
        if (ascii::isBlank(rest[end])) {
            blanks++;
        } else {
            first = std::min(first, end);
            last = end;
        }
    }
    const std::string_view field =
        first == std::string_view::npos ? std::string_view() : rest.substr(first, last + 1 - first);
    // A field that ends the line has no delimiter to drop, hence the minimum; later calls then
    // return empty fields.
    rest.remove_prefix(std::min(rest.size(), end + 1));
    // Without blanks inside, the field holds as many characters as there were non-blank ones.
    if (field.size() == end - blanks) {
        return field;
    }
    buffer.clear();
    std::copy_if(field.begin(), field.end(), std::back_inserter(buffer), [](char c) { return !ascii::isBlank(c); });
    return buffer;
}

void CIFPParser::finishAndRestart() {
    // Type NONE means that no line has opened a record yet.
    if (data.type != ProcedureType::NONE && acceptor) {
        acceptor(data);
    }
    // The acceptor may have moved the contents out, so every member goes back to its default.
    data = {};
}

} // namespace xdata
