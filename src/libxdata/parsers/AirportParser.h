// Reads the airports of an apt.dat file: header rows, runways, helipads, frequencies and metadata.
#pragma once

#include "libxdata/parsers/AirportData.h"
#include "libxdata/parsers/BaseParser.h"

namespace xdata {

class AirportParser {
public:
    using Acceptor = std::function<void(const AirportData&)>;

    explicit AirportParser(const std::string& file);

    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }
    std::string getHeader() const { return header; }

    // An airport is handed over at the next header row or at row 99, not at the end of the file.
    void loadAirports();

private:
    void parseLine();
    void startAirport();
    void finishAirport();
    void parseFrequency(int code);
    void parseRunway();
    bool parseRunwayEnd(AirportData::RunwayEnd& end);
    void parseWaterway();
    bool parseWaterwayEnd(AirportData::RunwayEnd& end);
    void parseHelipad();
    void parseMetaData();
    void skipInts(int count);

    Acceptor acceptor;
    std::string header;
    BaseParser parser;
    AirportData currentAirport;
};

} // namespace xdata
