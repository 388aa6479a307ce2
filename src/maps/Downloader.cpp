/*
 * Fetches an address with one curl handle, reused for all transfers of the object, and returns the
 * body. The constructor sets what stays the same; perform adds the address, buffer and cancel flag
 * of one request. Meanwhile curl calls onData, which collects bytes up to the limit, and
 * onProgress, which polls the flag. A cancelled load leaves download without a warning, while
 * other failures are logged once per cause and thrown on. A curl handle serves one thread at a
 * time, and so does an object of this class.
 */
#include "maps/Downloader.h"

#include "libimg/TileSource.h"
#include "platform/Logger.h"
#include "platform/Network.h"

#include <stdexcept>

namespace maps {

namespace {

constexpr const char* USER_AGENT = "Orvix 0.4.7";

std::string curlError(CURLcode code) {
    return std::string("Download error: ") + curl_easy_strerror(code);
}

bool isRedirect(long status) {
    // Other 3xx codes, such as 304, are no redirect here and end in download as a failed load.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

Downloader::Downloader(const platform::OnlineConfig& onlineConfig, DownloadLimits transferLimits)
    : curl(curl_easy_init()), online(onlineConfig), limits(transferLimits) {
    if (!curl) {
        throw std::runtime_error("Couldn't initialize curl");
    }
    // The library must not touch the process's signals from a loader thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, USER_AGENT);
    // Redirects are followed by download itself, so that every address is checked before it is asked.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, online.allowLoopbackHttp ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!online.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, online.caFile.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(limits.totalTimeout.count()));
    // Lets curl refuse a body whose announced length is too large; onData counts what really
    // arrives, so an unannounced length is covered as well.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Downloader::onData);
    // Progress calls are off by default, and without them onProgress could not stop a running
    // transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Downloader::onProgress);
}

Downloader::~Downloader() {
    curl_easy_cleanup(curl);
}

void Downloader::setHideURLs(bool hide) {
    hideURLs = hide;
}

bool Downloader::isValidCookie(const std::string& name, const std::string& value) {
    // These characters would end the header line or blur where a cookie or its name ends. An empty
    // value passes, but one like "ab=" is refused.
    const auto clean = [](const std::string& text) { return text.find_first_of("\r\n;=") == std::string::npos; };
    return !name.empty() && clean(name) && clean(value);
}

void Downloader::setCookies(const std::map<std::string, std::string>& cookies) {
    if (cookies.empty()) {
        return;
    }
    std::string text;
    for (const auto& [name, value] : cookies) {
        if (!isValidCookie(name, value)) {
            // The name may be anything; it is not repeated.
            throw std::invalid_argument("Invalid cookie");
        }
        text += name + "=" + value + "; ";
    }
    // curl copies the string, so the local may go. Two cookies read "a=1; b=2; ". A bad one throws
    // before this point and leaves the handle's cookies as they were.
    curl_easy_setopt(curl, CURLOPT_COOKIE, text.c_str());
    withCookies = true;
}

std::vector<uint8_t> Downloader::download(const std::string& url, std::atomic<bool>& cancel) {
    if (hideURLs) {
        logger::verbose("Downloading...");
    } else {
        logger::verbose("Downloading '%s'", platform::withoutQuery(url).c_str());
    }

    std::string address = url;
    try {
        // Counts the redirects followed so far: a limit of 3 allows four requests, and a redirect
        // in the fourth answer throws.
        for (int redirects = 0;; ++redirects) {
            checkAddress(address);
            Body body;
            body.limit = limits.maxBodyBytes;
            const long status = perform(address, body, cancel);

            // curl owns this string, already resolved against the current address, so it is copied
            // before the handle is used again. A redirect without a target leaves it null and is
            // treated as a bad status.
            char* location = nullptr;
            if (isRedirect(status) && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
                location != nullptr) {
                if (redirects == limits.maxRedirects) {
                    throw std::runtime_error(curlError(CURLE_TOO_MANY_REDIRECTS));
                }
                // The handle sends its cookies with every request, so they would go to the new
                // server too. Without cookies, a change of origin only has to pass checkAddress.
                if (withCookies && platform::originOf(location) != platform::originOf(address)) {
                    throw std::runtime_error("Download error: redirect to another host refused");
                }
                address = location;
                continue;
            }
            if (status != 200) {
                throw img::LoadUnavailable("Download error - HTTP status " + std::to_string(status));
            }
            return std::move(body.bytes);
        }
    } catch (const img::LoadCancelled&) {
        throw;
    } catch (const std::exception& e) {
        warnOnce(address, e.what());
        throw;
    }
}

// The address itself may carry a key or a signature; the server is enough to say what fails.
void Downloader::checkAddress(const std::string& url) const {
    if (!platform::isAllowedAddress(url, online)) {
        throw std::runtime_error("Download error: address refused");
    }
}

void Downloader::warnOnce(const std::string& url, const std::string& cause) {
    if (warnedCauses.insert(cause).second) {
        logger::warn("Couldn't download tiles from %s: %s", platform::originOf(url).c_str(), cause.c_str());
    }
}

long Downloader::perform(const std::string& url, Body& body, std::atomic<bool>& cancel) {
    // Also reached between redirects, so a cancelled load starts no further request.
    if (cancel) {
        throw img::LoadCancelled();
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        throw img::LoadCancelled();
    }
    // When onData refuses a chunk, curl reports only a write error; testing the flag before the
    // general case keeps the real cause.
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        throw std::runtime_error("Download error: response larger than " + std::to_string(limits.maxBodyBytes) +
                                 " bytes");
    }
    if (code != CURLE_OK) {
        throw img::LoadUnavailable(curlError(code));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

size_t Downloader::onData(void* data, size_t size, size_t count, void* userData) {
    auto* body = static_cast<Body*>(userData);
    const size_t length = size * count;
    if (body == nullptr) {
        return 0;
    }
    // The stored size never exceeds the limit, so the subtraction cannot wrap. With 900 of 1000
    // bytes stored, 100 more fit and 101 do not; returning less than length makes curl abort.
    if (length > body->limit - body->bytes.size()) {
        body->tooLarge = true;
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    body->bytes.insert(body->bytes.end(), bytes, bytes + length);
    return length;
}

int Downloader::onProgress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes curl end with CURLE_ABORTED_BY_CALLBACK, which perform turns into
    // LoadCancelled.
    return static_cast<const std::atomic<bool>*>(userData)->load() ? 1 : 0;
}

} // namespace maps
