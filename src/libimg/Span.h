// A run of pixel columns or rows, clipped to an image.
#pragma once

#include <algorithm>
#include <cstdint>

namespace img {

struct Span {
    int begin = 0;
    int end = 0;

    int size() const { return end - begin; }
    bool empty() const { return begin == end; }
};

// The part of first..last (both included) inside 0..limit-1. The bounds are 64 bits wide because
// a zoomed-in map puts positions anywhere in the range of int before sizes are added to them.
inline Span clip(int64_t first, int64_t last, int limit) {
    const int64_t begin = std::clamp<int64_t>(first, 0, limit);
    return {static_cast<int>(begin), static_cast<int>(std::clamp<int64_t>(last + 1, begin, limit))};
}

inline Span clipLength(int64_t first, int length, int limit) {
    return clip(first, first + length - 1, limit);
}

inline Span clipAround(int64_t centre, int64_t reach, int limit) {
    return clip(centre - reach, centre + reach, limit);
}

} // namespace img
