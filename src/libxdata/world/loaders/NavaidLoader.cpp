/*
 * Attaches radio stations to fixes of the same region and ident, creating a fix where none has
 * room. Each record first gets its fix from findOrCreateFix, and its type then decides what is
 * attached. The order of records matters, as a paired DME can only join a VOR or localizer that is
 * already there. Localizers are also passed on to their airport, which must be loaded before them.
 */
#include "libxdata/world/loaders/NavaidLoader.h"

#include "libxdata/world/loaders/RecordAcceptor.h"

#include <algorithm>
#include <sstream>

namespace xdata {
namespace {

using FixList = std::vector<std::shared_ptr<Fix>>;

// An NDB shares no fix with a VOR or DME, and no navaid displaces another station of its type.
bool hasRoomFor(const Fix& fix, NavaidType type) {
    switch (type) {
    case NavaidType::NDB:
        return !fix.getNDB() && !fix.getVOR() && !fix.getDME();
    case NavaidType::VOR:
        return !fix.getNDB() && !fix.getVOR();
    case NavaidType::DME:
    case NavaidType::DME_SINGLE:
        return !fix.getNDB() && !fix.getDME();
    case NavaidType::ILS_LOC:
    case NavaidType::LOC:
        return !fix.getILSLocalizer();
    default:
        return true;
    }
}

// The nearest of the fixes with a VOR or localizer, if any.
std::shared_ptr<Fix> findDMEPartner(const FixList& fixes, const Location& dme) {
    std::shared_ptr<Fix> nearest;
    for (const auto& fix : fixes) {
        if ((fix->getVOR() || fix->getILSLocalizer()) &&
            (!nearest || dme.distanceTo(fix->getLocation()) < dme.distanceTo(nearest->getLocation()))) {
            nearest = fix;
        }
    }
    return nearest;
}

Frequency vhfFrequency(const NavaidData& record, const std::string& description) {
    return {record.frequency, 2, Frequency::Unit::MHZ, description};
}

std::shared_ptr<NDB> makeNDB(const NavaidData& record) {
    // NDB frequencies are whole kilohertz, hence no decimals, while the VHF stations use megahertz
    // with two.
    return std::make_shared<NDB>(Frequency(record.frequency, 0, Frequency::Unit::KHZ, record.name), record.range);
}

std::shared_ptr<VOR> makeVOR(const NavaidData& record) {
    auto vor = std::make_shared<VOR>(vhfFrequency(record, record.name), record.range);
    vor->setBearing(record.bearing);
    return vor;
}

std::shared_ptr<DME> makeDME(const NavaidData& record) {
    auto dme = std::make_shared<DME>(vhfFrequency(record, record.name), record.range);
    dme->setPaired(record.type == NavaidType::DME);
    return dme;
}

} // namespace

void NavaidLoader::load(const std::string& path) {
    apply(read(path));
}

ParsedFile<NavaidData> NavaidLoader::read(const std::string& path) {
    NavaidParser parser(path);
    return parseWholeFile<NavaidData>(parser, &NavaidParser::loadNavaids);
}

void NavaidLoader::apply(const ParsedFile<NavaidData>& file) {
    acceptWholeFile(*world, "Can't parse navaid", &NavaidData::ident, file,
                    [this](const NavaidData& record) { onNavaidLoaded(record); });
}

void NavaidLoader::onNavaidLoaded(const NavaidData& record) {
    const auto fix = findOrCreateFix(record);
    switch (record.type) {
    case NavaidType::NDB:
        fix->attachNDB(makeNDB(record));
        break;
    case NavaidType::VOR:
        fix->attachVOR(makeVOR(record));
        break;
    case NavaidType::DME:
    case NavaidType::DME_SINGLE:
        fix->attachDME(makeDME(record));
        break;
    case NavaidType::ILS_LOC:
    case NavaidType::LOC:
        attachLocalizer(record, fix);
        break;
    default:
        // Glide slopes, markers and approach path points are no more than a fix.
        break;
    }
}

std::shared_ptr<Fix> NavaidLoader::findOrCreateFix(const NavaidData& record) {
    const Location location(record.latitude, record.longitude);
    FixList fixes = world->findFixesByRegionAndID(record.region, record.ident);
    const auto isTaken = [&record](const auto& fix) { return !hasRoomFor(*fix, record.type); };
    // Fixes without room are only taken off this local list. If the sole match already has a VOR,
    // a second VOR of that ident gets a new fix of its own.
    fixes.erase(std::remove_if(fixes.begin(), fixes.end(), isTaken), fixes.end());

    // Only a new fix takes the record's position; an existing one keeps its own.
    if (fixes.empty()) {
        auto fix = std::make_shared<Fix>(world->findOrCreateRegion(record.region), record.ident, location);
        world->addFix(fix);
        return fix;
    }
    // The ident alone can match several fixes, so a paired DME goes to the nearest one with a VOR
    // or localizer. Without such a partner, and for all other types, the first fix with room is
    // taken.
    const auto partner = record.type == NavaidType::DME ? findDMEPartner(fixes, location) : nullptr;
    return partner ? partner : fixes.front();
}

void NavaidLoader::attachLocalizer(const NavaidData& record, const std::shared_ptr<Fix>& fix) {
    std::string runwayName;
    std::string kind;
    // The name is split at white space: "27L ILS-cat-I" gives the runway "27L" and the kind
    // "ILS-cat-I", which becomes the frequency's description. A missing word leaves its string
    // empty.
    std::istringstream(record.name) >> runwayName >> kind;

    auto localizer = std::make_shared<ILSLocalizer>(vhfFrequency(record, kind), record.range);
    localizer->setRunwayHeading(record.bearing);
    localizer->setRunwayHeadingMagnetic(record.magneticBearing);
    localizer->setLocalizerOnly(record.type == NavaidType::LOC);
    fix->attachILSLocalizer(std::move(localizer));

    // If the airport is unknown, the localizer still stays on its fix and just isn't tied to a
    // runway.
    if (const auto airport = world->findAirportByID(record.terminalArea)) {
        airport->attachILSData(runwayName, fix);
    }
}

} // namespace xdata
