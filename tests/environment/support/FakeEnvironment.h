// A host without a window: a temporary program folder, the scripted driver, and a record of what it was asked.
#pragma once

#include "environment/Environment.h"
#include "gui/support/ScriptedDriver.h"
#include "libxdata/XData.h"
#include "support/Files.h"

#include <map>

namespace test {

class FakeEnvironment : public orvix::Environment {
public:
    // The program folder must outlive the environment, which saves the settings into it.
    explicit FakeEnvironment(const TempDir& programDir, const std::string& xplaneRoot = testdataDir() + "xplane/");

    // Stops the navigation load before its first step, until released or cancelled.
    void holdNavLoad();
    void releaseNavLoad() { navLoadHeld = false; }

    // Returns the calls since the last time, e.g. "createMenu Orvix".
    std::vector<std::string> takeCalls();
    void invoke(const std::string& command, orvix::CommandState state = orvix::CommandState::START);

    const std::shared_ptr<ScriptedDriver> driver = std::make_shared<ScriptedDriver>();
    std::weak_ptr<orvix::LVGLToolkit> toolkit;
    Job menuEntry;
    std::atomic<float> frameTime{0};

    std::shared_ptr<orvix::LVGLToolkit> createGUIToolkit() override;
    void createMenu(const std::string& name) override { record("createMenu " + name); }
    void addMenuEntry(const std::string& label, Job callback) override;
    void destroyMenu() override { record("destroyMenu"); }
    void createCommand(const std::string& name, const std::string& description, CommandHandler handler) override;
    void destroyCommands() override { record("destroyCommands"); }
    std::string getFontDirectory() override { return programPath + "fonts/"; }
    std::string getProgramPath() override { return programPath; }
    std::string getSettingsDir() override { return programPath; }
    std::string getEarthTexturePath() override { return programPath + "earth/"; }
    void runInEnvironment(Job job) override { registerEnvironmentCallback(std::move(job)); }
    double getMagneticVariation(double latitude, double longitude) override { return latitude - longitude; }
    // The program folder's "aircraft/" until set otherwise.
    std::string getAirplanePath() override;
    void setAirplanePath(const std::string& path);
    // Reads the simulator folder's reports again, as the real host does.
    void reloadMetar() override;
    void loadUserFixes(std::string file) override { record("loadUserFixes " + file); }
    void enableAndPowerPanel() override { record("enableAndPowerPanel"); }
    void setIsInMenu(bool inMenu) override { record(inMenu ? "in menu" : "in app"); }
    int getActiveAircraftCount() override { return 2; }
    orvix::Location getAircraftLocation(unsigned int index) override { return {10, 53, 1000.0 * index, 0}; }
    float getLastFrameTime() override { return frameTime; }

protected:
    std::shared_ptr<xdata::XData> getNavData() override { return navData; }
    void sendUserFixesFilenameToXData(std::string file) override { record("userFixesFilename " + file); }

private:
    void record(std::string call);

    const std::string programPath;
    const std::shared_ptr<xdata::XData> navData;
    std::atomic<bool> navLoadHeld{false};
    std::map<std::string, CommandHandler> commands;
    std::mutex airplaneMutex;
    std::string airplanePath;
    std::mutex callsMutex;
    std::vector<std::string> calls;
};

} // namespace test
