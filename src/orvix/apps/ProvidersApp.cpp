#include "orvix/apps/ProvidersApp.h"

#include "chartservices/ChartService.h"
#include "environment/Settings.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

namespace orvix {
namespace {

constexpr const char* USE_CHARTFOX = "useChartFox";

const char* const NOT_LINKED_TEXT =
    "Linking Orvix with your Navigraph account grants access to professional,\n"
    "worldwide and updated airport and terminal charts from Jeppesen inside of Orvix.\n"
    "For your security, you will need to link your account again after 30 days.";

const char* const CHARTFOX_TEXT =
    "ChartFox is a free online service that collects the web locations of\n"
    "several official and unofficial (e.g. Vatsim) charts.\n"
    "Orvix can use ChartFox to look up the locations of airport charts\n"
    "in order to download them from 3rd party sites for you.\n"
    "\n"
    "If you want to donate to ChartFox, use the button below (opens browser).\n";

std::shared_ptr<Window> createTabWindow(const std::shared_ptr<Page>& page, const std::string& title) {
    auto window = std::make_shared<Window>(page, title);
    window->setDimensions(page->getContentWidth(), page->getHeight());
    return window;
}

} // namespace

ProvidersApp::ProvidersApp(AppFunctions* api) : App(api) {
    tabs = std::make_shared<TabGroup>(getUIContainer());
    tabs->centerInParent();

    navigraphPage = tabs->addTab(tabs, "Navigraph");
    navigraphWindow = createTabWindow(navigraphPage, "Navigraph");
    navigraphWindow->setOnClose([this] { exit(); });
    resetNavigraphLayout();

    chartFoxPage = tabs->addTab(tabs, "ChartFox");
    chartFoxWindow = createTabWindow(chartFoxPage, "ChartFox");
    chartFoxWindow->setOnClose([this] { exit(); });
    resetChartFoxLayout();
}

// This build's Navigraph client cannot link an account yet, so the tab offers no button.
void ProvidersApp::resetNavigraphLayout() {
    navigraphLabel.reset();
    navigraphLabel = std::make_shared<Label>(navigraphWindow, NOT_LINKED_TEXT);
    navigraphLabel->setLongMode(true);
    navigraphLabel->setDimensions(navigraphWindow->getContentWidth(), navigraphLabel->getHeight());
    navigraphLabel->alignInTopLeft();
}

void ProvidersApp::resetChartFoxLayout() {
    chartFoxLabel.reset();
    chartFoxLabel = std::make_shared<Label>(chartFoxWindow, CHARTFOX_TEXT);
    chartFoxLabel->setLongMode(true);
    chartFoxLabel->setDimensions(chartFoxWindow->getContentWidth(), chartFoxLabel->getHeight());
    chartFoxLabel->alignInTopLeft();

    chartFoxCheckbox = std::make_shared<Checkbox>(chartFoxWindow, "Use ChartFox in airport app");
    chartFoxCheckbox->alignBelow(chartFoxLabel, 0);
    const bool useChartFox = readUseChartFox();
    api()->getChartService()->setUseChartFox(useChartFox);
    chartFoxCheckbox->setChecked(useChartFox);
    chartFoxCheckbox->setCallback([this](bool checked) {
        api()->getSettings()->setGeneralSetting<bool>(USE_CHARTFOX, checked);
        api()->getChartService()->setUseChartFox(checked);
    });

    donateButton = std::make_shared<Button>(chartFoxWindow, "Donate to ChartFox");
    donateButton->alignBelow(chartFoxCheckbox, 0);
    donateButton->setCallback([this](const Button&) { onDonate(); });
}

bool ProvidersApp::readUseChartFox() const {
    try {
        return api()->getSettings()->getGeneralSetting<bool>(USE_CHARTFOX);
    } catch (const std::exception& e) {
        logger::warn("Setting %s unreadable, ChartFox stays off: %s", USE_CHARTFOX, e.what());
        return false;
    }
}

void ProvidersApp::onDonate() {
    auto call = api()->getChartService()->getChartFoxDonationLink();
    call->setCompletion([](std::future<std::string> result) {
        try {
            platform::openBrowser(result.get());
        } catch (const std::exception&) {
            // Without the address there is nothing to open.
        }
    });
    api()->getChartService()->submitCall(call);
}

} // namespace orvix
