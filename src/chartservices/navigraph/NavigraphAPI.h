// The client of the Navigraph charts service: the list of airports with charts (kept on disk),
// each airport's chart list, the charts' day and night images with the account's watermark, and
// what the enroute tiles need. Every request to the service carries the account's token through
// the login client; signed addresses that the service hands out are fetched without it.
#pragma once

#include "chartservices/AirportCode.h"
#include "chartservices/Chart.h"
#include "chartservices/RESTClient.h"
#include "chartservices/navigraph/NavigraphChart.h"
#include "chartservices/navigraph/OIDCClient.h"
#include "libimg/Image.h"
#include "libimg/TTFStamper.h"
#include "maps/EnrouteAccess.h"
#include "platform/OnlineConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace navigraph {

class NavigraphAPI : public maps::EnrouteAccess {
public:
    // Takes "/Navigraph/chartsUrl" and the login's settings, and loads a stored login from the
    // folder.
    NavigraphAPI(const std::string& cacheFolder, const platform::OnlineConfig& online);
    ~NavigraphAPI() override;
    NavigraphAPI(const NavigraphAPI&) = delete;
    NavigraphAPI& operator=(const NavigraphAPI&) = delete;

    // Whether this build offers Navigraph at all.
    bool isSupported() const { return true; }
    // Whether the configuration names the charts service's address.
    bool isConfigured() const { return !chartsUrl.empty(); }
    // Whether an account is linked. Any thread.
    bool hasLoggedInBefore() const;

    // GUI thread.
    // The login client's startAuth: both functions run on the login receiver's thread.
    std::string startAuthentication(std::function<void()> onSuccess,
                                    std::function<void(const std::string&)> onFailure = {});
    void cancelAuth();
    // Forgets the airport list and the chart lists and logs out; the enroute key and the cookies
    // stay for the rest of the run.
    void logout();

    // The login job: airport list, cycle and cookies. Worker thread, like the three below.
    void init();
    // Whether the airport list names the code, exactly.
    bool hasChartsFor(const std::string& icao);
    // Cached per airport once a list came. A failure is thrown, and logged unless it is "Login
    // required"; a code that is no airport code is not asked for and has none.
    std::vector<std::shared_ptr<apis::Chart>> getChartsFor(const std::string& icao);
    // Attaches the day and night images unless the chart has them already.
    std::shared_ptr<NavigraphChart> loadChartImages(std::shared_ptr<NavigraphChart> chart);
    // The watermarked image behind a signed address that this address of the service names.
    std::shared_ptr<img::Image> getChartImageFromURL(const std::string& url);

    // The owner's stop: ends a request under way and refuses every later one, and ends the
    // browser login as the login client's abort does. Any thread but the login receiver's.
    void abort();
    // The chart service's cancel of the job it runs: its requests to the service and its downloads
    // from signed addresses end with "Cancelled", and so do later ones until resumeRequests(). A
    // refresh of the login and a browser login's code exchange go on. Any thread.
    void cancelRequests();
    void resumeRequests();

    // Safe from any thread.
    std::string getEnrouteKey() const override;
    std::map<std::string, std::string> getSignedCookies() const override;

private:
    using JSONPointer = std::shared_ptr<const nlohmann::json>;

    void loadAirports();
    void loadCycle();
    void loadCookie();
    // The stamper names the account that is logged in now.
    void updateWatermark();
    // Reads the cached list; a damaged file gives an empty pointer.
    static JSONPointer readAirportFile(const std::string& path);

    // The address of a path of the service.
    std::string serviceUrl(const std::string& path) const;
    // Asks the service (with the token) for a signed address and fetches it (without).
    std::string getSigned(const std::string& url);
    std::vector<uint8_t> getSignedBinary(const std::string& url);
    std::string signedAddress(const std::string& url);

    std::string cacheDirectory;
    std::string chartsUrl;
    std::shared_ptr<OIDCClient> loginClient;
    // The signature authorises these requests; the account's token never goes with them.
    apis::RESTClient signedClient;
    std::atomic<bool> signedCancel{false};

    img::TTFStamper stamper;
    std::string watermark;

    // Guards the four below; held only to read, copy, replace or insert, never during a request.
    mutable std::mutex stateMutex;
    JSONPointer airportList;
    std::string enrouteKey;
    std::multimap<std::string, std::shared_ptr<NavigraphChart>> chartCache;
    std::map<std::string, std::string> signedCookies;
};

} // namespace navigraph
