// Reads the departures, arrivals and approaches of one airport's CIFP file.
#pragma once

#include "libxdata/parsers/BaseParser.h"
#include "libxdata/parsers/CIFPData.h"

namespace xdata {

enum class CIFPRecordType { SID = 0, STAR = 1, PRDAT = 2, APPCH = 3, RWY = 4, OTHER = 5 };

class CIFPParser {
public:
    // The record is the acceptor's to keep: the parser starts a new one afterwards.
    using Acceptor = std::function<void(CIFPData&)>;

    explicit CIFPParser(const std::string& file) : parser(file) {}

    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }

    // Adjacent lines of one kind and procedure identifier make one record.
    void loadCIFP();

private:
    void parseLine();
    CIFPRecordType parseRecordType();
    void parseProcedure(ProcedureType type);
    void parseRunwayTransition();
    void parseCommonRoute();
    void parseEnrouteTransition();
    void parseApproachTransition();
    void parseApproach();
    void parseLegInto(std::vector<CIFPData::FixInRegion>& fixes);
    CIFPData::FixInRegion parseFixInRegion();
    std::string nextField();
    void finishAndRestart();

    Acceptor acceptor;
    BaseParser parser;
    CIFPRecordType recordType = CIFPRecordType::OTHER;
    CIFPData data;
};

} // namespace xdata
