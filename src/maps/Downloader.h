// Fetches one resource over HTTPS into memory, for the online tile sources. The only tile code that
// touches libcurl; its one transfer handle is reused so that connections to the server stay open.
#pragma once

#include "platform/OnlineConfig.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <curl/curl.h>

namespace maps {

// A stalled or hostile server must not hold the loader thread or fill the memory.
struct DownloadLimits {
    // Includes the TLS handshake.
    std::chrono::seconds connectTimeout{10};
    // A transfer slower than this many bytes a second for lowSpeedTime is aborted.
    long lowSpeedBytesPerSecond = 256;
    std::chrono::seconds lowSpeedTime{20};
    // For one response, redirects not counted.
    std::chrono::seconds totalTimeout{120};
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    int maxRedirects = 5;
};

class Downloader {
public:
    // Certificates are checked against online.caFile, or the system's store when it is empty.
    explicit Downloader(const platform::OnlineConfig& online, DownloadLimits limits = DownloadLimits());
    ~Downloader();

    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // For addresses that carry an access key.
    void setHideURLs(bool hide);

    // Sent with every later request, as "name=value; " for each pair in key order. A pair that
    // isValidCookie refuses throws std::invalid_argument and leaves the cookies as they were.
    // While cookies are set, a redirect to another scheme, host or port is refused, so that
    // they never reach a server they were not meant for.
    void setCookies(const std::map<std::string, std::string>& cookies);

    // A name or value that could end the cookie header or start another pair is refused:
    // CR, LF, ';' or '=' anywhere, or an empty name.
    static bool isValidCookie(const std::string& name, const std::string& value);

    // The body of the final response after at most DownloadLimits::maxRedirects redirects. Throws
    // img::LoadCancelled when the flag is or becomes set, img::LoadUnavailable when the server could
    // not be reached or did not answer 200, std::runtime_error for every other failure. The first
    // failure of each cause is logged as a warning, naming the server but not the address.
    // The flag belongs to the caller and must outlive the call.
    std::vector<uint8_t> download(const std::string& url, std::atomic<bool>& cancel);

    // libcurl's callbacks; userData points to the transfer's Body and to the cancel flag. A zero
    // from onData or a non-zero from onProgress aborts the transfer.
    static size_t onData(void* data, size_t size, size_t count, void* userData);
    static int onProgress(void* userData, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                          curl_off_t uploadNow);

private:
    struct Body {
        std::vector<uint8_t> bytes;
        std::size_t limit = 0;
        bool tooLarge = false;
    };

    void checkAddress(const std::string& url) const;
    long perform(const std::string& url, Body& body, std::atomic<bool>& cancel);
    void warnOnce(const std::string& url, const std::string& cause);

    CURL* const curl;
    const platform::OnlineConfig online;
    const DownloadLimits limits;
    bool hideURLs = false;
    bool withCookies = false;
    // A server that is down fails every tile in view alike.
    std::set<std::string> warnedCauses;
};

} // namespace maps
