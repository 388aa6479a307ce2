/*
 * Connects the shared host logic to a desktop window and to the navigation data of an installed
 * simulator. The constructor finds the installation through a text file in the user's preferences
 * folder and builds the data source on that path. createGUIToolkit creates the window driver, so
 * it has to run before eventLoop, which uses it. The loop then handles window events and runs the
 * queued jobs on its own thread until the driver reports the end.
 */
#include "environment/StandAloneEnvironment.h"

#include "gui/GlfwGUIDriver.h"
#include "gui/LVGLToolkit.h"
#include "libxdata/XData.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

namespace orvix {
namespace {

// An unset variable gives no folder, as a string must not be built from a null pointer.
std::optional<std::string> folderBelow(const char* variable, const char* subFolder) {
    if (const char* base = std::getenv(variable)) {
        return std::string(base) + subFolder;
    }
    return std::nullopt;
}

std::optional<std::string> preferencesFolder() {
    switch (platform::getPlatform()) {
    case Platform::WINDOWS:
        return folderBelow("LOCALAPPDATA", "");
    case Platform::MAC:
        return folderBelow("HOME", "/Library/Preferences");
    case Platform::LINUX:
        return folderBelow("HOME", "/.x-plane");
    }
    return std::nullopt;
}

// A folder below the simulator's root, with exactly one separator between them.
std::string belowRoot(std::string root, const char* below) {
    // With "/sim//" and "Resources/fonts/" the result is "/sim/Resources/fonts/".
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    return root + "/" + below;
}

} // namespace

// The data source reads xplaneRootPath, so that member must stay declared before xplaneData.
StandAloneEnvironment::StandAloneEnvironment()
    : programPath(platform::getProgramPath()), xplaneRootPath(findXPlaneInstallationPath()),
      xplaneData(std::make_shared<xdata::XData>(xplaneRootPath)) {}

StandAloneEnvironment::~StandAloneEnvironment() {
    logger::verbose("~StandAloneEnvironment");
}

std::string StandAloneEnvironment::findXPlaneInstallationPath() {
    std::string root;
    if (const auto folder = preferencesFolder()) {
        std::getline(std::ifstream(*folder + "/x-plane_install_11.txt"), root);
    }
    // The file may come from an editor on another system, and the navigation data is looked for right after
    // the root's separator: every form ends in exactly one.
    root.erase(root.find_last_not_of(" \t\r") + 1);
    // An empty root stays empty, since belowRoot would turn it into "/", the root of the file
    // system.
    return root.empty() ? root : belowRoot(root, "");
}

void StandAloneEnvironment::eventLoop(const platform::QuitSignals& quitSignals) {
    bool closing = false;
    while (driver->handleEvents()) {
        // The exchange lets killWindow run once, though the signal stays set. The loop goes on
        // until handleEvents returns false.
        if (quitSignals.received() && !std::exchange(closing, true)) {
            logger::info("Closing on a signal to end");
            driver->killWindow();
        }
        runEnvironmentCallbacks();
        // From milliseconds to seconds.
        lastFrameTime = static_cast<float>(driver->getLastDrawTime() / 1000.0);
    }
    driver.reset();
}

std::shared_ptr<LVGLToolkit> StandAloneEnvironment::createGUIToolkit() {
    driver = std::make_shared<GlfwGUIDriver>();
    return std::make_shared<LVGLToolkit>(driver);
}

std::string StandAloneEnvironment::getFontDirectory() {
    return belowRoot(xplaneRootPath, "Resources/fonts/");
}

std::string StandAloneEnvironment::getEarthTexturePath() {
    return belowRoot(xplaneRootPath, "Resources/bitmaps/Earth Orbit Textures/");
}

void StandAloneEnvironment::runInEnvironment(Job job) {
    registerEnvironmentCallback(std::move(job));
}

void StandAloneEnvironment::reloadMetar() {
    xplaneData->reloadMetar();
}

void StandAloneEnvironment::loadUserFixes(std::string file) {
    xplaneData->loadUserFixes(std::move(file));
}

void StandAloneEnvironment::sendUserFixesFilenameToXData(std::string file) {
    xplaneData->setUserFixesFilename(std::move(file));
}

} // namespace orvix
