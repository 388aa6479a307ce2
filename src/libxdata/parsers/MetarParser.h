// Reads the weather reports of METAR.rwx.
#pragma once

#include "libxdata/parsers/BaseParser.h"

namespace xdata {

struct MetarData {
    std::string icao;

    // Empty unless a time stamp line came between the previous report and this one.
    std::string timestamp;
    std::string metar;
};

class MetarParser {
public:
    using Acceptor = std::function<void(const MetarData&)>;

    explicit MetarParser(const std::string& file) : parser(file) {}

    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }
    void loadMetar();

private:
    void parseLine();

    Acceptor acceptor;
    BaseParser parser;
    MetarData currentMetar;
};

} // namespace xdata
