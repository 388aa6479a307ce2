/*
 * Fetches charts in two steps: the login client asks the service for a signed address, and a
 * second client then downloads from that address. init() fills the airport list, the enroute key
 * and the cookies, while chart lists and images are fetched on demand. Requests and parsing run
 * without stateMutex, which is taken only to copy results out or put finished ones in. Each image
 * is stamped with the account name before it is handed out.
 */
#include "chartservices/navigraph/NavigraphAPI.h"

#include "maps/Downloader.h"
#include "platform/Logger.h"
#include "platform/Network.h"
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace navigraph {

namespace {

const char* const WATERMARK_FONT = "DejaVuSans.ttf";
constexpr float WATERMARK_SIZE = 20;

} // namespace

// The watermark text starts empty, so the first updateWatermark() always sets up the stamper.
// setCacheDirectory() also loads a stored login when its file exists, so hasLoggedInBefore() can
// answer right after construction.
NavigraphAPI::NavigraphAPI(const std::string& cacheFolder, const platform::OnlineConfig& online)
    : cacheDirectory(cacheFolder), chartsUrl(online.navigraphChartsUrl),
      loginClient(std::make_shared<OIDCClient>(online)), signedClient(online), stamper(WATERMARK_FONT) {
    // The folder is made when the first file goes into it, private as the login's: an unused
    // service leaves no trace in the program folder.
    loginClient->setCacheDirectory(cacheDirectory);
}

// The flag goes with each signed download as its cancel token and is never lowered again.
NavigraphAPI::~NavigraphAPI() {
    signedCancel = true;
}

// Tests only whether a refresh token is held. No request is made, so the provider may still refuse
// that token later.
bool NavigraphAPI::hasLoggedInBefore() const {
    return loginClient->canRelogin();
}

std::string NavigraphAPI::startAuthentication(std::function<void()> onSuccess,
                                              std::function<void(const std::string&)> onFailure) {
    return loginClient->startAuth(std::move(onSuccess), std::move(onFailure));
}

void NavigraphAPI::cancelAuth() {
    loginClient->cancelAuth();
}

void NavigraphAPI::logout() {
    {
        // The lock ends before the login client is called, which takes a lock of its own and
        // deletes the login file. A reader that has already copied the list pointer keeps its list
        // alive.
        std::lock_guard<std::mutex> lock(stateMutex);
        airportList.reset();
        chartCache.clear();
    }
    loginClient->logout();
}

// Each step throws on failure and so skips the ones after it, but what earlier steps stored stays.
// The watermark comes last because the requests before it may have refreshed the login and with it
// the account name.
void NavigraphAPI::init() {
    loadAirports();
    loadCycle();
    loadCookie();
    updateWatermark();
}

void NavigraphAPI::updateWatermark() {
    const std::string text = "Chart linked to Navigraph account \"" + loginClient->getAccountName() + "\"";
    // Setting the stamper again is needed only when the account name changed. Neither the stamper
    // nor the text has a lock, so this must stay on the worker thread, where init() and the image
    // loading run.
    if (text != watermark) {
        stamper.setSize(WATERMARK_SIZE);
        stamper.setText(text);
        watermark = text;
    }
}

// A missing or unusable setting is refused by the HTTP client's address rule; without a login
// nothing is sent at all, and the user is asked to log in.
std::string NavigraphAPI::serviceUrl(const std::string& path) const {
    // Plain joining: each path brings its own leading slash.
    return chartsUrl + path;
}

NavigraphAPI::JSONPointer NavigraphAPI::readAirportFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    auto list = std::make_shared<nlohmann::json>();
    try {
        // The first value; whatever follows it is not looked at.
        in >> *list;
    } catch (const std::exception&) {
        return nullptr;
    }
    return list;
}

// The service's timestamp is part of the file name: time 1700000000 gives
// airports_1700000000.json. A list with a new time therefore misses the cache and is downloaded.
// The time is asked for on every call, so even a cached list needs a working login and connection.
void NavigraphAPI::loadAirports() {
    const std::string url = serviceUrl("/1/airports");
    const int32_t time = loginClient->getTimestamp(url);
    const std::string path = cacheDirectory + "/airports_" + std::to_string(time) + ".json";

    JSONPointer list = platform::fileExists(path) ? readAirportFile(path) : nullptr;
    if (!list) {
        if (platform::fileExists(path)) {
            logger::warn("Airport list cache damaged, downloading it again");
            platform::removeFile(path);
        }
        // Making the folder and writing the file belong to the same attempt as the download, so a
        // failed write also counts as having no list.
        try {
            const nlohmann::json parsed = nlohmann::json::parse(loginClient->get(url));
            // A list cut short by a crash must not be taken for the whole list at the next start.
            platform::mkdirPrivate(cacheDirectory);
            platform::writeFileAtomically(path, parsed.dump(4));
            list = std::make_shared<nlohmann::json>(parsed);
        } catch (...) {
            std::lock_guard<std::mutex> lock(stateMutex);
            // A JSON null replaces the list of an earlier load, and hasChartsFor() then finds no
            // airport. A failure of getTimestamp() above comes before this and leaves the earlier
            // list in place.
            airportList = std::make_shared<nlohmann::json>(nullptr);
            throw;
        }
    }
    std::lock_guard<std::mutex> lock(stateMutex);
    airportList = list;
}

void NavigraphAPI::loadCycle() {
    const nlohmann::json cycle = nlohmann::json::parse(loginClient->get(serviceUrl("/1/cycles/current")));
    const std::string id = cycle.at("id").get<std::string>();
    // Checked before the lock is taken, so a refused id leaves the earlier key as it was.
    if (!isValidKey(id)) {
        throw std::runtime_error("Invalid chart cycle id");
    }
    std::lock_guard<std::mutex> lock(stateMutex);
    enrouteKey = id;
}

void NavigraphAPI::loadCookie() {
    // The parser quotes what it failed on, and the cookies are the account's key to the tiles:
    // its message would carry them into the log and the Providers app.
    const std::string body = loginClient->get(serviceUrl("/1/signed_cookies"));
    const nlohmann::json cookies = nlohmann::json::parse(body, nullptr, false);
    if (cookies.is_discarded()) {
        throw std::runtime_error("Invalid signed cookies");
    }
    // The set is built aside and swapped in whole. One value that is no string, or one refused
    // cookie, throws and leaves the earlier set untouched.
    std::map<std::string, std::string> parsed;
    for (const auto& [name, value] : cookies.items()) {
        const std::string text = value.get<std::string>();
        if (!maps::Downloader::isValidCookie(name, text)) {
            throw std::runtime_error("Invalid signed cookie");
        }
        parsed.emplace(name, text);
    }
    std::lock_guard<std::mutex> lock(stateMutex);
    signedCookies = std::move(parsed);
}

bool NavigraphAPI::hasChartsFor(const std::string& icao) {
    JSONPointer list;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        // Copying the pointer is enough to scan without the lock: a published list is const, and
        // loadAirports() replaces the pointer instead of changing the list.
        list = airportList;
    }
    if (!list || !list->is_structured()) {
        return false;
    }
    for (const auto& airport : *list) {
        // A malformed entry names no airport; the others still do.
        if (!airport.is_object()) {
            continue;
        }
        const auto code = airport.find("icao_airport_identifier");
        if (code != airport.end() && code->is_string() && code->get_ref<const std::string&>() == icao) {
            return true;
        }
    }
    return false;
}

// Looks in the cache first, then asks the service. The lock is released between look-up and
// insertion, so two calls at once for one airport would both insert its charts; the single worker
// thread prevents that. An airport whose reply gave no usable chart leaves no cache entry and is
// asked for again next time.
std::vector<std::shared_ptr<apis::Chart>> NavigraphAPI::getChartsFor(const std::string& icao) {
    std::vector<std::shared_ptr<apis::Chart>> result;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        const auto range = chartCache.equal_range(icao);
        for (auto it = range.first; it != range.second; ++it) {
            result.push_back(it->second);
        }
    }
    if (!result.empty()) {
        return result;
    }

    // The code becomes part of the request path below, so it is checked before the address is
    // built.
    if (!apis::isAirportCode(icao)) {
        logger::warn("Error fetching charts: %s", "Invalid airport code");
        return result;
    }
    std::vector<std::shared_ptr<NavigraphChart>> charts;
    try {
        const nlohmann::json list =
            nlohmann::json::parse(getSigned(serviceUrl("/1/airports/" + icao + "/signedurls/charts.json")));
        const nlohmann::json& entries = list.at("charts");
        if (!entries.is_structured()) {
            throw std::runtime_error("No chart list");
        }
        for (const auto& entry : entries) {
            // An unusable entry costs only itself: of 12 entries with one lacking its file name,
            // 11 charts remain.
            try {
                charts.push_back(std::make_shared<NavigraphChart>(entry));
            } catch (const std::exception& e) {
                logger::warn("Skipping chart entry: %s", e.what());
            }
        }
    } catch (const LoginException&) {
        throw;
    } catch (const std::exception& e) {
        logger::warn("Error fetching charts: %s", e.what());
        throw;
    }

    // Reached only when the whole reply was read, so a failed request never leaves part of a list
    // in the cache.
    std::lock_guard<std::mutex> lock(stateMutex);
    for (const auto& chart : charts) {
        chartCache.emplace(icao, chart);
        result.push_back(chart);
    }
    return result;
}

// Both images are fetched before either is attached. If the night image fails, the chart stays
// unloaded and the next call fetches both again. The file names were checked when the chart was
// constructed, so they cannot change the path.
std::shared_ptr<NavigraphChart> NavigraphAPI::loadChartImages(std::shared_ptr<NavigraphChart> chart) {
    if (!chart || chart->isLoaded()) {
        return chart;
    }
    const std::string prefix = "/1/airports/" + chart->getICAO() + "/signedurls/";
    auto day = getChartImageFromURL(serviceUrl(prefix + chart->getFileDay()));
    auto night = getChartImageFromURL(serviceUrl(prefix + chart->getFileNight()));
    chart->attachImages(std::move(day), std::move(night));
    return chart;
}

std::shared_ptr<img::Image> NavigraphAPI::getChartImageFromURL(const std::string& url) {
    const std::vector<uint8_t> bytes = getSignedBinary(url);
    auto image = std::make_shared<img::Image>();
    logger::verbose("Decoding PNG image");
    image->loadEncodedData(bytes, false);
    logger::verbose("PNG decoded, %dx%d px", image->getWidth(), image->getHeight());
    // Checked before stamping and before createTileSource() scales the calibration points by these
    // sizes; a width of 0 would put both points on the same x.
    if (image->getWidth() == 0 || image->getHeight() == 0) {
        throw std::runtime_error("Invalid chart image");
    }
    // Named by the login that fetched this image, whatever became of the login job.
    updateWatermark();
    stamper.applyStamp(*image, 270);
    return image;
}

// The reply's body is itself the signed address and is returned unchanged.
std::string NavigraphAPI::signedAddress(const std::string& url) {
    const std::string origin = platform::originOf(url);
    // The empty test matters: without it, two addresses that both have no origin would compare as
    // equal. Callers can pass getChartImageFromURL() any address, so the check belongs here, ahead
    // of the request with the token.
    if (origin.empty() || origin != platform::originOf(chartsUrl + "/")) {
        // The token goes only to the service itself.
        throw std::runtime_error("Address outside the charts service refused");
    }
    return loginClient->get(url);
}

std::string NavigraphAPI::getSigned(const std::string& url) {
    // The inner call runs first, so a missing login or a refused address ends this before the
    // signed client sends anything.
    return signedClient.get(signedAddress(url), signedCancel);
}

std::vector<uint8_t> NavigraphAPI::getSignedBinary(const std::string& url) {
    return signedClient.getBinary(signedAddress(url), signedCancel);
}

std::string NavigraphAPI::getEnrouteKey() const {
    std::lock_guard<std::mutex> lock(stateMutex);
    return enrouteKey;
}

std::map<std::string, std::string> NavigraphAPI::getSignedCookies() const {
    std::lock_guard<std::mutex> lock(stateMutex);
    // The caller gets a copy, which a later loadCookie() does not alter.
    return signedCookies;
}

// A fetch may be in either of its two steps, so both clients have to be told; the same holds for
// the two functions below.
void NavigraphAPI::abort() {
    loginClient->abort();
    signedClient.abort();
}

void NavigraphAPI::cancelRequests() {
    loginClient->cancelRequests();
    signedClient.cancelRequests();
}

void NavigraphAPI::resumeRequests() {
    loginClient->resumeRequests();
    signedClient.resumeRequests();
}

} // namespace navigraph
