/*
 * Collects a time stamp line and the report after it in currentMetar and passes that to the
 * acceptor, which must be set first.
 */
#include "libxdata/parsers/MetarParser.h"

#include "libxdata/Ascii.h"

namespace xdata {

void MetarParser::loadMetar() {
    parser.eachLine([this] { parseLine(); });
}

void MetarParser::parseLine() {
    const std::string_view word = parser.parseWord();
    if (word.empty()) {
        return;
    }
    if (ascii::isDigit(word.front())) {
        currentMetar.timestamp = word;
        return;
    }
    currentMetar.icao = word;
    currentMetar.metar = parser.restOfLine();
    acceptor(currentMetar);
    // Keeps a time stamp from carrying over to later reports.
    currentMetar = {};
}

} // namespace xdata
