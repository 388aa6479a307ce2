// A fake Navigraph charts API on two local HTTPS test servers: the API itself (airport list
// behind a redirect and a HEAD, current cycle, signed cookies, signed chart-list and image
// addresses), and a second host holding the signed files and the enroute tiles, which answer
// only to a valid signature or to the signed cookies.
//
//     test::FakeChartsAPI charts;
//     platform::OnlineConfig online = charts.addTo(test::onlineConfig());
//     charts.setAirports(R"([{"icao_airport_identifier":"EDDM"}])", 1700000000);
//     charts.addChartList("EDDM", R"({"charts":[...]})");
//     ... charts.authorizations() lists the Authorization header of every request, per host.
//
// The API answers 401 to a request whose bearer token the check refuses (by default any
// non-empty token passes). Handlers run on the servers' threads; every operation is safe from
// the test's thread.
#pragma once

#include "platform/OnlineConfig.h"
#include "support/TestServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace test {

class FakeChartsAPI {
public:
    // The query that signs an address; without it the file host answers 403.
    static constexpr const char* SIGNATURE = "Signature=dummy-signature&Expires=4102444800";

    FakeChartsAPI();

    // "https://127.0.0.1:PORT", without a trailing "/".
    std::string chartsUrl() const { return api.url(""); }
    // "https://localhost:PORT2/tiles/": another host and port than the API.
    std::string enrouteUrl() const { return files.url("/tiles/", "localhost"); }
    // The settings with "/Navigraph/chartsUrl" and "/Maps/enrouteUrl" pointing here.
    platform::OnlineConfig addTo(platform::OnlineConfig online) const;

    TestServer& apiServer() { return api; }
    TestServer& fileServer() { return files; }

    void setBearerCheck(std::function<bool(const std::string& token)> check);

    // The list is served from the file host behind a redirect of "/1/airports", with this
    // Last-Modified time (none when -1). Without redirect, "/1/airports" answers it directly.
    void setAirports(const std::string& body, int64_t lastModified, bool redirect = true);
    // Body of "/1/cycles/current", {"id":"2401"} until set.
    void setCycle(const std::string& body);
    // Body of "/1/signed_cookies"; the tiles ask for exactly these cookies. The default is two
    // cookies, "CloudFront-Policy" and "CloudFront-Signature".
    void setSignedCookies(const std::string& body);
    // The chart list of an airport behind its signed address.
    void addChartList(const std::string& icao, const std::string& body);
    // One chart image behind its signed address.
    void addImage(const std::string& icao, const std::string& file, const std::string& png);
    // An answer of the API for the signed address of this path, instead of one on the file host.
    void setSignedAddress(const std::string& icao, const std::string& file, const std::string& address);
    // One enroute tile at "/tiles/" + key + path.
    void addTile(const std::string& key, const std::string& path, const std::string& png);

    // The signed address the API answers for a file of an airport.
    std::string signedAddress(const std::string& icao, const std::string& file) const;

    struct Seen {
        std::string host; // "api" or "files"
        std::string method;
        std::string path;
        std::string authorization; // "" when none was sent
    };
    // Every request to both hosts, the API's first.
    std::vector<Seen> authorizations() const;

private:
    HttpReply authorized(const HttpRequest& request, const std::function<HttpReply()>& answer) const;
    HttpReply signedFile(const HttpRequest& request, const std::string& body) const;

    TestServer api;
    TestServer files;
    mutable std::mutex mutex;
    std::function<bool(const std::string&)> bearerCheck;
    std::map<std::string, std::string> cookies;
};

} // namespace test
