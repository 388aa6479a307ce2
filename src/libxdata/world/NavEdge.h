// An edge of the navigation graph: an airway or an instrument procedure.
#pragma once

#include "libxdata/world/AirwayLevel.h"

#include <string>

namespace xdata {

class NavEdge {
public:
    virtual const std::string& getID() const = 0;
    virtual bool supportsLevel(AirwayLevel level) const = 0;
    virtual bool isProcedure() const = 0;
    virtual ~NavEdge() = default;
};

} // namespace xdata
