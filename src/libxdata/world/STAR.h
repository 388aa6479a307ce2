// A standard terminal arrival route.
#pragma once

#include "libxdata/world/Procedure.h"

#include <functional>

namespace xdata {

class STAR : public Procedure {
public:
    using Visitor = std::function<void(std::shared_ptr<Runway>, std::shared_ptr<Fix>, std::shared_ptr<NavNode>)>;

    using Procedure::Procedure;

    // Calls the function for every pair of a runway end and a global fix where its arrival
    // begins, with the last node of that runway's route.
    void iterate(const Visitor& fn) const;

private:
    std::shared_ptr<NavNode> followCommonRouteBack(const std::shared_ptr<NavNode>& node) const;
};

} // namespace xdata
