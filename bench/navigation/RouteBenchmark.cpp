/*
 * Times route searches over a fixed table of airport pairs, on the lower and then the upper
 * airways, and prints one row per pair and level. Each row comes from repeated searches of the
 * same world; the first supplies the node count and distance, and all of them compete for the best
 * time. An airport missing from the world ends the benchmark with an exception, whereas a search
 * that finds no route still gets its row.
 */
#include "RouteBenchmark.h"

#include "Stopwatch.h"
#include "libxdata/routing/Route.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {
namespace {

using xdata::AirwayLevel;

struct AirportPair {
    const char* kind;
    const char* departure;
    const char* arrival;
};

constexpr AirportPair PAIRS[] = {
    {"short", "EDHL", "EDDH"},  {"short", "KJFK", "KBOS"},       {"short", "NZAA", "NZCH"},
    {"medium", "EDDH", "LEMD"}, {"medium", "KLAX", "KJFK"},      {"medium", "EGLL", "KJFK"},
    {"long", "RJTT", "KBOS"},   {"long", "EGLL", "YSSY"},        {"long", "SAEZ", "WSSS"},
    {"long", "YSSY", "SAEZ"},   {"unreachable", "NZAA", "YSSY"}, {"unreachable", "EDDM", "NZAA"},
};

// Includes the first search, so the loop in benchmarkPair adds six more.
constexpr int RUNS = 7;

struct Search {
    double millis;
    size_t expandedNodes;
    double kilometres; // 0 without a route
};

std::shared_ptr<xdata::Airport> getAirport(const xdata::World& world, const std::string& id) {
    auto airport = world.findAirportByID(id);
    if (!airport) {
        throw std::runtime_error("The world has no airport " + id);
    }
    return airport;
}

// Times all that the route planner waits for: a new route and its search.
Search search(const xdata::World& world, const AirportPair& pair, AirwayLevel level) {
    const Stopwatch stopwatch;
    // Outside the try, so that a missing airport is not mistaken for an unreachable one.
    xdata::Route route(getAirport(world, pair.departure), getAirport(world, pair.arrival));
    route.setAirwayLevel(level);
    try {
        route.find();
    } catch (const std::runtime_error&) {
        // An unreachable destination is a result too, and the most expensive one.
    }
    // A braced list is evaluated from left to right, so the clock is read before the other two
    // getters run.
    return {stopwatch.getMillis(), route.getExpandedNodeCount(), route.getRouteDistance() / 1000};
}

void benchmarkPair(const xdata::World& world, const AirportPair& pair, AirwayLevel level) {
    const Search first = search(world, pair, level);
    double bestMillis = first.millis;
    for (int run = 1; run < RUNS; ++run) {
        bestMillis = std::min(bestMillis, search(world, pair, level).millis);
    }
    std::printf("%-11s %s-%s %5s %9.2f %9.2f %9zu %9.0f\n", pair.kind, pair.departure, pair.arrival,
                level == AirwayLevel::UPPER ? "upper" : "lower", first.millis, bestMillis, first.expandedNodes,
                first.kilometres);
}

} // namespace

void benchmarkRoutes(const xdata::World& world) {
    // The first column is as wide as the kind and the pair below: 11 + 1 + 4 + 1 + 4 = 21.
    std::printf("\n%-21s %5s %9s %9s %9s %9s\n", "route", "level", "first ms", "best ms", "expanded", "km");
    for (const AirportPair& pair : PAIRS) {
        benchmarkPair(world, pair, AirwayLevel::LOWER);
        benchmarkPair(world, pair, AirwayLevel::UPPER);
    }
}

} // namespace bench
