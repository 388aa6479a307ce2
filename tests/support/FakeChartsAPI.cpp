/*
 * Imitates a charts service with two servers, one that checks bearer tokens and one that checks a
 * signed query or cookies. The setters register handlers; those of the API hand out documents or
 * addresses on the file host, where signedFile() or the cookie comparison decides. Bodies are
 * captured by value, so handlers do not depend on the caller's strings. The token check and the
 * cookies are read at each request and are shared between threads, so the mutex guards them.
 */
#include "support/FakeChartsAPI.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <sstream>

namespace test {

namespace {

// HTTP dates are in GMT and in English: 0 gives "Thu, 01 Jan 1970 00:00:00 GMT". strftime takes
// the names from the locale, so this relies on the "C" locale or an English one.
std::string httpDate(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[64];
    std::strftime(text, sizeof(text), "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

// "a=1; b=2" as name to value.
std::map<std::string, std::string> parseCookieHeader(const std::string& header) {
    std::map<std::string, std::string> result;
    std::istringstream in(header);
    std::string pair;
    while (std::getline(in, pair, ';')) {
        // Blanks before a name are skipped, parts without "=" dropped. Only the first "=" splits,
        // so a value may contain more of them, and for a repeated name the last value wins.
        const auto start = pair.find_first_not_of(' ');
        const auto equals = pair.find('=');
        if (start == std::string::npos || equals == std::string::npos) {
            continue;
        }
        result[pair.substr(start, equals - start)] = pair.substr(equals + 1);
    }
    return result;
}

} // namespace

// The defaults go through the setters, which also register the routes, so a fresh object answers
// for both.
FakeChartsAPI::FakeChartsAPI() : bearerCheck([](const std::string& token) { return !token.empty(); }) {
    setCycle(R"({"id":"2401","name":"AIRAC 2401"})");
    setSignedCookies(R"({"CloudFront-Policy":"cG9saWN5","CloudFront-Signature":"c2lnbmF0dXJl"})");
}

platform::OnlineConfig FakeChartsAPI::addTo(platform::OnlineConfig online) const {
    online.navigraphChartsUrl = chartsUrl();
    online.enrouteUrl = enrouteUrl();
    return online;
}

void FakeChartsAPI::setBearerCheck(std::function<bool(const std::string&)> check) {
    std::lock_guard<std::mutex> lock(mutex);
    bearerCheck = std::move(check);
}

HttpReply FakeChartsAPI::authorized(const HttpRequest& request, const std::function<HttpReply()>& answer) const {
    const std::string header = request.header("Authorization");
    const std::string prefix = "Bearer ";
    // The check is copied and then run without the lock, so it may take its time or call
    // setBearerCheck() itself without a deadlock.
    std::function<bool(const std::string&)> check;
    {
        std::lock_guard<std::mutex> lock(mutex);
        check = bearerCheck;
    }
    // The prefix is compared first, so substr() is only reached when the header is long enough:
    // "Bearer abc" hands "abc" to the check, an absent header none at all.
    if (header.compare(0, prefix.size(), prefix) != 0 || !check(header.substr(prefix.size()))) {
        return HttpReply::withStatus(401, R"({"error":"unauthorized"})");
    }
    return answer();
}

HttpReply FakeChartsAPI::signedFile(const HttpRequest& request, const std::string& body) const {
    // The whole query must be equal, so a further parameter or another order also gives 403.
    if (request.query != SIGNATURE) {
        return HttpReply::withStatus(403, "Missing or wrong signature");
    }
    return HttpReply::ok(body);
}

void FakeChartsAPI::setAirports(const std::string& body, int64_t lastModified, bool redirect) {
    HttpHeaders headers = {{"Content-Type", "application/json"}};
    // Any negative time leaves the header out; 0 is a date like others.
    if (lastModified >= 0) {
        headers.emplace_back("Last-Modified", httpDate(lastModified));
    }
    const HttpReply file = HttpReply::ok(body, headers);
    if (redirect) {
        const std::string target = files.url("/airports/airports.json", "localhost") + "?" + SIGNATURE;
        files.on("*", "/airports/airports.json", [this, file](const HttpRequest& r) {
            HttpReply reply = signedFile(r, file.body);
            // signedFile() knows only the body, so type and date are added on success. A 403 keeps
            // its own headers.
            if (reply.status == 200) {
                reply.headers = file.headers;
            }
            return reply;
        });
        api.on("*", "/1/airports", [this, target](const HttpRequest& r) {
            // The redirect query comes without a token, as it only names the file.
            if (r.method == "GET" && r.hasHeader("Authorization")) {
                return authorized(r, [&] { return HttpReply::redirect(target); });
            }
            return HttpReply::redirect(target);
        });
    } else {
        api.on("*", "/1/airports", [this, file](const HttpRequest& r) {
            // Without the redirect, a HEAD still needs no token, but a GET does.
            if (r.method == "HEAD") {
                return file;
            }
            return authorized(r, [&] { return file; });
        });
    }
}

void FakeChartsAPI::setCycle(const std::string& body) {
    api.on("GET", "/1/cycles/current", [this, body](const HttpRequest& r) {
        return authorized(r, [&] { return HttpReply::ok(body, {{"Content-Type", "application/json"}}); });
    });
}

void FakeChartsAPI::setSignedCookies(const std::string& body) {
    std::map<std::string, std::string> parsed;
    // With these arguments a body that is no JSON gives a discarded value instead of an exception.
    // The cookies are then empty, which closes the tiles, while the body is still served as it is.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object()) {
        for (const auto& [name, value] : json.items()) {
            if (value.is_string()) {
                parsed[name] = value.get<std::string>();
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        cookies = parsed;
    }
    api.on("GET", "/1/signed_cookies", [this, body](const HttpRequest& r) {
        return authorized(r, [&] { return HttpReply::ok(body, {{"Content-Type", "application/json"}}); });
    });
}

std::string FakeChartsAPI::signedAddress(const std::string& icao, const std::string& file) const {
    return files.url("/signed/" + icao + "/" + file, "localhost") + "?" + SIGNATURE;
}

void FakeChartsAPI::setSignedAddress(const std::string& icao, const std::string& file, const std::string& address) {
    api.on("GET", "/1/airports/" + icao + "/signedurls/" + file, [this, address](const HttpRequest& r) {
        return authorized(r, [&] { return HttpReply::ok(address); });
    });
}

void FakeChartsAPI::addChartList(const std::string& icao, const std::string& body) {
    addImage(icao, "charts.json", body);
}

void FakeChartsAPI::addImage(const std::string& icao, const std::string& file, const std::string& content) {
    // Two routes make one file: the API names the address, the file host serves the content there.
    // signedAddress() and the path below must stay the same.
    setSignedAddress(icao, file, signedAddress(icao, file));
    files.on("GET", "/signed/" + icao + "/" + file, [this, content](const HttpRequest& r) { return signedFile(r, content); });
}

void FakeChartsAPI::addTile(const std::string& key, const std::string& path, const std::string& png) {
    // Key and path are joined without a separator, so "abc" and "/1/2/3.png" give
    // "/tiles/abc/1/2/3.png".
    files.on("GET", "/tiles/" + key + path, [this, png](const HttpRequest& r) {
        std::map<std::string, std::string> wanted;
        {
            std::lock_guard<std::mutex> lock(mutex);
            wanted = cookies;
        }
        // Whole maps are compared: a missing, changed or additional cookie is refused, their order
        // does not matter. The test for an empty set comes first, because a request without
        // cookies would equal it.
        if (wanted.empty() || parseCookieHeader(r.header("Cookie")) != wanted) {
            return HttpReply::withStatus(403, "Missing or wrong cookies");
        }
        return HttpReply::ok(png, {{"Content-Type", "image/png"}});
    });
}

std::vector<FakeChartsAPI::Seen> FakeChartsAPI::authorizations() const {
    // Sorted by host and not by time, so the order of requests between the two servers cannot be
    // read from this list.
    std::vector<Seen> seen;
    for (const auto& r : api.requests()) {
        seen.push_back({"api", r.method, r.path, r.header("Authorization")});
    }
    for (const auto& r : files.requests()) {
        seen.push_back({"files", r.method, r.path, r.header("Authorization")});
    }
    return seen;
}

} // namespace test
