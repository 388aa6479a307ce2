// The desktop host: a window of its own beside a simulator installation that it finds on disk.
// Host menus and commands exist only inside a simulator, so they do nothing here.
#pragma once

#include "environment/Environment.h"
#include "environment/SimulatedTraffic.h"
#include "platform/QuitSignals.h"

namespace orvix {

class GlfwGUIDriver;

class StandAloneEnvironment : public Environment {
public:
    StandAloneEnvironment();
    ~StandAloneEnvironment() override;

    // Returns when the window is closed, or after a signal to end the program has closed it.
    void eventLoop(const platform::QuitSignals& quitSignals);

    // The simulator's root folder, ending in "/", or "" when there is no installation.
    static std::string findXPlaneInstallationPath();

    std::shared_ptr<LVGLToolkit> createGUIToolkit() override;
    void createMenu(const std::string&) override {}
    void addMenuEntry(const std::string&, Job) override {}
    void destroyMenu() override {}
    void createCommand(const std::string&, const std::string&, CommandHandler) override {}
    void destroyCommands() override {}
    std::string getFontDirectory() override;
    std::string getProgramPath() override { return programPath; }
    std::string getSettingsDir() override { return programPath; }
    std::string getEarthTexturePath() override;
    void runInEnvironment(Job job) override;
    double getMagneticVariation(double, double) override { return 0; }
    std::string getAirplanePath() override { return ""; }
    void reloadMetar() override;
    void loadUserFixes(std::string file) override;
    int getActiveAircraftCount() override { return SimulatedTraffic::AIRCRAFT_COUNT; }
    Location getAircraftLocation(unsigned int index) override { return traffic.nextLocation(index); }
    float getLastFrameTime() override { return lastFrameTime; }

protected:
    std::shared_ptr<xdata::XData> getNavData() override { return xplaneData; }
    void sendUserFixesFilenameToXData(std::string file) override;

private:
    std::string programPath;
    std::string xplaneRootPath;
    std::shared_ptr<GlfwGUIDriver> driver;
    std::shared_ptr<xdata::XData> xplaneData;
    std::atomic<float> lastFrameTime{0};
    SimulatedTraffic traffic;
};

} // namespace orvix
