// A SplitMix64 sequence. The standard distributions differ between libraries; this gives the same values everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace worldgen {

class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}

    uint64_t next() {
        uint64_t z = state += 0x9E3779B97F4A7C15;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

    // Both bounds are included.
    int integer(int low, int high) { return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1)); }

    double real(double low, double high) { return low + (high - low) * static_cast<double>(next() >> 11) * 0x1p-53; }

    bool chance(double probability) { return real(0, 1) < probability; }

    template <typename Choices>
    const auto& pick(const Choices& choices) {
        return choices[next() % std::size(choices)];
    }

    // Draws by the choices' `share` members, which add up to 1.
    template <typename Choices>
    const auto& pickByShare(const Choices& choices) {
        double remaining = real(0, 1);
        size_t index = 0;
        while (index + 1 < std::size(choices) && remaining >= choices[index].share) {
            remaining -= choices[index++].share;
        }
        return choices[index];
    }

private:
    uint64_t state;
};

} // namespace worldgen
