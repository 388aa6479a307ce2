#include "chartservices/chartfox/ChartFoxChart.h"

#include "maps/sources/PDFSource.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace chartfox {

namespace {

apis::ChartCategory categoryOf(const nlohmann::json& typeCode) {
    int64_t code = 0;
    if (typeCode.is_number_float()) {
        // A fraction is cut off; a value no integer holds is no known kind.
        const double value = typeCode.get<double>();
        code = std::isfinite(value) && std::fabs(value) < 1e9 ? static_cast<int64_t>(value) : 0;
    } else {
        code = typeCode.get<int64_t>();
    }
    switch (code) {
    case 2:
        return apis::ChartCategory::APT;
    case 6:
        return apis::ChartCategory::DEP;
    case 7:
        return apis::ChartCategory::ARR;
    case 8:
    case 9:
        return apis::ChartCategory::APP;
    default:
        return apis::ChartCategory::REF;
    }
}

// Only blanks are encoded: the rest of the address is the server's, "%" escapes included.
std::string encodeBlanks(const std::string& address) {
    std::string encoded;
    encoded.reserve(address.size());
    for (char c : address) {
        if (c == ' ') {
            encoded += "%20";
        } else {
            encoded += c;
        }
    }
    return encoded;
}

} // namespace

ChartFoxChart::ChartFoxChart(const nlohmann::json& entry, const std::string& icao, uint64_t index)
    : icao(icao), index(index), category(categoryOf(entry.at("type_code"))) {
    const nlohmann::json& identifier = entry.at("identifier");
    if (!identifier.is_null()) {
        name = identifier.get<std::string>();
    } else {
        const nlohmann::json& fallback = entry.at("name");
        if (fallback.is_null()) {
            throw std::runtime_error("No chart name");
        }
        name = fallback.get<std::string>();
    }
    const nlohmann::json& address = entry.at("url");
    if (address.is_null()) {
        throw std::runtime_error("No chart URL");
    }
    url = encodeBlanks(address.get<std::string>());
}

std::string ChartFoxChart::getIndex() const {
    return "CF-" + std::to_string(static_cast<int>(category)) + "-" + std::to_string(index);
}

std::shared_ptr<img::TileSource> ChartFoxChart::createTileSource(bool nightMode) {
    if (pdf.empty()) {
        throw std::runtime_error("Chart not loaded");
    }
    auto source = std::make_shared<maps::PDFSource>(pdf);
    source->setNightMode(nightMode);
    return source;
}

void ChartFoxChart::changeNightMode(std::shared_ptr<img::TileSource> source, bool nightMode) {
    if (auto pdfSource = std::dynamic_pointer_cast<maps::PDFSource>(source)) {
        pdfSource->setNightMode(nightMode);
    }
}

} // namespace chartfox
