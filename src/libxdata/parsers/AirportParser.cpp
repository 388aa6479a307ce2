/*
 * Builds one airport record at a time from the rows of the file. The row code decides which helper
 * reads the rest of the line, and all helpers take their columns from the one shared parser, so
 * each must read or skip every column before the one it wants. Header rows open a record, the rows
 * after it add to it, and the next header row or row 99 hands it to the acceptor. The acceptor
 * must therefore be set before the load starts.
 */
#include "libxdata/parsers/AirportParser.h"

#include "libxdata/world/Runway.h"

namespace xdata {
namespace {

enum RowCode {
    LAND_AIRPORT = 1,
    SEAPLANE_BASE = 16,
    HELIPORT = 17,
    END_OF_FILE = 99,
    LAND_RUNWAY = 100,
    WATER_RUNWAY = 101,
    HELIPAD = 102,
    METADATA = 1302,
};

bool isFrequencyRow(int code) {
    return (code >= 50 && code <= 56) || (code >= 1050 && code <= 1056);
}

} // namespace

AirportParser::AirportParser(const std::string& file) : parser(file) {
    header = parser.parseHeader();
}

AirportParser::AirportParser(const std::string& file, uint64_t begin, uint64_t end)
    : parser(file, begin), end(end), started(begin == 0) {
    // Only the start of the file holds the header lines; parseHeader would throw on the rows in
    // the middle.
    if (begin == 0) {
        header = parser.parseHeader();
    }
}

void AirportParser::loadAirports() {
    currentAirport = {};
    parser.eachLineWhile([this] { return parseLine(); });
}

// False at the first header row past the end.
bool AirportParser::parseLine() {
    // Taken before any field is read, as the offset belongs to the line and decides which piece
    // owns an airport.
    const uint64_t lineOffset = parser.getLineOffset();
    const int code = parser.parseInt();
    const bool isHeaderRow = code == LAND_AIRPORT || code == SEAPLANE_BASE || code == HELIPORT;
    // Only header rows are held against the end, so an airport that began before it still gets its
    // remaining rows. With pieces [0, 1000) and [1000, 2000), a header row at 1000 ends the first
    // piece and opens an airport in the second, so it is read exactly once.
    if (isHeaderRow && lineOffset >= end) {
        finishAirport();
        return false;
    }
    started = started || isHeaderRow;
    if (!started) {
        return true;
    }
    switch (code) {
    case LAND_AIRPORT:
    case SEAPLANE_BASE:
    case HELIPORT:
        finishAirport();
        startAirport();
        break;
    // The record is emptied here, so a header row after this one does not hand the same airport
    // over again.
    case END_OF_FILE:
        finishAirport();
        break;
    case LAND_RUNWAY:
        parseRunway();
        break;
    case WATER_RUNWAY:
        parseWaterway();
        break;
    case HELIPAD:
        parseHelipad();
        break;
    case METADATA:
        parseMetaData();
        break;
    default:
        if (isFrequencyRow(code)) {
            parseFrequency(code);
        }
    }
    return true;
}

void AirportParser::startAirport() {
    currentAirport.elevation = parser.parseInt();
    skipInts(2); // deprecated flags
    currentAirport.id = parser.parseWord();
    currentAirport.name = parser.restOfLine();
}

void AirportParser::finishAirport() {
    // An empty id means that no airport is open, as before the first header row; a header row
    // without an id is dropped here together with its rows.
    if (!currentAirport.id.empty()) {
        acceptor(currentAirport);
    }
    // The acceptor may have moved parts out of the record, so it is replaced as a whole instead of
    // being cleared field by field.
    currentAirport = {};
}

void AirportParser::parseFrequency(int code) {
    auto& entry = currentAirport.frequencies.emplace_back();
    entry.code = code;
    entry.frequency = parser.parseInt();
    entry.description = parser.restOfLine();
}

void AirportParser::parseRunway() {
    auto& runway = currentAirport.runways.emplace_back();
    runway.width = static_cast<float>(parser.parseDouble());
    runway.surfaceType = parser.parseInt();
    skipInts(1);        // shoulder surface
    // Read as a word because it may be a decimal: parseInt would take the 0 of "0.25", and the
    // next parseInt would fail on ".25" and discard the rest of the line, runway ends included.
    parser.parseWord(); // smoothness
    skipInts(3);        // centre-line lights, edge lights, distance signs

    // One object serves all ends, which works because a successful read sets each of its fields.
    // The loop stops when the line has no further name.
    for (AirportData::RunwayEnd end; parseRunwayEnd(end);) {
        runway.ends.push_back(end);
    }
}

bool AirportParser::parseRunwayEnd(AirportData::RunwayEnd& end) {
    // A land runway's end begins with the same columns as a water runway's.
    if (!parseWaterwayEnd(end)) {
        return false;
    }
    end.displacedThreshold = static_cast<float>(parser.parseDouble());
    parser.parseWord(); // overrun length
    skipInts(4);        // markings and three kinds of lights
    return true;
}

void AirportParser::parseWaterway() {
    auto& runway = currentAirport.runways.emplace_back();
    runway.width = static_cast<float>(parser.parseDouble());
    // Water rows have no surface column, so the type is fixed here.
    runway.surfaceType = static_cast<int>(Runway::SurfaceType::WATER);
    skipInts(1); // buoys

    for (AirportData::RunwayEnd end; parseWaterwayEnd(end);) {
        runway.ends.push_back(end);
    }
}

bool AirportParser::parseWaterwayEnd(AirportData::RunwayEnd& end) {
    const std::string_view name = parser.parseWord();
    if (name.empty()) {
        return false;
    }
    end.name = name;
    end.latitude = parser.parseDouble();
    end.longitude = parser.parseDouble();
    // The caller reuses the object, so this is set even though the row has no such column;
    // parseRunwayEnd overwrites it for land runways.
    end.displacedThreshold = 0;
    return true;
}

void AirportParser::parseHelipad() {
    auto& helipad = currentAirport.heliports.emplace_back();
    helipad.name = parser.parseWord();
    helipad.latitude = parser.parseDouble();
    helipad.longitude = parser.parseDouble();
}

void AirportParser::parseMetaData() {
    const std::string_view key = parser.parseWord();
    if (key == "country") {
        // Takes the whole remainder, as the value may contain blanks.
        currentAirport.country = parser.restOfLine();
    } else if (key == "region_code") {
        currentAirport.regionCode = parser.restOfLine();
    } else if (key == "datum_lat") {
        currentAirport.datumLatitude = parser.parseDouble();
    } else if (key == "datum_lon") {
        currentAirport.datumLongitude = parser.parseDouble();
    }
}

// After an unreadable integer the rest of the line is gone, so the columns behind it read as
// missing.
void AirportParser::skipInts(int count) {
    for (int i = 0; i < count; i++) {
        parser.parseInt();
    }
}

} // namespace xdata
