#include "chartservices/chartfox/ChartFoxAPI.h"

#include "chartservices/AirportCode.h"
#include "chartservices/Crypto.h"
#include "platform/Logger.h"
#include "platform/Network.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <stdexcept>

namespace chartfox {

namespace {

// Groups and their entries come as objects (values in key order) or arrays; null is none.
void readChartList(const std::string& body, const std::string& icao, std::vector<std::shared_ptr<apis::Chart>>& charts) {
    const nlohmann::json reply = nlohmann::json::parse(body);
    const nlohmann::json& groups = reply.at("charts");
    if (!groups.is_null() && !groups.is_object() && !groups.is_array()) {
        throw std::runtime_error("Invalid chart list");
    }
    for (const nlohmann::json& group : groups) {
        if (!group.is_object()) {
            throw std::runtime_error("Invalid chart group");
        }
        uint64_t index = 0;
        for (const nlohmann::json& entry : group.at("charts")) {
            ++index;
            try {
                charts.push_back(std::make_shared<ChartFoxChart>(entry, icao, index));
            } catch (const std::exception& e) {
                logger::verbose("Ignoring chart: %s", e.what());
            }
        }
    }
}

} // namespace

ChartFoxAPI::ChartFoxAPI(const platform::OnlineConfig& online, const apis::RESTClient::Limits& limits)
    : token(online.chartFoxToken),
      rest(online, limits),
      baseUrl(online.chartFoxUrl),
      escapedToken(apis::Crypto().urlEncode(online.chartFoxToken)) {
    rest.setReferrer("app.orvix");
}

ChartFoxAPI::~ChartFoxAPI() {
    cancelToken = true;
    rest.abort();
}

void ChartFoxAPI::abort() {
    cancelToken = true;
    rest.abort();
}

void ChartFoxAPI::cancelRequests() {
    rest.cancelRequests();
}

void ChartFoxAPI::resumeRequests() {
    rest.resumeRequests();
}

std::vector<std::shared_ptr<apis::Chart>> ChartFoxAPI::getChartsFor(const std::string& icao) {
    std::vector<std::shared_ptr<apis::Chart>> charts;
    if (!apis::isAirportCode(icao)) {
        logger::error("Not an airport code, no ChartFox charts");
        return charts;
    }
    try {
        const std::string body = rest.post(urlFor("/charts/grouped/" + icao, false), {{"token", token}}, cancelToken);
        readChartList(body, icao, charts);
    } catch (const std::exception& e) {
        logger::error("%s", e.what());
        if (charts.empty()) {
            throw;
        }
        throw apis::ChartListError(e.what(), std::move(charts));
    }
    return charts;
}

void ChartFoxAPI::loadChart(std::shared_ptr<ChartFoxChart> chart) {
    // The REST client refuses addresses other than https (and loopback http in tests).
    chart->attachPDF(rest.getBinary(chart->getURL(), cancelToken));
}

std::string ChartFoxAPI::getDonationLink() {
    const nlohmann::json reply = nlohmann::json::parse(rest.get(urlFor("/link/donation", true), cancelToken));
    std::string link = reply.at("link").get<std::string>();
    // Without the loopback test setting only https with a host and no credentials passes.
    if (!platform::isAllowedAddress(link, platform::OnlineConfig{})) {
        throw std::runtime_error("Donation link is no https address");
    }
    return link;
}

std::string ChartFoxAPI::urlFor(const std::string& path, bool withToken) const {
    return baseUrl + path + (withToken ? "?token=" + escapedToken : "");
}

} // namespace chartfox
