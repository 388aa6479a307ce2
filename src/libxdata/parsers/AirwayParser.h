// Reads the airway segments of earth_awy.dat.
#pragma once

#include "libxdata/parsers/BaseParser.h"
#include "libxdata/parsers/UnknownRows.h"
#include "libxdata/world/AirwayLevel.h"
#include "libxdata/world/FixKind.h"

namespace xdata {

// Written in the file as N, F and B, in this order.
enum class DirectionalRestriction { NONE = 0, FORWARD = 1, BACKWARD = 2 };

// One segment under one airway name. A row that names several airways gives several records that
// differ only in the name.
struct AirwayData {
    std::string beginIdent;
    std::string beginRegion;
    FixKind beginKind = FixKind::WAYPOINT;
    std::string endIdent;
    std::string endRegion;
    FixKind endKind = FixKind::WAYPOINT;
    DirectionalRestriction direction = DirectionalRestriction::NONE;
    AirwayLevel level = AirwayLevel::LOWER;
    std::string name;
};

class AirwayParser {
public:
    using Acceptor = std::function<void(const AirwayData&)>;

    // Reads the header at once, so a file of another kind throws here and not in loadAirways.
    explicit AirwayParser(const std::string& file);

    // Needed before loadAirways, as calling an empty std::function throws.
    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }
    void setWarningHandler(UnknownRowLog::WarningHandler handler) { unknownRows.setWarningHandler(std::move(handler)); }

    // A segment that several airways share is handed over once for each of them.
    void loadAirways();

private:
    void parseLine();
    // Overwrites the segment's name for each call of the acceptor, which has to copy what it wants
    // to keep.
    void acceptForEachName(AirwayData& segment, std::string_view names);
    // This and the two below throw UnknownRowType for a code they do not know, instead of falling
    // back to a default.
    static FixKind parseNavType(int type);
    static DirectionalRestriction parseDirectionalRestriction(std::string_view word);
    static AirwayLevel parseLevel(int level);

    Acceptor acceptor;
    BaseParser parser;
    UnknownRowLog unknownRows;
};

} // namespace xdata
