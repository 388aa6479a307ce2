// One chart of the Navigraph charts service: the list fields of one chart entry, the day and
// night images once loaded, and the plan view's geo-reference, which calibrates the image.
#pragma once

#include "chartservices/AirportCode.h"
#include "chartservices/Chart.h"
#include "libimg/Image.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace navigraph {

class NavigraphChart : public apis::Chart {
public:
    // Throws the JSON library's error for a missing or mistyped list field, and
    // std::runtime_error for an airport code or a file name that could change a request path.
    explicit NavigraphChart(const nlohmann::json& entry);

    std::string getICAO() const override { return icao; }
    std::string getIndex() const override { return index; }
    apis::ChartCategory getCategory() const override;
    std::string getName() const override { return name; }
    bool isLoaded() const override { return dayImage && nightImage; }
    std::shared_ptr<img::TileSource> createTileSource(bool nightMode) override;
    void changeNightMode(std::shared_ptr<img::TileSource> source, bool nightMode) override;

    std::string getFileDay() const { return fileDay; }
    std::string getFileNight() const { return fileNight; }
    bool isGeoReferenced() const { return geoReferenced; }

    // Once, on the worker, before the chart is handed to the GUI thread.
    void attachImages(std::shared_ptr<img::Image> day, std::shared_ptr<img::Image> night);

    // A file name goes into a request path: not empty, no '/', '\\', "..", '?', '#' or control
    // characters.
    static bool isSafeFileName(const std::string& file);

private:
    void readGeoReference(const nlohmann::json& entry);

    // Plan-view corners: degrees, and fractions of the chart's width and height.
    double lon1 = 0;
    double relX1 = 0;
    double lon2 = 0;
    double relX2 = 0;
    double lat1 = 0;
    double relY1 = 0;
    double lat2 = 0;
    double relY2 = 0;
    bool geoReferenced = false;

    std::string fileDay;
    std::string fileNight;
    std::string icao;
    std::string section;
    std::string name;
    std::string index;

    std::shared_ptr<img::Image> dayImage;
    std::shared_ptr<img::Image> nightImage;
};

} // namespace navigraph
