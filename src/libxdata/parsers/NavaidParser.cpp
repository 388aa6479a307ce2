/*
 * Turns the rows of the navigation aid file into NavaidData records for the acceptor, which must
 * be set before loading. The constructor reads the header, so the line loop starts at the data.
 * Each row is read column by column in file order, and its row code decides how the range and
 * bearing columns are understood. A row code missing from ROW_TYPES throws, which makes
 * UnknownRowLog report and skip the row.
 */
#include "libxdata/parsers/NavaidParser.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace xdata {
namespace {

constexpr int NO_ROW_CODE = 0;
constexpr int END_OF_FILE = 99;
constexpr int FIRST_VERSION_WITH_MAGNETIC_BEARING = 1150;

constexpr std::pair<int, NavaidType> ROW_TYPES[] = {
    {2, NavaidType::NDB},      {3, NavaidType::VOR},         {4, NavaidType::ILS_LOC}, {5, NavaidType::LOC},
    {6, NavaidType::GS},       {7, NavaidType::OM},          {8, NavaidType::MM},      {9, NavaidType::IM},
    {12, NavaidType::DME},     {13, NavaidType::DME_SINGLE}, {14, NavaidType::FPAP},   {15, NavaidType::GLS},
    {16, NavaidType::LTP_FTP},
};

} // namespace

NavaidParser::NavaidParser(const std::string& file) : parser(file), unknownRows(file) {
    header = parser.parseHeader();
}

void NavaidParser::loadNavaids() {
    unknownRows.eachKnownLine(parser, [this] { parseLine(); });
}

void NavaidParser::parseLine() {
    const int rowCode = parser.parseInt();
    if (rowCode == NO_ROW_CODE || rowCode == END_OF_FILE) {
        return;
    }

    NavaidData navaid;
    navaid.type = parseType(rowCode);
    navaid.latitude = parser.parseDouble();
    navaid.longitude = parser.parseDouble();
    // Not kept, but must be read to reach the frequency.
    parser.parseInt(); // elevation
    navaid.frequency = parser.parseInt();
    navaid.range = parseRange(navaid.type);
    parseBearing(navaid);
    navaid.ident = parser.parseWord();
    navaid.terminalArea = parser.parseWord();
    navaid.region = parser.parseWord();
    navaid.name = parser.restOfLine();
    if (!navaid.ident.empty()) {
        acceptor(navaid);
    }
}

NavaidType NavaidParser::parseType(int rowCode) {
    for (const auto& [code, type] : ROW_TYPES) {
        if (code == rowCode) {
            return type;
        }
    }
    throw UnknownRowType("Unknown navAid type: " + std::to_string(rowCode));
}

int NavaidParser::parseRange(NavaidType type) {
    const int whole = parser.parseInt();
    if (type != NavaidType::FPAP && type != NavaidType::LTP_FTP) {
        return whole;
    }
    // These rows use the column for a length with one decimal, kept in tenths.
    parser.skip('.');
    // A column of 123.4 gives 123 * 10 + 4 = 1234. The sum is made in 64 bits, since ten times a
    // large int would overflow, and then clamped.
    const long long tenths = whole * 10LL + parser.parseInt();
    return static_cast<int>(std::clamp<long long>(tenths, INT_MIN, INT_MAX));
}

void NavaidParser::parseBearing(NavaidData& navaid) {
    const double value = parser.parseDouble();
    if (navaid.type == NavaidType::ILS_LOC || navaid.type == NavaidType::LOC) {
        // Newer files add 360 times the magnetic bearing to the true one.
        navaid.bearing = std::fmod(value, 360);
        if (parser.getVersion() >= FIRST_VERSION_WITH_MAGNETIC_BEARING) {
            navaid.magneticBearing = (value - navaid.bearing) / 360;
        }
    } else if (navaid.type != NavaidType::GS) {
        navaid.bearing = value;
    }
}

} // namespace xdata
