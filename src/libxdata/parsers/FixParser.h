// Reads the named points of earth_fix.dat.
#pragma once

#include "libxdata/parsers/BaseParser.h"
#include "libxdata/world/Location.h"

namespace xdata {

struct FixData {
    std::string ident;
    double latitude = NOT_A_NUMBER;
    double longitude = NOT_A_NUMBER;

    // "ENRT", or the airport that the fix belongs to.
    std::string terminalArea;
    std::string region;
};

class FixParser {
public:
    using Acceptor = std::function<void(const FixData&)>;

    explicit FixParser(const std::string& file);

    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }
    std::string getHeader() const { return header; }
    void loadFixes();

private:
    void parseLine();

    Acceptor acceptor;
    std::string header;
    BaseParser parser;
};

} // namespace xdata
