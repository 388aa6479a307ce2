/*
 * Checks the text of a frequency with and without its unit, and whether it counts as set.
 */
#include "libxdata/world/Frequency.h"

#include <gtest/gtest.h>

using xdata::Frequency;

TEST(Frequency, FormatsItsValue) {
    const struct {
        Frequency frequency;
        std::string plain, withUnit;
        bool isSet;
    } cases[] = {
        {{11805, 2, Frequency::Unit::MHZ, ""}, "118.05", "118.05 MHz", true},
        {{118005, 3, Frequency::Unit::MHZ, ""}, "118.005", "118.005 MHz", true},
        {{118, 0, Frequency::Unit::MHZ, ""}, "118.0", "118.0 MHz", true},
        {{352, 2, Frequency::Unit::KHZ, ""}, "352", "352 kHz", true},
        {{}, "<unit error>", "<unit error>", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.frequency.getFrequencyString(false), c.plain);
        EXPECT_EQ(c.frequency.getFrequencyString(true), c.withUnit);
        EXPECT_EQ(static_cast<bool>(c.frequency), c.isSet);
    }
}
