/*
 * Sets up libcurl once per process and judges web addresses purely as text, without resolving a
 * name or contacting a server. isAllowedAddress and originOf take an address apart in the same
 * way: lower-cased first, then the scheme before "://", then the authority up to the first "/",
 * "?" or "#". The address functions keep nothing between calls.
 */
#include "platform/Network.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

namespace platform {

// If the set-up throws, std::call_once leaves the flag unset, so a later call tries again. Callers
// that arrive while it runs wait for it to finish.
void initNetworkLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("Couldn't initialise the HTTP library");
        }
        // Released by the process's exit; a cleanup in a static destructor could run while a
        // thread of a failed start-up is still inside the library.
    });
}

namespace {

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for bytes above 127, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool isAllowedAddress(const std::string& url, const OnlineConfig& online) {
    const std::string lower = lowerCase(url);
    const std::string::size_type schemeEnd = lower.find("://");
    if (schemeEnd == std::string::npos) {
        return false;
    }
    const std::string scheme = lower.substr(0, schemeEnd);
    const std::string::size_type hostStart = schemeEnd + 3;
    const std::string::size_type hostEnd = lower.find_first_of("/?#", hostStart);
    std::string authority = lower.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (authority.find('@') != std::string::npos) {
        // Credentials in an address would hide its real host from a reader.
        return false;
    }
    const std::string::size_type colon = authority.rfind(':');
    const std::string host = colon == std::string::npos ? authority : authority.substr(0, colon);
    if (host.empty()) {
        return false;
    }
    if (scheme == "https") {
        return true;
    }
    if (scheme != "http" || !online.allowLoopbackHttp) {
        return false;
    }
    // The leading dot matters: "api.localhost" passes, "notlocalhost" does not.
    return host == "127.0.0.1" || host == "localhost" || endsWith(host, ".localhost");
}

std::string originOf(const std::string& url) {
    const std::string lower = lowerCase(url);
    const std::string::size_type schemeEnd = lower.find("://");
    if (schemeEnd == std::string::npos) {
        return "";
    }
    const std::string scheme = lower.substr(0, schemeEnd);
    const std::string::size_type hostStart = schemeEnd + 3;
    const std::string::size_type hostEnd = lower.find_first_of("/?#", hostStart);
    std::string authority = lower.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    authority = authority.substr(authority.find('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    // A colon after the last "]" separates the port, also for bracketed IPv6 hosts.
    const std::string::size_type colon = authority.rfind(':');
    const std::string::size_type bracket = authority.rfind(']');
    if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket)) {
        authority += scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
    }
    return scheme + "://" + authority;
}

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find('?'));
}

} // namespace platform
