// An airport with its runway ends, helipads, frequencies, terminal fixes, procedures and weather.
#pragma once

#include "libxdata/world/Approach.h"
#include "libxdata/world/Fix.h"
#include "libxdata/world/Frequency.h"
#include "libxdata/world/Heliport.h"
#include "libxdata/world/Runway.h"
#include "libxdata/world/SID.h"
#include "libxdata/world/STAR.h"

#include <functional>
#include <map>

namespace xdata {

class Airport : public NavNode {
public:
    enum class ATCFrequency { RECORDED = 0, UNICOM = 1, CLD = 2, GND = 3, TWR = 4, APP = 5, DEP = 6 };

    explicit Airport(const std::string& id) : id(id) {}

    const std::string& getID() const override { return id; }

    void setName(const std::string& newName) { name = newName; }
    const std::string& getName() const { return name; }
    void setElevation(int feet) { elevation = feet; }
    int getElevation() const { return elevation; }
    void setRegion(std::shared_ptr<Region> newRegion) { region = std::move(newRegion); }

    // Sets the datum and shrinks the bounding box to it.
    void setLocation(const Location& location);

    // The datum, else the first runway end, else the first helipad.
    const Location& getLocation() const override;

    // The corners of the box around the datum and the runway ends.
    const Location& getLocationUpLeft() const;
    const Location& getLocationDownRight() const;

    void addATCFrequency(ATCFrequency kind, const Frequency& frequency);
    const std::vector<Frequency>& getATCFrequencies(ATCFrequency kind) const;

    // The station to call first, such as "TWR-118.30"; empty without frequencies.
    std::string getInitialATCContactInfo() const;
    bool hasControlTower() const;

    // Of several elements with one identifier, the first stays.
    void addRunway(const std::shared_ptr<Runway>& runway);
    void addRunwayEnds(std::shared_ptr<Runway> first, std::shared_ptr<Runway> second);
    void addHeliport(const std::shared_ptr<Heliport>& heliport);
    void addTerminalFix(const std::shared_ptr<Fix>& fix);
    void addSID(const std::shared_ptr<SID>& sid);
    void addSTAR(const std::shared_ptr<STAR>& star);
    void addApproach(const std::shared_ptr<Approach>& approach);

    std::shared_ptr<Runway> getRunwayByName(const std::string& runwayName) const;
    std::shared_ptr<Fix> getTerminalFix(const std::string& fixId) const;
    void forEachRunway(const std::function<void(std::shared_ptr<Runway>)>& fn) const;
    void forEachTerminalFix(const std::function<void(const std::shared_ptr<Fix>&)>& fn) const;
    void forEachRunwayPair(const std::function<void(std::shared_ptr<Runway>, std::shared_ptr<Runway>)>& fn) const;

    // Runways are renumbered as the magnetic variation drifts, and navaid data is often newer than
    // the scenery: without an exact match, an end of a close number takes on the name.
    std::shared_ptr<Runway> getRunwayAndFixName(const std::string& runwayName);
    void attachILSData(const std::string& runwayName, std::weak_ptr<Fix> fix);

    float getLongestRunwayLength() const;
    bool hasOnlyHeliports() const;
    bool hasOnlyWaterRunways() const;
    bool hasHardRunway() const;

    size_t countRunwayEnds() const { return runways.size(); }
    size_t countTerminalFixes() const { return terminalFixes.size(); }
    size_t countProcedures() const { return sids.size() + stars.size() + approaches.size(); }

    void setCurrentMetar(const std::string& timestamp, const std::string& metar);
    const std::string& getMetarTimestamp() const { return metarTimestamp; }
    const std::string& getMetarString() const { return metarString; }

    // Also drops the procedures, whose legs may lead back to the airport.
    void disconnect() override;

private:
    template <typename Element>
    using ByName = std::map<std::string, std::shared_ptr<Element>>;

    void extendBox(const Location& location);
    std::shared_ptr<Runway> findRenumberedRunway(const std::string& runwayName) const;

    std::string id;
    std::string name;
    Location datum;
    Location upLeft;
    Location downRight;
    int elevation = 0;
    std::shared_ptr<Region> region;
    std::map<ATCFrequency, std::vector<Frequency>> atcFrequencies;
    ByName<Runway> runways;
    std::map<std::shared_ptr<Runway>, std::shared_ptr<Runway>, ByCreation> runwayPairs;
    ByName<Heliport> heliports;
    // Ordered by identifier: a map's node per element would cost more than the pointer it holds, and there are
    // many more terminal fixes and procedures than airports.
    template <typename Element>
    using ByID = std::vector<std::shared_ptr<Element>>;
    ByID<Fix> terminalFixes;
    ByID<SID> sids;
    ByID<STAR> stars;
    ByID<Approach> approaches;
    std::string metarTimestamp;
    std::string metarString;
};

} // namespace xdata
