#include "environment/Config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <fstream>
#include <stdexcept>

using nlohmann::json;

namespace orvix {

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

json Config::lookUp(const std::string& pointer) const {
    // Indexing reads a missing member as null by inserting it, hence the copy.
    json copy = *document;
    return copy[json::json_pointer(pointer)];
}

} // namespace orvix
