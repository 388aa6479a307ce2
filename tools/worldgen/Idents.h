// Invents identifiers and place names. As in real data, an identifier is unique only within its region.
#pragma once

#include "worldgen/Geography.h"
#include "worldgen/Random.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace worldgen {

class Idents {
public:
    explicit Idents(Random& random) : random(random) {}

    // In the pattern, 'c' stands for a consonant, 'v' for a vowel, 'a' for any letter and 'n' for a digit.
    std::string unique(const std::string& scope, std::string_view pattern);
    void reserve(const std::string& scope, const std::string& ident);

    Waypoint waypoint(const std::string& region, const Point& position, Waypoint::Kind kind);
    std::string placeName();

private:
    std::string expand(std::string_view pattern);

    Random& random;
    std::unordered_set<std::string> taken;
};

} // namespace worldgen
