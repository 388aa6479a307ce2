// The host that carries the tablet. What every host does alike is here: configuration, settings,
// the job queue of the host's thread and the background load of the navigation world.
#pragma once

#include "environment/Config.h"
#include "environment/Settings.h"
#include "platform/Location.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xdata {
class World;
class XData;
} // namespace xdata

namespace orvix {

class LVGLToolkit;

enum class CommandState { START = 0, CONTINUE = 1, END = 2 };

class Environment {
public:
    using Job = std::function<void()>;
    using CommandHandler = std::function<void(CommandState)>;

    void loadConfig();
    void loadSettings();
    std::shared_ptr<Config> getConfig() const { return config; }
    std::shared_ptr<Settings> getSettings() const { return settings; }

    // Any thread. Throws while the queue is paused.
    void registerEnvironmentCallback(Job job);
    void runEnvironmentCallbacks();
    // Runs what is queued, then refuses further jobs until resumed.
    void pauseEnvironmentJobs();
    void resumeEnvironmentJobs();

    void loadNavWorldInBackground();
    bool isNavWorldReady() const;
    // Waits for a running load. Null when none was started or it failed.
    std::shared_ptr<xdata::World> getNavWorld();
    // Returns once the loader thread has finished.
    void cancelNavWorldLoading();
    // At the end of the program, after cancelNavWorldLoading: the world then stays as it is until the process ends.
    void keepNavWorldUntilExit();

    virtual void onAircraftReload() {}
    virtual std::shared_ptr<LVGLToolkit> createGUIToolkit() = 0;
    virtual void createMenu(const std::string& name) = 0;
    virtual void addMenuEntry(const std::string& label, Job callback) = 0;
    virtual void destroyMenu() = 0;
    virtual void createCommand(const std::string& name, const std::string& description, CommandHandler handler) = 0;
    virtual void destroyCommands() = 0;
    virtual std::string getFontDirectory() = 0;
    virtual std::string getProgramPath() = 0;
    virtual std::string getSettingsDir() = 0;
    virtual std::string getEarthTexturePath() = 0;
    virtual void runInEnvironment(Job job) = 0;
    virtual double getMagneticVariation(double latitude, double longitude) = 0;
    virtual std::string getAirplanePath() = 0;
    virtual void reloadMetar() = 0;
    virtual void loadUserFixes(std::string file) = 0;
    virtual void enableAndPowerPanel() {}
    virtual void setIsInMenu(bool /*inMenu*/) {}
    virtual int getActiveAircraftCount() = 0;
    virtual Location getAircraftLocation(unsigned int index) = 0;
    virtual float getLastFrameTime() = 0;
    virtual ~Environment() = default;

protected:
    virtual std::shared_ptr<xdata::XData> getNavData() = 0;
    virtual void sendUserFixesFilenameToXData(std::string file) = 0;

private:
    // Static, as the loader thread may outlive the derived host when start-up fails.
    static std::shared_ptr<xdata::World> loadNavWorldAsync(const std::shared_ptr<xdata::XData>& navData);

    void setJobsStopped(bool stopped);

    std::shared_ptr<Config> config;
    std::shared_ptr<Settings> settings;
    std::mutex environmentMutex;
    std::vector<Job> environmentJobs;
    std::shared_future<std::shared_ptr<xdata::World>> navWorldFuture;
    std::shared_ptr<xdata::World> navWorld;
    std::atomic<bool> navWorldTaken{false};
    bool jobsStopped = false;
};

} // namespace orvix
