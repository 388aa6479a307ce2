// A radio frequency of a navaid or an ATC station, with its description.
#pragma once

#include <string>

namespace xdata {

class Frequency {
public:
    enum class Unit { MHZ = 1, KHZ = 2 };

    Frequency() = default;

    // The value counts the smallest unit: 11830 with 2 decimals is 118.30 MHz.
    Frequency(int frequency, int decimals, Unit unit, const std::string& description);

    std::string getFrequencyString(bool withUnit) const;
    const std::string& getDescription() const { return description; }
    explicit operator bool() const { return unit != Unit{}; }

private:
    int frequency = 0;
    int decimals = 0;
    Unit unit{};
    std::string description;
};

} // namespace xdata
