// Loads the navigation data of a simulator installation into one world.
#pragma once

#include "libxdata/world/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xdata {

class AirportLoader;
class SearchGraphBuild;

// Set it up on one thread, run load() on any other, and reload only once that has returned.
// cancelLoading() is the one operation that may run beside load().
// Once loaded, the world's route search graph is made on a thread of its own; until it is done nothing but the
// reloads here may change the world, and they wait for it.
class XData {
public:
    enum class LoadStep { AIRPORTS, FIXES, NAVAIDS, AIRWAYS, PROCEDURES, USER_FIXES, METAR, NODE_GRID, FINISHED };

    // Called on the loading thread as each step begins, and with FINISHED after the last one.
    using StepObserver = std::function<void(LoadStep)>;

    // The root folder ends in "/".
    explicit XData(const std::string& xplaneRoot);
    XData(const XData&) = delete;
    XData& operator=(const XData&) = delete;

    // Gives up the search graph's build and waits for its thread.
    ~XData();

    // Finds the custom scenery packs that hold airports.
    void discoverSceneries();

    // The user fix file for load(); empty for none.
    void setUserFixesFilename(std::string file);
    void setStepObserver(StepObserver observer);

    // The threads that read files during load(); the world is the same for any number. At least 1.
    void setThreadCount(unsigned count);

    // Throws when a required file cannot be read, and "Cancelled" after cancelLoading().
    void load();
    // Also gives up the search graph's build.
    void cancelLoading();
    // Returns once the search graph that load() started is made or given up.
    void waitForSearchGraph();
    std::shared_ptr<World> getWorld() const { return world; }

    // These two log their failures instead of throwing.
    void reloadMetar();
    void loadUserFixes(const std::string& file);

private:
    std::string determineNavDataPath() const;
    void beginStep(LoadStep step, const char* message) const;
    void notifyObserver(LoadStep step) const;
    void loadAirports();
    void loadCustomScenery(const AirportLoader& loader);
    void loadProcedures();
    void loadUserFixes();
    // False after logging why not.
    bool addUserFixes(const std::string& file);
    void loadMetar();
    void startSearchGraph();

    std::string xplaneRoot;
    std::string navDataPath;
    std::shared_ptr<World> world;
    std::vector<std::string> customSceneryPaths;
    std::string userFixesFile;
    StepObserver stepObserver;
    unsigned threadCount;
    // After the world, which it reads.
    std::unique_ptr<SearchGraphBuild> searchGraphBuild;
};

} // namespace xdata
