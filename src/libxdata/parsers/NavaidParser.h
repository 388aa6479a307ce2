// Reads the radio navigation aids of earth_nav.dat.
#pragma once

#include "libxdata/parsers/BaseParser.h"
#include "libxdata/parsers/UnknownRows.h"
#include "libxdata/world/Location.h"

namespace xdata {

enum class NavaidType { NDB = 1, VOR, ILS_LOC, LOC, GS, OM, MM, IM, DME, DME_SINGLE, FPAP, GLS, LTP_FTP };

struct NavaidData {
    NavaidType type{};
    double latitude = NOT_A_NUMBER;
    double longitude = NOT_A_NUMBER;
    int frequency = 0;
    int range = 0;
    double bearing = NOT_A_NUMBER;

    // Only for localizers, and only from file version 1150 on.
    double magneticBearing = NOT_A_NUMBER;
    std::string ident;

    // "ENRT", or the airport that the aid belongs to.
    std::string terminalArea;
    std::string region;

    // For localizers: the runway and the kind of approach.
    std::string name;
};

class NavaidParser {
public:
    using Acceptor = std::function<void(const NavaidData&)>;

    explicit NavaidParser(const std::string& file);

    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }
    void setWarningHandler(UnknownRowLog::WarningHandler handler) { unknownRows.setWarningHandler(std::move(handler)); }
    std::string getHeader() const { return header; }
    void loadNavaids();

private:
    void parseLine();
    static NavaidType parseType(int rowCode);
    int parseRange(NavaidType type);
    void parseBearing(NavaidData& navaid);

    Acceptor acceptor;
    std::string header;
    BaseParser parser;
    UnknownRowLog unknownRows;
};

} // namespace xdata
