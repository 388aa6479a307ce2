// An instrument approach: named transitions that lead to one final approach.
#pragma once

#include "libxdata/world/Procedure.h"

#include <functional>

namespace xdata {

class Approach : public Procedure {
public:
    using Visitor = std::function<void(const std::string&, std::shared_ptr<Fix>, std::shared_ptr<Runway>)>;

    using Procedure::Procedure;

    // The first transition of a name stays; a later final approach replaces the earlier one.
    void addTransition(const std::string& name, const NodeList& nodes);
    void addApproach(const NodeList& nodes);

    // Empty unless the final approach begins at a fix.
    std::shared_ptr<Fix> getStartFix() const;

    // The first runway end of the final approach, if any.
    std::shared_ptr<Runway> getRunway() const;

    // Calls the function for every transition that begins at a global fix.
    void iterateTransitions(const Visitor& fn) const;

    std::string toDebugString() const override;
    void shrinkToFit() override;

private:
    struct Transition {
        std::string name;
        Range range;
    };

    // In name order.
    std::vector<Transition> transitions;
    Range approach;
};

} // namespace xdata
