// The client of the ChartFox chart service: grouped chart lists per airport, chart PDFs and the
// donation address. Used by the chart service's worker only, so it needs no lock.
#pragma once

#include "chartservices/Chart.h"
#include "chartservices/RESTClient.h"
#include "chartservices/chartfox/ChartFoxChart.h"
#include "platform/OnlineConfig.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace chartfox {

class ChartFoxAPI {
public:
    // Takes the service's base address ("/ChartFox/url") and token ("/ChartFox/token").
    explicit ChartFoxAPI(const platform::OnlineConfig& online,
                         const apis::RESTClient::Limits& limits = apis::RESTClient::Limits{});
    ~ChartFoxAPI();
    ChartFoxAPI(const ChartFoxAPI&) = delete;
    ChartFoxAPI& operator=(const ChartFoxAPI&) = delete;

    bool isSupported() const { return true; }
    // Whether the configuration names the service's address.
    bool isConfigured() const { return !baseUrl.empty(); }

    // The airport's charts, not loaded. A failure is logged and thrown, as an apis::ChartListError
    // when it holds charts read until then; a code that is no airport code is not asked for and
    // has none.
    std::vector<std::shared_ptr<apis::Chart>> getChartsFor(const std::string& icao);
    // Downloads the chart's PDF again and attaches it; throws the transfer's failure.
    void loadChart(std::shared_ptr<ChartFoxChart> chart);
    // The address of the donation page; only an https address is given out, since it is opened
    // in the user's browser.
    std::string getDonationLink();

    // Ends the request under way and refuses every later one. Safe from any thread.
    void abort();
    // Ends the request under way with "Cancelled", and every later one until resumeRequests():
    // the chart service's cancel of the job it runs. Safe from any thread.
    void cancelRequests();
    void resumeRequests();

private:
    std::string urlFor(const std::string& path, bool withToken) const;

    std::atomic<bool> cancelToken{false};
    std::string token;
    apis::RESTClient rest;
    std::string baseUrl;
    // The token as it may stand in a query.
    std::string escapedToken;
};

} // namespace chartfox
