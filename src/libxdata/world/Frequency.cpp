/*
 * Turns a scaled integer frequency into text according to its unit.
 */
#include "libxdata/world/Frequency.h"

#include "platform/Platform.h"

#include <algorithm>

namespace xdata {
namespace {

std::string formatFixedPoint(int value, int decimals) {
    int divisor = 1;
    for (int i = 0; i < decimals; i++) {
        divisor *= 10;
    }
    // The remainder is padded to the number of decimals: 11805 with 2 gives 11805 / 100 = 118 and
    // 5, printed as 118.05.
    return platform::formatString("%d.%0*d", value / divisor, std::max(decimals, 0), value % divisor);
}

} // namespace

Frequency::Frequency(int frequency, int decimals, Unit unit, const std::string& description)
    : frequency(frequency), decimals(decimals), unit(unit), description(description) {}

std::string Frequency::getFrequencyString(bool withUnit) const {
    switch (unit) {
    case Unit::MHZ:
        return formatFixedPoint(frequency, decimals) + (withUnit ? " MHz" : "");
    case Unit::KHZ:
        return std::to_string(frequency) + (withUnit ? " kHz" : "");
    }
    // Reached by a default-constructed frequency, whose unit is 0.
    return "<unit error>";
}

} // namespace xdata
