/*
 * Runs the whole tablet in a temporary folder for the app tests. start() turns `online` into
 * config.json, loads it with the settings, and only then starts the tablet and attaches the gui to
 * it. stop() takes this down in reverse and prepares a new environment on the same folder, so call
 * it before starting again.
 */
#include "orvix/support/TabletTest.h"

#include "platform/Platform.h"
#include "support/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace test {

TabletTest::TabletTest() {
    platform::mkdir(dir.path() + "charts");
}

// A test may have called stop() already, which then finds no tablet. Each GUI error in the log
// must have been announced through expectGuiException(), or the test fails here.
TabletTest::~TabletTest() {
    stop();
    EXPECT_EQ(log.count("GUI: "), expectedGuiErrors) << testing::PrintToString(log.lines());
}

void TabletTest::start(bool loadNavData) {
    dir.write("config.json",
              platform::formatString(R"({"Orvix": {"loadNavData": %s}, "Online": {"caFile": "%s"}, "Maps": {"topoHost": "%s"},)"
                                     R"( "ChartFox": {"url": "%s", "token": "%s"}})",
                                     loadNavData ? "true" : "false", online.caFile.c_str(), online.topoHost.c_str(),
                                     online.chartFoxUrl.c_str(), online.chartFoxToken.c_str()));
    // The Navigraph keys go in beside the others when a test names a provider.
    if (!online.navigraphIdentityUrl.empty() || !online.navigraphChartsUrl.empty()) {
        std::string config = readFile(dir.path() + "config.json");
        // Removes the closing brace of the whole object; the appended text ends with two, one for
        // "Navigraph" and one for the object.
        config.pop_back();
        config += platform::formatString(
            R"(, "Navigraph": {"chartsUrl": "%s", "identityUrl": "%s", "clientId": "%s", "clientSecret": "%s",)"
            R"( "keyModulus": "%s"}})",
            online.navigraphChartsUrl.c_str(), online.navigraphIdentityUrl.c_str(), online.navigraphClientId.c_str(),
            online.navigraphClientSecret.c_str(), online.navigraphKeyModulus.c_str());
        dir.write("config.json", config);
    }
    // The enroute tiles of the linked account.
    if (!online.enrouteUrl.empty()) {
        nlohmann::json config = nlohmann::json::parse(readFile(dir.path() + "config.json"));
        config["Maps"]["enrouteUrl"] = online.enrouteUrl;
        dir.write("config.json", config.dump());
    }
    env->loadConfig();
    env->loadSettings();
    env->takeCalls();

    tablet = std::make_unique<orvix::Orvix>(env);
    tablet->startApp();
    gui = std::make_unique<GuiHarness>(env->driver, env->toolkit.lock());
    gui->settle();
}

void TabletTest::stop() {
    // Goes first because it works on the driver and toolkit of the running tablet.
    gui.reset();
    if (tablet) {
        tablet->stopApp();
        tablet.reset();
    }
    env = std::make_shared<FakeEnvironment>(dir);
}

void TabletTest::installIcons() const {
    std::filesystem::copy(ORVIX_PROGRAM_DIR "/icons", dir.path() + "icons");
}

void TabletTest::expectGuiException(const std::string& text) {
    EXPECT_THAT(log.lines(), Contains(AllOf(testing::StartsWith("e: Exception in GUI: "), testing::HasSubstr(text))));
    ++expectedGuiErrors;
}

std::vector<std::string> TabletTest::textsFrom(const std::string& first) {
    auto texts = gui->visibleTexts();
    // Drops what comes before `first`; if that isn't shown, the result is empty.
    texts.erase(texts.begin(), std::find(texts.begin(), texts.end(), first));
    // Symbols are the private-use code points from U+F000 on.
    auto isSymbol = [](const std::string& text) { return text.rfind('\xEF', 0) == 0; };
    texts.erase(std::remove_if(texts.begin(), texts.end(), isSymbol), texts.end());
    return texts;
}

} // namespace test
