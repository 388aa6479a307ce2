/*
 * Collects an airport's data piece by piece and answers lookups on it. Runways and helipads are
 * filed in maps under their identifiers, while terminal fixes and procedures go through addByID
 * into vectors that findByID searches by bisection. The datum and the runway ends share one
 * bounding box, and setLocation resets it, so the datum has to be set before the runways are
 * added. Navaid data comes in through attachILSData, which may rename a runway already filed;
 * exact lookups by the old name then fail.
 */
#include "libxdata/world/Airport.h"

#include "libxdata/Ascii.h"
#include "libxdata/world/Lookup.h"
#include "platform/Logger.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace xdata {
namespace {

struct ATCType {
    Airport::ATCFrequency kind;
    const char* label;
};

// The order is the priority: getInitialATCContactInfo takes the first kind that has a frequency,
// so an airport with UNICOM and GND yields "UCOM".
constexpr ATCType prioritisedATCType[] = {
    {Airport::ATCFrequency::RECORDED, "ATIS"}, {Airport::ATCFrequency::TWR, "TWR"},
    {Airport::ATCFrequency::UNICOM, "UCOM"},   {Airport::ATCFrequency::APP, "APP"},
    {Airport::ATCFrequency::DEP, "DEP"},       {Airport::ATCFrequency::CLD, "CLD"},
    {Airport::ATCFrequency::GND, "GND"},
};

// Inclusive: 09 can take on the name 12 (90 and 120 degrees), but not 13.
constexpr int MAX_RENUMBERING_DEGREES = 30;

// Throws std::invalid_argument for a name that does not begin with a number.
int runwayHeading(const std::string& runwayName) {
    return std::stoi(runwayName.substr(0, 2)) * 10;
}

// The letter that tells parallel runways apart, or 0.
char runwaySide(const std::string& runwayName) {
    return ascii::isLetter(runwayName.back()) ? runwayName.back() : '\0';
}

// Where an element of the identifier is or would go in the list ordered by identifier.
template <typename Element>
auto findByID(const std::vector<std::shared_ptr<Element>>& elements, const std::string& id) {
    // Bisection needs the list sorted by identifier. The result may be the end or a neighbour:
    // looking for B among A and C gives C, so callers must compare the identifier.
    return std::lower_bound(elements.begin(), elements.end(), id,
                            [](const auto& element, const std::string& key) { return element->getID() < key; });
}

// Keeps the first element of an identifier.
template <typename Element>
void addByID(std::vector<std::shared_ptr<Element>>& elements, const std::shared_ptr<Element>& element) {
    const auto place = findByID(elements, element->getID());
    if (place == elements.end() || (*place)->getID() != element->getID()) {
        // Inserting at the lower bound keeps the list sorted for the next search.
        elements.insert(place, element);
    }
}

int angleBetween(int headingA, int headingB) {
    // Headings wrap at north: 360 and 10 differ by 350, which becomes 10.
    const int difference = std::abs(headingA - headingB);
    return difference > 180 ? std::abs(difference - 360) : difference;
}

} // namespace

void Airport::setLocation(const Location& location) {
    datum = location;
    upLeft = location;
    downRight = location;
}

const Location& Airport::getLocation() const {
    if (datum.isValid()) {
        return datum;
    }
    if (!runways.empty()) {
        // The lowest name in string order, not the first one added; a renaming can change which it
        // is.
        return runways.begin()->second->getLocation();
    }
    if (!heliports.empty()) {
        return heliports.begin()->second->getLocation();
    }
    // Invalid here, but still a reference that outlives the call; callers have to check it.
    return datum;
}

const Location& Airport::getLocationUpLeft() const {
    return upLeft.isValid() ? upLeft : getLocation();
}

const Location& Airport::getLocationDownRight() const {
    return downRight.isValid() ? downRight : getLocation();
}

void Airport::extendBox(const Location& location) {
    // Without a datum, the first runway end starts the box.
    if (!upLeft.isValid()) {
        upLeft = location;
        downRight = location;
        return;
    }
    // std::min and std::max keep their first argument when the second is NaN.
    upLeft = {std::max(upLeft.latitude, location.latitude), std::min(upLeft.longitude, location.longitude)};
    downRight = {std::min(downRight.latitude, location.latitude), std::max(downRight.longitude, location.longitude)};
}

void Airport::addATCFrequency(ATCFrequency kind, const Frequency& frequency) {
    atcFrequencies[kind].push_back(frequency);
}

const std::vector<Frequency>& Airport::getATCFrequencies(ATCFrequency kind) const {
    // Lets a kind without frequencies return a reference that stays valid, without adding an entry
    // to the map.
    static const std::vector<Frequency> none;
    const auto entry = atcFrequencies.find(kind);
    return entry == atcFrequencies.end() ? none : entry->second;
}

std::string Airport::getInitialATCContactInfo() const {
    for (const auto& [kind, label] : prioritisedATCType) {
        const auto& frequencies = getATCFrequencies(kind);
        if (!frequencies.empty()) {
            return std::string(label) + "-" + frequencies.front().getFrequencyString(false);
        }
    }
    return "";
}

bool Airport::hasControlTower() const {
    return !getATCFrequencies(ATCFrequency::TWR).empty();
}

void Airport::addRunway(const std::shared_ptr<Runway>& runway) {
    runways.try_emplace(runway->getID(), runway);
    extendBox(runway->getLocation());
}

void Airport::addRunwayEnds(std::shared_ptr<Runway> first, std::shared_ptr<Runway> second) {
    // Filed under the first end only and handed out in this order. The ends are not added to the
    // runways here; addRunway does that.
    runwayPairs.try_emplace(std::move(first), std::move(second));
}

void Airport::addHeliport(const std::shared_ptr<Heliport>& heliport) {
    // Helipads leave the box alone. With no datum and no runways, both corners fall back to the
    // first helipad through getLocation.
    heliports.try_emplace(heliport->getID(), heliport);
}

void Airport::addTerminalFix(const std::shared_ptr<Fix>& fix) {
    addByID(terminalFixes, fix);
}

void Airport::addSID(const std::shared_ptr<SID>& sid) {
    addByID(sids, sid);
}

void Airport::addSTAR(const std::shared_ptr<STAR>& star) {
    addByID(stars, star);
}

void Airport::addApproach(const std::shared_ptr<Approach>& approach) {
    addByID(approaches, approach);
}

std::shared_ptr<Runway> Airport::getRunwayByName(const std::string& runwayName) const {
    return findOrNull(runways, runwayName);
}

std::shared_ptr<Fix> Airport::getTerminalFix(const std::string& fixId) const {
    const auto place = findByID(terminalFixes, fixId);
    return place == terminalFixes.end() || (*place)->getID() != fixId ? nullptr : *place;
}

void Airport::forEachTerminalFix(const std::function<void(const std::shared_ptr<Fix>&)>& fn) const {
    for (const auto& fix : terminalFixes) {
        fn(fix);
    }
}

void Airport::forEachRunway(const std::function<void(std::shared_ptr<Runway>)>& fn) const {
    // The function must not rename runways through getRunwayAndFixName, which erases from the map
    // being walked.
    for (const auto& [runwayName, runway] : runways) {
        fn(runway);
    }
}

void Airport::forEachRunwayPair(const std::function<void(std::shared_ptr<Runway>, std::shared_ptr<Runway>)>& fn) const {
    for (const auto& [first, second] : runwayPairs) {
        fn(first, second);
    }
}

std::shared_ptr<Runway> Airport::getRunwayAndFixName(const std::string& runwayName) {
    if (auto exact = getRunwayByName(runwayName)) {
        return exact;
    }
    auto runway = findRenumberedRunway(runwayName);
    if (runway) {
        logger::info("Renaming runway %s to %s for airport %s due to newer nav data", runway->getID().c_str(),
                     runwayName.c_str(), id.c_str());
        // The entry is filed under the old identifier, so it has to go before the rename; the
        // local pointer keeps the runway alive meanwhile.
        runways.erase(runway->getID());
        runway->rename(runwayName);
        runways.emplace(runwayName, runway);
    }
    return runway;
}

std::shared_ptr<Runway> Airport::findRenumberedRunway(const std::string& runwayName) const {
    // Comes before runwaySide, which needs a name that is not empty: an empty one throws here.
    const int heading = runwayHeading(runwayName);
    for (const auto& [oldName, runway] : runways) {
        // The side has to match exactly: 36L can become 01L, being 10 degrees away, but not 01R or
        // 01. The first match in name order wins.
        if (!oldName.empty() && runwaySide(oldName) == runwaySide(runwayName) &&
            angleBetween(heading, runwayHeading(oldName)) <= MAX_RENUMBERING_DEGREES) {
            return runway;
        }
    }
    return nullptr;
}

void Airport::attachILSData(const std::string& runwayName, std::weak_ptr<Fix> fix) {
    const auto runway = getRunwayAndFixName(runwayName);
    if (!runway) {
        // A name that matches no runway and does not begin with a number fails earlier, with
        // std::invalid_argument from runwayHeading.
        throw std::runtime_error("Unknown runway " + runwayName + " for airport " + id);
    }
    runway->attachILSData(std::move(fix));
}

float Airport::getLongestRunwayLength() const {
    float longest = 0;
    for (const auto& [runwayName, runway] : runways) {
        longest = std::max(longest, runway->getLength());
    }
    return longest;
}

bool Airport::hasOnlyHeliports() const {
    return runways.empty() && !heliports.empty();
}

bool Airport::hasOnlyWaterRunways() const {
    // std::all_of is true for an empty range, so an airport without runways has to be ruled out
    // first.
    return !runways.empty() &&
           std::all_of(runways.begin(), runways.end(), [](const auto& entry) { return entry.second->isWater(); });
}

bool Airport::hasHardRunway() const {
    return std::any_of(runways.begin(), runways.end(),
                       [](const auto& entry) { return entry.second->hasHardSurface(); });
}

void Airport::setCurrentMetar(const std::string& timestamp, const std::string& metar) {
    metarTimestamp = timestamp;
    metarString = metar;
}

void Airport::disconnect() {
    NavNode::disconnect();
    // Runways, helipads and terminal fixes stay and can still be looked up.
    sids.clear();
    stars.clear();
    approaches.clear();
}

} // namespace xdata
