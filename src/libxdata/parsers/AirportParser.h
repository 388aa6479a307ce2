// Reads the airports of an apt.dat file: header rows, runways, helipads, frequencies and metadata.
#pragma once

#include "libxdata/parsers/AirportData.h"
#include "libxdata/parsers/BaseParser.h"

namespace xdata {

class AirportParser {
public:
    // The record is the acceptor's to keep: the parser starts a new one afterwards.
    using Acceptor = std::function<void(AirportData&)>;

    explicit AirportParser(const std::string& file);

    // Reads only the airports whose header rows begin within [begin, end) of the file, so that pieces of one file
    // can be read apart; the file's header is read where begin is 0. See LineReader for the files this suits.
    AirportParser(const std::string& file, uint64_t begin, uint64_t end);

    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }
    std::string getHeader() const { return header; }

    // An airport is handed over at the next header row or at row 99, not at the end of the file.
    void loadAirports();

private:
    bool parseLine();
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
    uint64_t end = UINT64_MAX;
    // Rows before the first header row of a piece belong to the piece before.
    bool started = true;
};

} // namespace xdata
