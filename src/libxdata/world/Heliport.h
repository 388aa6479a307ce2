// One helipad of an airport.
#pragma once

#include "libxdata/world/NavNode.h"

namespace xdata {

class Heliport : public NavNode {
public:
    explicit Heliport(const std::string& name) : id(name) {}

    const std::string& getID() const override { return id; }
    const Location& getLocation() const override { return location; }
    void setLocation(const Location& position) { location = position; }

private:
    std::string id;
    // Both coordinates are NaN until setLocation runs, so until then a distance to this node is
    // NaN and NodeGrid leaves it out.
    Location location;
};

} // namespace xdata
