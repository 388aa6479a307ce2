/*
 * Turns one JSON entry of a chart list into a chart that can be displayed. The constructor refuses
 * entries with unusable fields, but accepts one without a usable geo-reference. attachImages()
 * must supply the images before createTileSource() is called, which throws otherwise. Plan-view
 * corners are kept as fractions of the chart's size and become pixels only once the image's size
 * is known.
 */
#include "chartservices/navigraph/NavigraphChart.h"

#include "maps/sources/ImageSource.h"
#include "platform/Logger.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace navigraph {

namespace {

// Takes integers and floating-point values alike. Anything else, such as null or a string, throws,
// and readGeoReference() then gives up the calibration.
double number(const nlohmann::json& value) {
    if (!value.is_number()) {
        throw std::invalid_argument("not a number");
    }
    return value.get<double>();
}

} // namespace

NavigraphChart::NavigraphChart(const nlohmann::json& entry) {
    fileDay = entry.at("file_day").get<std::string>();
    fileNight = entry.at("file_night").get<std::string>();
    icao = entry.at("icao_airport_identifier").get<std::string>();
    section = entry.at("type").at("section").get<std::string>();
    name = entry.at("procedure_identifier").get<std::string>();
    // Must be a JSON string like the other fields; a bare number throws and the entry is refused.
    index = entry.at("index_number").get<std::string>();

    if (!apis::isAirportCode(icao)) {
        throw std::runtime_error("Invalid airport code in chart entry");
    }
    if (!isSafeFileName(fileDay) || !isSafeFileName(fileNight)) {
        throw std::runtime_error("Invalid chart file name");
    }
    readGeoReference(entry);
}

bool NavigraphChart::isSafeFileName(const std::string& file) {
    // Two dots are refused anywhere in the name, so "a..b.png" fails too.
    if (file.empty() || file.find("..") != std::string::npos || file.find_first_of("/\\?#") != std::string::npos) {
        return false;
    }
    // Unsigned on purpose: where char is signed, bytes from 0x80 up, as in UTF-8 names, would be
    // negative and count as control characters.
    for (unsigned char c : file) {
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// Everything is read into locals first and the fields are set together at the end, so leaving
// early keeps geoReferenced false and no half-filled corners.
void NavigraphChart::readGeoReference(const nlohmann::json& entry) {
    try {
        const nlohmann::json& local = entry.at("bbox_local");
        // Element 2 serves as the width and element 1 as the height, which holds for a box whose
        // other two values are 0.
        const double width = number(local.at(2));
        const double height = number(local.at(1));
        const nlohmann::json& planView = entry.at("planview");
        const nlohmann::json& geo = planView.at("bbox_geo");
        const nlohmann::json& corners = planView.at("bbox_local");
        const double geoValues[4] = {number(geo.at(0)), number(geo.at(1)), number(geo.at(2)), number(geo.at(3))};
        const double x1 = number(corners.at(0));
        const double y1 = number(corners.at(1));
        const double x2 = number(corners.at(2));
        const double y2 = number(corners.at(3));
        // With width 400 and height 600, the corners 40, 540, 360, 60 become 0.1, 0.9, 0.9, 0.1.
        // Dividing by zero gives infinity or NaN here, not an exception, hence the test below.
        const double fractions[4] = {x1 / width, y1 / height, x2 / width, y2 / height};
        for (double fraction : fractions) {
            // A chart of no width or height can place nothing.
            if (!std::isfinite(fraction)) {
                return;
            }
        }
        lon1 = geoValues[0];
        lat1 = geoValues[1];
        lon2 = geoValues[2];
        lat2 = geoValues[3];
        relX1 = fractions[0];
        relY1 = fractions[1];
        relX2 = fractions[2];
        relY2 = fractions[3];
        geoReferenced = true;
    } catch (const std::exception&) {
        // Without a complete geo-reference the chart is still a chart, only not calibrated.
    }
}

// The match is exact and case-sensitive; an unknown or empty section ends up in REF.
apis::ChartCategory NavigraphChart::getCategory() const {
    if (section == "APT") {
        return apis::ChartCategory::APT;
    }
    if (section == "ARR") {
        return apis::ChartCategory::ARR;
    }
    if (section == "DEP") {
        return apis::ChartCategory::DEP;
    }
    if (section == "APP") {
        return apis::ChartCategory::APP;
    }
    return apis::ChartCategory::REF;
}

void NavigraphChart::attachImages(std::shared_ptr<img::Image> day, std::shared_ptr<img::Image> night) {
    dayImage = std::move(day);
    nightImage = std::move(night);
}

std::shared_ptr<img::TileSource> NavigraphChart::createTileSource(bool nightMode) {
    const std::shared_ptr<img::Image> image = nightMode ? nightImage : dayImage;
    if (!image) {
        throw std::runtime_error("Chart not loaded");
    }
    auto source = std::make_shared<maps::ImageSource>(image);
    if (geoReferenced) {
        const double width = image->getWidth();
        const double height = image->getHeight();
        try {
            // Fractions become pixels of this image: 0.1 of a width of 1000 is x = 100.
            source->attachCalibration1(relX1 * width, relY1 * height, lat1, lon1, 0);
            source->attachCalibration2(relX2 * width, relY2 * height, lat2, lon2, 0);
            if (!source->supportsWorldCoords()) {
                throw std::runtime_error("Points give no calibration");
            }
            logger::verbose("Attached geo-reference to chart");
        } catch (const std::exception& e) {
            // The source is still returned, so a chart with bad reference points can be viewed
            // without a position.
            logger::verbose("Invalid geo reference for chart: %s", e.what());
        }
    }
    return source;
}

// Does nothing for another kind of source or while the wanted image is absent. The calibration is
// not attached again here; its pixel points came from the size of the image the source was created
// with.
void NavigraphChart::changeNightMode(std::shared_ptr<img::TileSource> source, bool nightMode) {
    auto imageSource = std::dynamic_pointer_cast<maps::ImageSource>(source);
    std::shared_ptr<img::Image> image = nightMode ? nightImage : dayImage;
    if (imageSource && image) {
        imageSource->changeImage(std::move(image));
    }
}

} // namespace navigraph
