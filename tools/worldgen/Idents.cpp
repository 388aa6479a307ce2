/*
 * Builds random identifiers and names from letter patterns, and remembers the identifiers per
 * scope so that none is handed out twice.
 */
#include "worldgen/Idents.h"

#include "platform/Platform.h"

namespace worldgen {
namespace {

std::string_view charactersFor(char placeholder) {
    switch (placeholder) {
    case 'c':
        return "BCDFGHKLMNPRSTVXZ";
    case 'v':
        return "AEIOU";
    case 'a':
        return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case 'n':
        return "0123456789";
    default:
        return {};
    }
}

} // namespace

// Draws until the insertion succeeds, so the pattern must still have free idents in the scope;
// "aaa" offers 26 * 26 * 26 = 17576.
std::string Idents::unique(const std::string& scope, std::string_view pattern) {
    std::string ident;
    do {
        ident = expand(pattern);
    } while (!taken.insert(scope + ' ' + ident).second);
    return ident;
}

void Idents::reserve(const std::string& scope, const std::string& ident) {
    taken.insert(scope + ' ' + ident);
}

Waypoint Idents::waypoint(const std::string& region, const Point& position, Waypoint::Kind kind) {
    static constexpr const char* FIX_PATTERNS[] = {"cvcvc", "vccvc", "vcvcv", "cvccv"};
    // Fixes get five letters and navaids three, so the two kinds can't clash within a region.
    const char* pattern = kind == Waypoint::Kind::FIX ? random.pick(FIX_PATTERNS) : "aaa";
    return {unique(region, pattern), region, position, kind};
}

std::string Idents::placeName() {
    static constexpr const char* ENDINGS[] = {"ton", "ville", "burg", "field", " Lake", " Creek", "ås", " Valley"};
    const std::string stem = expand("cvcvc");
    // The stem BAKER can become Bakerton. Names aren't recorded as taken, so they may repeat.
    return stem.front() + platform::lower(stem.substr(1)) + random.pick(ENDINGS);
}

std::string Idents::expand(std::string_view pattern) {
    std::string text;
    for (char placeholder : pattern) {
        const std::string_view characters = charactersFor(placeholder);
        // A character that is no placeholder is copied without a draw.
        text += characters.empty() ? placeholder : random.pick(characters);
    }
    return text;
}

} // namespace worldgen
