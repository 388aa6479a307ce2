// One airport as apt.dat describes it.
#pragma once

#include "libxdata/world/Location.h"

#include <string>
#include <vector>

namespace xdata {

// NOT_A_NUMBER marks a coordinate that was not given, so that it cannot be taken for the valid
// position 0, 0. The defaults stand for whatever the file leaves out.
struct AirportData {
    struct Frequency {
        // Rows 50 to 56 count in 10 kHz, rows 1050 to 1056 in kHz.
        int code = 0;
        std::string description;
        int frequency = 0;
    };

    // One end as its row lists it; the threshold stays 0 for water runways, whose rows have no
    // such column.
    struct RunwayEnd {
        std::string name;
        double latitude = NOT_A_NUMBER;
        double longitude = NOT_A_NUMBER;
        float displacedThreshold = 0;
    };

    struct RunwayData {
        float width = 0;
        int surfaceType = 0;
        // In the order of the row, with as many entries as it names ends.
        std::vector<RunwayEnd> ends;
    };

    struct HeliportData {
        std::string name;
        double latitude = NOT_A_NUMBER;
        double longitude = NOT_A_NUMBER;
    };

    std::string id;
    std::string name;
    int elevation = 0;
    // Set only by metadata rows, so an airport without them keeps NOT_A_NUMBER.
    double datumLatitude = NOT_A_NUMBER;
    double datumLongitude = NOT_A_NUMBER;
    std::string regionCode;
    std::string country;
    std::vector<Frequency> frequencies;
    std::vector<RunwayData> runways;
    std::vector<HeliportData> heliports;
};

} // namespace xdata
