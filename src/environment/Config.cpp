#include "environment/Config.h"

#include "platform/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

using nlohmann::json;

namespace orvix {

namespace {

// Why the file can't serve as the authorities' bundle, "" when it can. Only the PEM form is
// read by the TLS library.
std::string caFileProblem(const std::string& path) {
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        return std::strerror(errno);
    }
    std::string content;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
        content.append(buffer, read);
    }
    if (std::ferror(file.get())) {
        return std::strerror(errno);
    }
    if (content.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        return "no certificate in it";
    }
    return "";
}

} // namespace

Config::Config(const std::string& file) : document(std::make_shared<json>()) {
    std::ifstream stream(file);
    if (!stream) {
        throw std::runtime_error("Couldn't read config file " + file);
    }
    try {
        stream >> *document;
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Couldn't read config file: ") + e.what());
    }
}

std::string Config::getString(const std::string& pointer) const {
    return lookUp(pointer).get<std::string>();
}

bool Config::getBool(const std::string& pointer) const {
    return lookUp(pointer).get<bool>();
}

int Config::getInt(const std::string& pointer) const {
    const json value = lookUp(pointer);
    if (value.is_number_float()) {
        return static_cast<int>(std::clamp<double>(value.get<double>(), INT_MIN, INT_MAX));
    }
    return value.get<int>();
}

std::string Config::getString(const std::string& pointer, const std::string& fallback) const {
    const json value = lookUp(pointer);
    if (value.is_null()) {
        return fallback;
    }
    if (!value.is_string()) {
        throw std::runtime_error("Config value " + pointer + " must be a string");
    }
    return value.get<std::string>();
}

bool Config::getBool(const std::string& pointer, bool fallback) const {
    const json value = lookUp(pointer);
    if (value.is_null()) {
        return fallback;
    }
    if (!value.is_boolean()) {
        throw std::runtime_error("Config value " + pointer + " must be true or false");
    }
    return value.get<bool>();
}

platform::OnlineConfig Config::getOnlineConfig() const {
    platform::OnlineConfig online;
    online.caFile = getString("/Online/caFile", "");
    // Said here, once: otherwise every request fails later with only a verbose line.
    if (!online.caFile.empty()) {
        const std::string problem = caFileProblem(online.caFile);
        if (!problem.empty()) {
            logger::warn("CA file '%s' of /Online/caFile can't be used, online requests will fail: %s",
                         online.caFile.c_str(), problem.c_str());
        }
    }
    online.allowLoopbackHttp = getBool("/Online/allowLoopbackHttp", false);
    online.topoHost = getString("/Maps/topoHost", "");
    online.enrouteUrl = getString("/Maps/enrouteUrl", "");
    online.chartFoxUrl = getString("/ChartFox/url", "");
    online.chartFoxToken = getString("/ChartFox/token", "");
    online.navigraphChartsUrl = getString("/Navigraph/chartsUrl", "");
    online.navigraphIdentityUrl = getString("/Navigraph/identityUrl", "");
    online.navigraphClientId = getString("/Navigraph/clientId", "");
    online.navigraphClientSecret = getString("/Navigraph/clientSecret", "");
    online.navigraphKeyModulus = getString("/Navigraph/keyModulus", "");
    return online;
}

json Config::lookUp(const std::string& pointer) const {
    // Indexing reads a missing member as null by inserting it, hence the copy.
    json copy = *document;
    return copy[json::json_pointer(pointer)];
}

} // namespace orvix
