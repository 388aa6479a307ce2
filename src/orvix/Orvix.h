// The tablet controller between host and apps: builds the screen, serves the apps, answers the
// host's commands and takes everything down again in order.
#pragma once

#include "environment/Environment.h"
#include "gui/AppFunctions.h"
#include "orvix/AppId.h"

namespace orvix {

class AppLauncher;
class HeaderApp;
class Label;

class Orvix : public AppFunctions {
public:
    // Main thread.
    explicit Orvix(std::shared_ptr<Environment> host);
    ~Orvix() override;
    // Apps work through a plain AppFunctions pointer, so the controller has to stay one object at
    // one address.
    Orvix(const Orvix&) = delete;
    Orvix& operator=(const Orvix&) = delete;

    void startApp();
    void toggleTablet();
    bool isShown() const;
    void stopApp();

    // What the host's commands do. All but the click are posted to the GUI thread, and have no
    // effect while there is no launcher yet.
    void zoomIn();
    void zoomOut();
    void recentre();
    void panLeft();
    void panRight();
    void panUp();
    void panDown();
    void showApp(AppId id);
    void handleLeftClick(bool pressed);
    void handleWheel(bool up);

    void setBrightness(float brightness) override;
    float getBrightness() override;
    // Apps use this to bring results from worker threads to the GUI, and to put off work that
    // would release the widget whose handler is still running.
    void executeLater(std::function<void()> job) override;
    // Callers append names directly, as in getDataPath() + "icons/", so the path has to end with a
    // separator.
    std::string getDataPath() override { return environment->getProgramPath(); }
    std::string getEarthTexturePath() override { return environment->getEarthTexturePath(); }
    std::string getAirplanePath() override { return environment->getAirplanePath(); }
    std::shared_ptr<Container> createGUIContainer() override;
    void showGUIContainer(std::shared_ptr<Container> container) override;
    void onHomeButton() override { showAppLauncher(); }
    // Can be null: AirportApp tests it before each search and tells the user that there is no
    // navigation data.
    std::shared_ptr<xdata::World> getNavWorld() override { return environment->getNavWorld(); }
    void reloadMetar() override;
    void loadUserFixes(std::string file) override { environment->loadUserFixes(std::move(file)); }
    // AirportApp adds the result to a true course to get the magnetic one: a true course of 90 and
    // a result of 3 give 93.
    double getMagneticVariation(double latitude, double longitude) override;
    void close() override;
    void setIsInMenu(bool inMenu) override { environment->setIsInMenu(inMenu); }
    std::shared_ptr<apis::ChartService> getChartService() override { return chartService; }
    int getActiveAircraftCount() override { return environment->getActiveAircraftCount(); }
    Location getAircraftLocation(unsigned int index) override { return environment->getAircraftLocation(index); }
    float getLastFrameTime() override { return environment->getLastFrameTime(); }
    std::shared_ptr<Settings> getSettings() override { return environment->getSettings(); }
    // A reference into this object, so it must not be kept longer than the controller lives.
    const platform::OnlineConfig& getOnlineConfig() override { return onlineConfig; }

private:
    void createPanel();
    void createLayout();
    void showLoadingLabel();
    void showHeader();
    void showAppLauncher();
    void onScreenResize();
    int headerHeight() const;
    void placeInAppArea(Container& container) const;
    void postToLauncher(std::function<void(AppLauncher&)> action);
    void postPan(int dx, int dy);
    void cleanupLayout();

    bool hideHeader = false;
    // Members are destroyed from the last to the first, so whatever is still held at the end goes
    // in the order chart service, launcher, header, containers, guiLib, and the environment after
    // them. Keep that order when adding a member.
    std::shared_ptr<Environment> environment;
    platform::OnlineConfig onlineConfig;
    std::shared_ptr<LVGLToolkit> guiLib;
    std::shared_ptr<Label> loadingLabel;
    std::shared_ptr<Container> headerContainer;
    std::shared_ptr<Container> appContainer;
    std::shared_ptr<HeaderApp> headerApp;
    std::shared_ptr<AppLauncher> appLauncher;
    std::shared_ptr<apis::ChartService> chartService;
};

} // namespace orvix
