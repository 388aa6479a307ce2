// The user's preferences: read from the settings file on construction, written back on destruction.
#pragma once

#include "maps/OverlayConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace orvix {

class Settings {
public:
    explicit Settings(const std::string& file);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // T is bool or std::string. The getters throw when the stored value has another type.
    template <typename T>
    T getSetting(const std::string& pointer, T defaultValue) const;
    template <typename T>
    void setSetting(const std::string& pointer, T value);

    template <typename T>
    T getGeneralSetting(const std::string& name) const {
        return getSetting<T>("/general/" + name, T{});
    }
    template <typename T>
    void setGeneralSetting(const std::string& name, T value) {
        setSetting<T>("/general/" + name, std::move(value));
    }

    // Changes made to this object are saved with the rest.
    std::shared_ptr<maps::OverlayConfig> getOverlayConfig() const { return overlayConfig; }

    static uint32_t colorStringToInt(std::string color, const char* fallbackName);
    static std::string colorIntToString(uint32_t color);

private:
    void init();
    void load();
    void keepUnreadableFile();
    void dropMistypedValues();
    void loadOverlayConfig();
    void saveOverlayConfig();
    void save();

    std::string filePath;
    std::shared_ptr<nlohmann::json> database;
    std::shared_ptr<maps::OverlayConfig> overlayConfig;
    // Off when an unreadable file could not be moved aside: saving would overwrite it.
    bool saveAtExit = true;
};

} // namespace orvix
