// One end of a runway.
#pragma once

#include "libxdata/world/Fix.h"
#include "libxdata/world/NavNode.h"

namespace xdata {

class Runway : public NavNode {
public:
    // The surface codes of apt.dat; other codes are kept as they are.
    enum class SurfaceType {
        ASPHALT = 1,
        CONCRETE = 2,
        TURF_OR_GRASS = 3,
        DIRT = 4,
        GRAVEL = 5,
        DRY_LAKEBED = 12,
        WATER = 13,
        SNOW_OR_ICE = 14,
        TRANSPARENT = 15,
    };

    explicit Runway(const std::string& name) : id(name) {}

    const std::string& getID() const override { return id; }
    const Location& getLocation() const override { return location; }
    bool isRunway() const override { return true; }

    void rename(const std::string& name) { id = name; }
    void setLocation(const Location& position) { location = position; }

    // Metres; NaN when not known.
    void setWidth(float metres) { width = metres; }
    float getWidth() const { return width; }
    void setLength(float metres) { length = metres; }
    float getLength() const { return length; }

    void setSurfaceType(SurfaceType type) { surfaceType = type; }
    SurfaceType getSurfaceType() const { return surfaceType; }
    std::string getSurfaceTypeDescription() const;
    bool hasHardSurface() const;
    bool isWater() const { return surfaceType == SurfaceType::WATER; }

    // Throws unless the fix carries a localizer.
    void attachILSData(std::weak_ptr<Fix> fix);
    std::shared_ptr<Fix> getILSData() const { return ilsFix.lock(); }

private:
    std::string id;
    Location location;
    float width = NOT_A_NUMBER;
    float length = NOT_A_NUMBER;
    SurfaceType surfaceType{};
    std::weak_ptr<Fix> ilsFix;
};

} // namespace xdata
