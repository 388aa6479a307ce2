// A world that a test fills from texts through the loaders.
#pragma once

#include "parsers/ParseText.h"
#include "support/LogCapture.h"

namespace test {

class LoaderTest : public testing::Test {
protected:
    // Adds the header and the final row 99.
    template <typename Loader>
    void load(const std::string& rows) {
        // The added line break ends the last row, so a caller may leave it off; texts that end in
        // one merely get a blank line before 99.
        Loader(world).load(dir.write("data", HEADER + rows + "\n99\n"));
    }

    void addAirport(const std::string& id, const Lines& runwayEnds) {
        const auto airport = world->findOrCreateAirport(id);
        for (const auto& name : runwayEnds) {
            airport->addRunway(std::make_shared<xdata::Runway>(name));
        }
    }

    Lines describeFixes(const std::string& id) const {
        Lines lines;
        for (const auto& fix : world->findFixesByRegionAndID("ED", id)) {
            lines.push_back(describe(*fix));
        }
        return lines;
    }

    std::string connectionsOf(const std::string& id, xdata::FixKind kind = xdata::FixKind::WAYPOINT) const {
        return describeConnections(*world->findFixByRegionAndID("ED", id, kind));
    }

    // Members are built from here down and destroyed in reverse, so the capture is in place before
    // the world exists and outlasts it.
    const LogCapture log;
    const TempDir dir;
    // Not const, because some tests swap in a fresh world for each case; the helpers read the
    // pointer at each call.
    std::shared_ptr<xdata::World> world = std::make_shared<xdata::World>();
};

} // namespace test
