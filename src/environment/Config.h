// A read-only JSON file whose values are looked up by JSON pointer.
#pragma once

#include "platform/OnlineConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace orvix {

class Config {
public:
    explicit Config(const std::string& file);

    // These throw when the value is missing or of another type.
    std::string getString(const std::string& pointer) const;
    bool getBool(const std::string& pointer) const;
    int getInt(const std::string& pointer) const;
    // The fallback when the value is missing; another type still throws.
    std::string getString(const std::string& pointer, const std::string& fallback) const;
    bool getBool(const std::string& pointer, bool fallback) const;
    // Every online key is optional: a service without its addresses is simply not configured.
    platform::OnlineConfig getOnlineConfig() const;

private:
    nlohmann::json lookUp(const std::string& pointer) const;

    std::shared_ptr<nlohmann::json> document;
};

} // namespace orvix
