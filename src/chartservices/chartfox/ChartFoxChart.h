// One chart of a ChartFox list: a PDF at a web location, shown through the PDF tile source.
#pragma once

#include "chartservices/Chart.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace chartfox {

class ChartFoxChart : public apis::Chart {
public:
    // Reads one entry of a chart list; index is its 1-based position in its group. Throws for an
    // entry without a usable name or address.
    ChartFoxChart(const nlohmann::json& entry, const std::string& icao, uint64_t index);

    std::string getICAO() const override { return icao; }
    // "CF-", the category's number, "-" and the index.
    std::string getIndex() const override;
    apis::ChartCategory getCategory() const override { return category; }
    std::string getName() const override { return name; }
    bool isLoaded() const override { return !pdf.empty(); }
    std::shared_ptr<img::TileSource> createTileSource(bool nightMode) override;
    void changeNightMode(std::shared_ptr<img::TileSource> source, bool nightMode) override;

    std::string getURL() const { return url; }
    void attachPDF(const std::vector<uint8_t>& bytes) { pdf = bytes; }

private:
    std::string icao;
    uint64_t index;
    apis::ChartCategory category;
    std::string name;
    std::string url;
    std::vector<uint8_t> pdf;
};

} // namespace chartfox
