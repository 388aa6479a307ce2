#include "libxdata/parsers/CIFPParser.h"

namespace xdata {
namespace {

constexpr std::pair<std::string_view, CIFPRecordType> RECORD_TYPES[] = {
    {"SID", CIFPRecordType::SID},     {"STAR", CIFPRecordType::STAR}, {"APPCH", CIFPRecordType::APPCH},
    {"PRDAT", CIFPRecordType::PRDAT}, {"RWY", CIFPRecordType::RWY},
};

enum class Part { RUNWAY_TRANSITION, COMMON_ROUTE, ENROUTE_TRANSITION, APPROACH_TRANSITION, FINAL_APPROACH, UNUSED };

// Route types count in flying order, so departures and arrivals number their parts from opposite ends.
Part partOf(ProcedureType type, std::string_view routeType) {
    if (type == ProcedureType::APPROACH) {
        return routeType == "A" ? Part::APPROACH_TRANSITION : Part::FINAL_APPROACH;
    }
    const bool isDeparture = type == ProcedureType::SID;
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
    parser.eachLine([this] { parseLine(); });
    finishAndRestart();
}

void CIFPParser::parseLine() {
    const CIFPRecordType kind = parseRecordType();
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
    const std::string word = parser.nextDelimitedWord(':');
    for (const auto& [name, type] : RECORD_TYPES) {
        if (word == name) {
            return type;
        }
    }
    return CIFPRecordType::OTHER;
}

void CIFPParser::parseProcedure(ProcedureType type) {
    nextField(); // sequence number
    const std::string routeType = nextField();
    const std::string id = nextField();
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
    parseLegInto(data.runwayTransitions[nextField()].fixes);
}

void CIFPParser::parseCommonRoute() {
    parseLegInto(data.commonRoutes[nextField()].fixes);
}

void CIFPParser::parseEnrouteTransition() {
    parseLegInto(data.enrouteTransitions[nextField()].fixes);
}

void CIFPParser::parseApproachTransition() {
    parseLegInto(data.approachTransitions[nextField()].fixes);
}

void CIFPParser::parseApproach() {
    nextField(); // transition identifier
    parseLegInto(data.approach);
}

void CIFPParser::parseLegInto(std::vector<CIFPData::FixInRegion>& fixes) {
    auto fix = parseFixInRegion();
    if (!fix.id.empty()) {
        fixes.push_back(std::move(fix));
    }
}

CIFPData::FixInRegion CIFPParser::parseFixInRegion() {
    return {nextField(), nextField(), nextField(), nextField()};
}

std::string CIFPParser::nextField() {
    return parser.nextDelimitedWord(',');
}

void CIFPParser::finishAndRestart() {
    if (data.type != ProcedureType::NONE && acceptor) {
        acceptor(data);
    }
    data = {};
}

} // namespace xdata
