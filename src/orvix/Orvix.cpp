#include "orvix/Orvix.h"

#include "chartservices/ChartService.h"
#include "gui/LVGLToolkit.h"
#include "libimg/TTFStamper.h"
#include "orvix/AppLauncher.h"
#include "orvix/HeaderApp.h"
#include "orvix/HostCommands.h"
#include "platform/Logger.h"

namespace orvix {
namespace {

// In percent of the view.
constexpr int PAN_STEP = 10;

bool optionalFlag(const Config& config, const std::string& pointer) {
    try {
        return config.getBool(pointer);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

Orvix::Orvix(std::shared_ptr<Environment> host)
    : environment(std::move(host)), onlineConfig(environment->getConfig()->getOnlineConfig()),
      guiLib(environment->createGUIToolkit()) {
    img::TTFStamper::setFontDirectory(environment->getFontDirectory());
    if (environment->getConfig()->getBool("/Orvix/loadNavData")) {
        environment->loadNavWorldInBackground();
    }
    chartService = std::make_shared<apis::ChartService>(environment->getProgramPath() + "/Navigraph/", onlineConfig);
    environment->resumeEnvironmentJobs();
}

Orvix::~Orvix() {
    logger::verbose("~Orvix");
    // An exception may have bypassed stopApp, and no thread may be running when the widgets go.
    environment->cancelNavWorldLoading();
    chartService->stop();
    guiLib->destroyNativeWindow();
}

void Orvix::startApp() {
    logger::verbose("Starting Orvix %s", ORVIX_VERSION);
    registerHostCommands(*environment, *this);
    guiLib->setMouseWheelCallback([this](int direction, int x, int y) {
        if (appLauncher) {
            appLauncher->onMouseWheel(direction, x, y);
        }
    });
    createPanel();
    executeLater([this] { createLayout(); });
}

void Orvix::toggleTablet() {
    try {
        if (isShown()) {
            close();
        } else {
            logger::info("Showing tablet");
            guiLib->createNativeWindow("Orvix Flightpad  " ORVIX_VERSION);
        }
    } catch (const std::exception& e) {
        logger::error("Exception in onShowTablet: %s", e.what());
    }
}

bool Orvix::isShown() const {
    return guiLib->hasNativeWindow();
}

void Orvix::close() {
    logger::info("Closing tablet");
    environment->runInEnvironment([this] {
        if (isShown()) {
            guiLib->pauseNativeWindow();
        }
    });
}

void Orvix::stopApp() {
    environment->cancelNavWorldLoading();
    chartService->stop();
    guiLib->signalStop();
    environment->pauseEnvironmentJobs();
    environment->destroyMenu();
    environment->destroyCommands();
    guiLib->destroyNativeWindow();
    cleanupLayout();
}

void Orvix::cleanupLayout() {
    logger::verbose("Stopping Orvix");
    headerContainer.reset();
    appContainer.reset();
    headerApp.reset();
    appLauncher.reset();
}

void Orvix::createPanel() {
    try {
        const Config panel(environment->getAirplanePath() + "/Orvix.json");
        const int left = panel.getInt("/panel/left");
        const int bottom = panel.getInt("/panel/bottom");
        const int width = panel.getInt("/panel/width");
        const int height = panel.getInt("/panel/height");
        hideHeader = optionalFlag(panel, "/panel/hide_header");

        guiLib->createPanel(left, bottom, width, height, !optionalFlag(panel, "/panel/disable_capture_window"));
        if (optionalFlag(panel, "/panel/enabled")) {
            environment->enableAndPowerPanel();
        }
    } catch (const std::exception&) {
        logger::info("No panel config - window only mode");
        hideHeader = false;
        guiLib->hidePanel();
    }
}

void Orvix::createLayout() {
    guiLib->screen()->setOnResize([this] { onScreenResize(); });
    if (!environment->isNavWorldReady()) {
        showLoadingLabel();
        executeLater([this] { createLayout(); });
        return;
    }

    loadingLabel.reset();
    if (!hideHeader && !headerApp) {
        showHeader();
    }
    if (!appLauncher) {
        showAppLauncher();
    }
}

void Orvix::showLoadingLabel() {
    if (!loadingLabel) {
        loadingLabel = std::make_shared<Label>(guiLib->screen(), "Loading nav data...");
        loadingLabel->centerInParent();
    }
}

void Orvix::showHeader() {
    headerApp = std::make_shared<HeaderApp>(this);
    headerContainer = headerApp->getUIContainer();
    headerContainer->setParent(guiLib->screen());
    headerContainer->setVisible(true);
}

void Orvix::showAppLauncher() {
    if (!appLauncher) {
        appLauncher = std::make_shared<AppLauncher>(this);
    }
    appLauncher->show();
}

void Orvix::onScreenResize() {
    const int width = guiLib->screen()->getWidth();
    const int height = guiLib->screen()->getHeight();
    if (headerApp) {
        headerApp->onScreenResize(width, height);
    }
    if (appLauncher) {
        appLauncher->onScreenResize(width, height - headerHeight());
    }
}

int Orvix::headerHeight() const {
    return hideHeader ? 0 : HeaderApp::HEIGHT;
}

void Orvix::placeInAppArea(Container& container) const {
    const auto& screen = guiLib->screen();
    container.setPosition(0, headerHeight());
    container.setDimensions(screen->getWidth(), screen->getHeight() - headerHeight());
}

std::shared_ptr<Container> Orvix::createGUIContainer() {
    auto container = std::make_shared<Container>(guiLib->screen());
    container->setVisible(false);
    placeInAppArea(*container);
    return container;
}

void Orvix::showGUIContainer(std::shared_ptr<Container> container) {
    if (appContainer) {
        appContainer->setVisible(false);
    }
    appContainer = std::move(container);
    appContainer->setParent(guiLib->screen());
    placeInAppArea(*appContainer);
    appContainer->setVisible(true);
}

void Orvix::setBrightness(float brightness) {
    guiLib->setBrightness(brightness);
}

float Orvix::getBrightness() {
    return guiLib->getBrightness();
}

void Orvix::executeLater(std::function<void()> job) {
    guiLib->executeLater(std::move(job));
}

void Orvix::reloadMetar() {
    logger::info("Reloading METAR...");
    environment->reloadMetar();
    logger::info("Done METAR");
}

double Orvix::getMagneticVariation(double latitude, double longitude) {
    return environment->getMagneticVariation(latitude, longitude);
}

// The launcher belongs to the GUI thread, so even its existence is only looked at there.
void Orvix::postToLauncher(std::function<void(AppLauncher&)> action) {
    executeLater([this, action = std::move(action)] {
        if (appLauncher) {
            action(*appLauncher);
        }
    });
}

void Orvix::zoomIn() {
    handleWheel(true);
}

void Orvix::zoomOut() {
    handleWheel(false);
}

void Orvix::handleWheel(bool up) {
    postToLauncher([up](AppLauncher& launcher) { launcher.onMouseWheel(up ? 1 : -1, 0, 0); });
}

void Orvix::recentre() {
    postToLauncher(&AppLauncher::recentre);
}

void Orvix::postPan(int dx, int dy) {
    postToLauncher([dx, dy](AppLauncher& launcher) { launcher.pan(dx, dy); });
}

void Orvix::panLeft() {
    postPan(-PAN_STEP, 0);
}

void Orvix::panRight() {
    postPan(PAN_STEP, 0);
}

void Orvix::panUp() {
    postPan(0, -PAN_STEP);
}

void Orvix::panDown() {
    postPan(0, PAN_STEP);
}

void Orvix::showApp(AppId id) {
    postToLauncher([id](AppLauncher& launcher) { launcher.showApp(id); });
}

void Orvix::handleLeftClick(bool pressed) {
    guiLib->sendLeftClick(pressed);
}

} // namespace orvix
