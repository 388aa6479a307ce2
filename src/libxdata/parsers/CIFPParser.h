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
    template <typename Parts>
    void parsePartInto(Parts& parts);
    void parseLegInto(std::vector<CIFPData::FixInRegion>& fixes);
    void parseFixInRegion();

    // The characters up to the delimiter, or to the end of the line, without blanks; the delimiter is consumed.
    // The view is of the line or, where blanks had to go, of the buffer.
    std::string_view nextField(char delimiter, std::string& buffer);
    std::string_view nextField() { return nextField(',', fieldBuffer); }
    void finishAndRestart();

    Acceptor acceptor;
    BaseParser parser;
    CIFPRecordType recordType = CIFPRecordType::OTHER;
    CIFPData data;
    // What is left of the current line.
    std::string_view rest;
    std::string fieldBuffer;
    std::string routeTypeBuffer;
    // The fix of the current leg, kept to save building four texts per line.
    CIFPData::FixInRegion fix;
};

} // namespace xdata
