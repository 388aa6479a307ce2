/*
 * Checks distances on a sphere against arcs worked out by hand, and that invalid locations give
 * nan.
 */
#include "libxdata/world/Location.h"

#include <gtest/gtest.h>

#include <cmath>

using xdata::Location;

constexpr double HALF_CIRCLE = M_PI * 6371000;

TEST(Location, MeasuresGreatCircles) {
    const struct {
        Location from, to;
        double metres;
    } cases[] = {
        {{53.8, 10.7}, {53.8, 10.7}, 0},
        {{0, 0}, {1, 0}, HALF_CIRCLE / 180},
        {{0, 179.5}, {0, -179.5}, HALF_CIRCLE / 180},
        {{60, 0}, {60, 180}, HALF_CIRCLE / 3},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.from.distanceTo(c.to), c.metres, 1e-3);
    }
}

TEST(Location, MeasuresAntipodesDespiteRounding) {
    // Rounding can push an inverse sine or cosine past 1 and yield nan, so many latitudes are
    // tried.
    for (int tenths = 0; tenths <= 900; tenths++) {
        EXPECT_NEAR(Location(tenths / 10.0, 0).distanceTo({-tenths / 10.0, 180}), HALF_CIRCLE, 1) << tenths;
    }
}

TEST(Location, HasNoDistanceWhenInvalid) {
    for (const Location& invalid : {Location(), Location(NAN, 1), Location(1, NAN)}) {
        EXPECT_FALSE(invalid.isValid());
        EXPECT_TRUE(std::isnan(invalid.distanceTo({0, 0})));
    }
}
