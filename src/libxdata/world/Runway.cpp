/*
 * Names a runway's surface, tells whether it counts as hard, and links the runway end to the fix
 * with its localizer.
 */
#include "libxdata/world/Runway.h"

#include <stdexcept>

namespace xdata {

std::string Runway::getSurfaceTypeDescription() const {
    switch (surfaceType) {
    case SurfaceType::ASPHALT:
        return "Asphalt";
    case SurfaceType::CONCRETE:
        return "Concrete";
    case SurfaceType::TURF_OR_GRASS:
        return "Turf/Grass";
    case SurfaceType::DIRT:
        return "Dirt";
    case SurfaceType::GRAVEL:
        return "Gravel";
    case SurfaceType::DRY_LAKEBED:
        return "Dry lakebed";
    case SurfaceType::WATER:
        return "Water";
    case SurfaceType::SNOW_OR_ICE:
        return "Snow/Ice";
    case SurfaceType::TRANSPARENT:
        return "Hard?";
    }
    // Reached by codes outside the enum, and by the zero that a runway has until its surface is
    // set.
    return "Unknown surface";
}

bool Runway::hasHardSurface() const {
    return surfaceType == SurfaceType::ASPHALT || surfaceType == SurfaceType::CONCRETE ||
           surfaceType == SurfaceType::TRANSPARENT;
}

void Runway::attachILSData(std::weak_ptr<Fix> fix) {
    const auto target = fix.lock();
    // Checked before the assignment, so a failed call leaves the earlier link. The link is weak
    // and does not keep the fix alive.
    if (!target || !target->getILSLocalizer()) {
        throw std::runtime_error("Adding ILS fix without ILS data");
    }
    ilsFix = std::move(fix);
}

} // namespace xdata
