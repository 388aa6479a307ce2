/*
 * Keeps the preferences as a JSON tree addressed by JSON pointers and mirrors the map overlay part
 * in a plain struct. Loading has a fixed order: built-in defaults, the file on top, removal of
 * values with a wrong type, then filling the struct. Saving goes the other way, from the struct
 * into the tree and from there to disk. Colours are numbers in the struct but names or hex text in
 * the tree.
 */
#include "environment/Settings.h"

#include "platform/Logger.h"
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

using maps::OverlayConfig;
using nlohmann::json;
namespace fs = std::filesystem;

namespace orvix {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t value;
};

constexpr NamedColor colors[] = {
    {"BLACK", 0xff000000}, {"GREY", 0xff303030},  {"WHITE", 0xffffffff},  {"RED", 0xff800000},
    {"BLUE", 0xff0000a0},  {"GREEN", 0xff008000}, {"YELLOW", 0xff808000},
};

// Ties a place in the tree to a member of the struct. Type check, load and save walk the same
// table, so a new switch needs just its entry there.
struct SwitchKey {
    const char* pointer;
    bool OverlayConfig::*field;
};

constexpr SwitchKey SWITCH_KEYS[] = {
    {"/overlay/my_aircraft", &OverlayConfig::my_aircraft},
    {"/overlay/other_aircraft", &OverlayConfig::other_aircraft},
    {"/overlay/airports", &OverlayConfig::airports},
    {"/overlay/airstrips", &OverlayConfig::airstrips},
    {"/overlay/heliports_seaports", &OverlayConfig::heliports_seaports},
    {"/overlay/VORs", &OverlayConfig::VORs},
    {"/overlay/NDBs", &OverlayConfig::NDBs},
    {"/overlay/ILSs", &OverlayConfig::ILSs},
    {"/overlay/waypoints", &OverlayConfig::waypoints},
    {"/overlay/POIs", &OverlayConfig::POIs},
    {"/overlay/VRPs", &OverlayConfig::VRPs},
    {"/overlay/markers", &OverlayConfig::markers},
};

// The default must be a name from the colors table, as colorStringToInt falls back to it and would
// otherwise end at white.
struct ColorKey {
    const char* pointer;
    uint32_t OverlayConfig::*field;
    const char* defaultName;
};

constexpr ColorKey COLOR_KEYS[] = {
    {"/overlay/colors/other_aircraft/below", &OverlayConfig::color_below, "GREEN"},
    {"/overlay/colors/other_aircraft/same", &OverlayConfig::color_same, "BLACK"},
    {"/overlay/colors/other_aircraft/above", &OverlayConfig::color_above, "BLUE"},
};

std::optional<uint32_t> findNamedColor(std::string_view name) {
    for (const NamedColor& color : colors) {
        if (color.name == name) {
            return color.value;
        }
    }
    return std::nullopt;
}

// "#RRGGBB" is opaque; any other number of digits brings its own alpha.
std::optional<uint32_t> parseHexColor(const std::string& text) {
    constexpr size_t RGB_DIGITS = 6;
    if (text.size() <= RGB_DIGITS || text.front() != '#') {
        return std::nullopt;
    }
    try {
        size_t digits = 0;
        const auto value = static_cast<uint32_t>(std::stoll(text.substr(1), &digits, 16));
        // "#FF8000" has six digits and becomes 0xffff8000; "#80FF8000" has eight and stays
        // 0x80ff8000.
        return digits == RGB_DIGITS ? value | 0xff000000 : value;
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

} // namespace

template <typename T>
T Settings::getSetting(const std::string& pointer, T defaultValue) const {
    const json::json_pointer key(pointer);
    return database->contains(key) ? database->at(key).get<T>() : defaultValue;
}

// Creates missing objects on the way, so a key in a new group can be set directly. Throws when the
// path leads through a plain value such as a string.
template <typename T>
void Settings::setSetting(const std::string& pointer, T value) {
    (*database)[json::json_pointer(pointer)] = std::move(value);
}

// The template bodies are in this file, so other files can link just the types instantiated here.
template bool Settings::getSetting(const std::string&, bool) const;
template std::string Settings::getSetting(const std::string&, std::string) const;
template void Settings::setSetting(const std::string&, bool);
template void Settings::setSetting(const std::string&, std::string);

Settings::Settings(const std::string& file) : filePath(file), database(std::make_shared<json>()) {
    init();
    load();
}

Settings::~Settings() {
    save();
}

// A file with {"overlay": {"airports": false}} leaves "general" as set here but drops my_aircraft,
// because the whole overlay member is replaced. loadOverlayConfig then takes that switch from the
// fresh struct.
void Settings::init() {
    *database = {
        {"general", {{"prefs_version", 1}, {"show_fps", true}}},
        {"overlay", {{"my_aircraft", true}}},
    };
}

void Settings::load() {
    // A first start has no file, which is nothing to warn about.
    if (platform::fileExists(filePath)) {
        try {
            // Parsed into a separate value, so that a syntax error leaves the defaults in the
            // database as they were.
            json stored;
            std::ifstream(filePath) >> stored;
            // Replaces whole top-level members, and throws unless the file holds an object.
            database->update(stored);
        } catch (const std::exception&) {
            LOG_WARN("Could not load user settings from %s, using defaults", filePath.c_str());
            keepUnreadableFile();
        }
    }
    // Must come before loadOverlayConfig: its getSetting calls throw on a wrong type, which would
    // leave the constructor.
    dropMistypedValues();
    loadOverlayConfig();
}

// One slip in a hand edit must not cost the pilot every setting: the file moves aside before the defaults are saved.
void Settings::keepUnreadableFile() {
    std::string kept = filePath + ".broken";
    for (int number = 2; platform::fileExists(kept); ++number) {
        kept = filePath + ".broken-" + std::to_string(number);
    }
    std::error_code error;
    fs::rename(fs::u8path(filePath), fs::u8path(kept), error);
    if (error) {
        LOG_ERROR("Could not keep %s as %s: %s; the settings will not be saved", filePath.c_str(), kept.c_str(),
                  error.message().c_str());
        saveAtExit = false;
        return;
    }
    LOG_WARN("Kept the unreadable settings file as %s", kept.c_str());
}

// A slip in a hand-edited file must not stop every later start, or every later save.
void Settings::dropMistypedValues() {
    auto expect = [this](const char* pointer, json::value_t type) {
        const json::json_pointer key(pointer);
        if (database->contains(key) && database->at(key).type() != type) {
            LOG_WARN("Setting %s has the wrong type, using its default", pointer);
            database->at(key.parent_pointer()).erase(key.back());
        }
    };
    // Outer groups come before inner ones and before their members. If overlay is a string, it is
    // erased here, the later checks find nothing below it, and saveOverlayConfig can build the
    // group anew.
    for (const char* group : {"/general", "/overlay", "/overlay/colors", "/overlay/colors/other_aircraft"}) {
        expect(group, json::value_t::object);
    }
    expect("/general/show_fps", json::value_t::boolean);
    expect("/general/useChartFox", json::value_t::boolean);
    expect("/general/userfixes_file", json::value_t::string);
    for (const SwitchKey& key : SWITCH_KEYS) {
        expect(key.pointer, json::value_t::boolean);
    }
    for (const ColorKey& key : COLOR_KEYS) {
        expect(key.pointer, json::value_t::string);
    }
}

void Settings::loadOverlayConfig() {
    overlayConfig = std::make_shared<OverlayConfig>();
    OverlayConfig& config = *overlayConfig;
    for (const SwitchKey& key : SWITCH_KEYS) {
        config.*key.field = getSetting<bool>(key.pointer, config.*key.field);
    }
    for (const ColorKey& key : COLOR_KEYS) {
        config.*key.field = colorStringToInt(getSetting<std::string>(key.pointer, key.defaultName), key.defaultName);
    }
}

// Brings in changes made through the pointer from getOverlayConfig, which don't reach the tree by
// themselves.
void Settings::saveOverlayConfig() {
    const OverlayConfig& config = *overlayConfig;
    for (const SwitchKey& key : SWITCH_KEYS) {
        setSetting<bool>(key.pointer, config.*key.field);
    }
    for (const ColorKey& key : COLOR_KEYS) {
        setSetting<std::string>(key.pointer, colorIntToString(config.*key.field));
    }
}

void Settings::save() {
    if (!saveAtExit) {
        return;
    }
    // Runs in the destructor, where an escaping exception would terminate the program.
    try {
        saveOverlayConfig();
        platform::writeFileAtomically(filePath, database->dump(4));
    } catch (const std::exception& e) {
        // The path is in the line already; of a file error only the system's reason is new.
        const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&e);
        const std::string reason = fileError ? fileError->code().message() : e.what();
        LOG_ERROR("Could not save user settings to %s: %s", filePath.c_str(), reason.c_str());
    }
}

// Tries a name, then hex digits, then the fallback: "green" gives 0xff008000, and "#12" with the
// fallback "BLUE" gives 0xff0000a0.
uint32_t Settings::colorStringToInt(std::string color, const char* fallbackName) {
    color = platform::upper(color);
    if (auto named = findNamedColor(color)) {
        return *named;
    }
    if (auto hex = parseHexColor(color)) {
        return *hex;
    }
    return findNamedColor(fallbackName).value_or(0xffffffff);
}

std::string Settings::colorIntToString(uint32_t color) {
    for (const NamedColor& named : colors) {
        if (named.value == color) {
            return std::string(named.name);
        }
    }
    // Eight padded digits keep the alpha on the way back: 0x00123456 is written as "#00123456",
    // whereas "#123456" would be read as opaque.
    return platform::formatString("#%08x", color);
}

} // namespace orvix
