// One airway of one level; all of its segments share this edge.
#pragma once

#include "libxdata/world/NavEdge.h"

namespace xdata {

class Airway : public NavEdge {
public:
    Airway(const std::string& name, AirwayLevel level) : name(name), level(level) {}

    const std::string& getID() const override { return name; }
    bool supportsLevel(AirwayLevel wanted) const override { return wanted == level; }
    bool isProcedure() const override { return false; }
    AirwayLevel getLevel() const { return level; }

private:
    std::string name;
    AirwayLevel level;
};

} // namespace xdata
