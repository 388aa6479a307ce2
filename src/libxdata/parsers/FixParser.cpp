/*
 * Reads the header on construction, then turns each further line into a FixData for the acceptor,
 * which must be set before loadFixes. The parse calls follow the column order.
 */
#include "libxdata/parsers/FixParser.h"

namespace xdata {

FixParser::FixParser(const std::string& file) : parser(file) {
    header = parser.parseHeader();
}

void FixParser::loadFixes() {
    parser.eachLine([this] { parseLine(); });
}

void FixParser::parseLine() {
    FixData fix;
    fix.latitude = parser.parseDouble();
    fix.longitude = parser.parseDouble();
    fix.ident = parser.parseWord();
    fix.terminalArea = parser.parseWord();
    fix.region = parser.parseWord();
    if (!fix.ident.empty()) {
        acceptor(fix);
    }
}

} // namespace xdata
