// The radio data that a fix can carry: NDB, VOR, DME and localizer.
#pragma once

#include "libxdata/world/Frequency.h"

#include <utility>

namespace xdata {

class RadioNavaid {
public:
    RadioNavaid(Frequency frequency, int range) : frequency(std::move(frequency)), range(range) {}

    const Frequency& getFrequency() const { return frequency; }

    // Nautical miles.
    int getRange() const { return range; }

private:
    Frequency frequency;
    int range;
};

class NDB : public RadioNavaid {
public:
    using RadioNavaid::RadioNavaid;
};

class VOR : public RadioNavaid {
public:
    using RadioNavaid::RadioNavaid;

    // The slaved variation in degrees.
    void setBearing(double degrees) { bearing = degrees; }
    double getBearing() const { return bearing; }

private:
    double bearing = 0;
};

class DME : public RadioNavaid {
public:
    using RadioNavaid::RadioNavaid;

    // Whether it belongs to a VOR or a localizer.
    void setPaired(bool value) { paired = value; }
    bool isPaired() const { return paired; }

private:
    bool paired = false;
};

class ILSLocalizer : public RadioNavaid {
public:
    using RadioNavaid::RadioNavaid;

    // The true course.
    void setRunwayHeading(double degrees) { runwayHeading = degrees; }
    double getRunwayHeading() const { return runwayHeading; }

    // NaN when the data file is too old to give it.
    void setRunwayHeadingMagnetic(double degrees) { runwayHeadingMagnetic = degrees; }
    double getRunwayHeadingMagnetic() const { return runwayHeadingMagnetic; }

    // Whether it comes without a glide slope.
    void setLocalizerOnly(bool value) { localizerOnly = value; }
    bool isLocalizerOnly() const { return localizerOnly; }

private:
    double runwayHeading = 0;
    double runwayHeadingMagnetic = 0;
    bool localizerOnly = false;
};

} // namespace xdata
