// Writes an apt.dat. As in the simulator's own, pavement and taxi routes make up most of it.
#pragma once

#include "worldgen/Airport.h"
#include "worldgen/TextFile.h"

#include <string>

namespace worldgen {

class AirportFile {
public:
    // Custom scenery often draws its runways itself and declares them transparent.
    enum class Surfaces { REAL, TRANSPARENT };

    explicit AirportFile(const std::string& path);

    void add(const Airport& airport, Surfaces surfaces);
    void finish() { file.finish(); }

private:
    void writeHeader(const Airport& airport);
    void writeRunway(const Airport& airport, const Runway& runway, Surfaces surfaces);
    void writeApron(const Airport& airport, int number);
    void writeOutline(const Point& centre);
    void writeTaxiRoute(const Point& start, int number);
    void writeFrequencies(const Airport& airport);

    DataFile file;
    Random random{0};
};

} // namespace worldgen
