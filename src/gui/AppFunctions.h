// The services that the tablet hands down to its apps and to the file chooser; it outlives them all.
// executeLater and close may be called from any thread, everything else only on the GUI thread.
#pragma once

#include "platform/Location.h"
#include "platform/OnlineConfig.h"

#include <functional>
#include <memory>
#include <string>

namespace apis {
class ChartService;
}

namespace xdata {
class World;
}

namespace orvix {

class Container;
class Settings;

class AppFunctions {
public:
    // 1.0 leaves the picture as it is; less dims it.
    virtual void setBrightness(float brightness) = 0;
    virtual float getBrightness() = 0;
    // Runs the job on the GUI thread in a later pass; dropped once the tablet is stopping.
    virtual void executeLater(std::function<void()> job) = 0;
    // Folders end in "/"; the aircraft's is empty when there is no aircraft.
    virtual std::string getDataPath() = 0;
    virtual std::string getEarthTexturePath() = 0;
    virtual std::string getAirplanePath() = 0;
    // A hidden container that covers the app area.
    virtual std::shared_ptr<Container> createGUIContainer() = 0;
    // Shows the container in the app area in place of the one shown before.
    virtual void showGUIContainer(std::shared_ptr<Container> container) = 0;
    virtual void onHomeButton() = 0;
    // Null when the navigation data is switched off or could not be loaded.
    virtual std::shared_ptr<xdata::World> getNavWorld() = 0;
    virtual void reloadMetar() = 0;
    virtual void loadUserFixes(std::string file) = 0;
    virtual double getMagneticVariation(double latitude, double longitude) = 0;
    // Throws once the tablet is shutting down.
    virtual void close() = 0;
    virtual void setIsInMenu(bool inMenu) = 0;
    virtual std::shared_ptr<apis::ChartService> getChartService() = 0;
    virtual int getActiveAircraftCount() = 0;
    // Index 0 is the user's aircraft.
    virtual Location getAircraftLocation(unsigned int index) = 0;
    // In seconds.
    virtual float getLastFrameTime() = 0;
    virtual std::shared_ptr<Settings> getSettings() = 0;
    // Read once at start from the configuration; any thread.
    virtual const platform::OnlineConfig& getOnlineConfig() = 0;
    virtual ~AppFunctions() = default;
};

} // namespace orvix
