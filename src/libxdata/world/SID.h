// A standard instrument departure.
#pragma once

#include "libxdata/world/Procedure.h"

#include <functional>

namespace xdata {

class SID : public Procedure {
public:
    using Procedure::Procedure;

    // Calls the function for every pair of a runway end and a global fix where its departure ends.
    void iterate(const std::function<void(std::shared_ptr<Runway>, std::shared_ptr<Fix>)>& fn) const;

private:
    std::shared_ptr<NavNode> followCommonRoute(const std::shared_ptr<NavNode>& node) const;
};

} // namespace xdata
