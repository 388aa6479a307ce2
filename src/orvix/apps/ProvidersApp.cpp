/*
 * Offers two tabs, one that links a Navigraph account and one that switches ChartFox on or off.
 * The Navigraph tab works as a chain of steps over one label and one action button: each step
 * rewrites the label and puts up the button that leads to the next. A login ends in success, in an
 * error with a retry, or in a request to use the browser, and a finished browser login starts the
 * login again. Results come in on other threads, so they are posted with executeLater and the
 * widgets change only in the posted step.
 */
#include "orvix/apps/ProvidersApp.h"

#include "chartservices/ChartService.h"
#include "chartservices/navigraph/NavigraphAPI.h"
#include "chartservices/navigraph/OIDCClient.h"
#include "environment/Settings.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

namespace orvix {
namespace {

// Key of the stored choice; under another name a choice saved earlier would no longer be found.
constexpr const char* USE_CHARTFOX = "useChartFox";

const char* const NOT_LINKED_TEXT =
    "Linking Orvix with your Navigraph account grants access to professional,\n"
    "worldwide and updated airport and terminal charts from Jeppesen inside of Orvix.\n"
    "For your security, you will need to link your account again after 30 days.";

const char* const LOGGING_IN_TEXT = "Logging in...";

const char* const LINKING_REQUIRED_TEXT =
    "Linking required\n"
    "Clicking the button will open your browser to login to your Navigraph account.\n"
    "If your browser doesn't start, you can find the link to open in Orvix.log\n"
    "This process is required only once every 30 days.";

const char* const WAITING_TEXT =
    "Follow the instructions in your browser.\n"
    "If your browser didn't start, manually open the link in Orvix's log file";

const char* const LINKED_TEXT =
    "Your Navigraph account is now linked to Orvix! Use the Airport app to access charts.\n"
    "Use the home button or the X to close this app.\n";

const char* const LINK_BUTTON = "Link Navigraph Account";

// A service without its addresses in the configuration can't be reached: say which keys it needs.
std::string notConfiguredText(const char* service, const char* keys) {
    // The keys are inserted as given, so the caller supplies the quotes and the words between
    // several keys.
    return platform::formatString("%s is not configured.\nIt needs %s in config.json.", service, keys);
}

const char* const CHARTS_NOT_CONFIGURED_TEXT =
    "Navigraph charts are not configured.\nThey need \"/Navigraph/chartsUrl\" in config.json.";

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
    // Has to come before the login below, which writes into the label made here.
    resetNavigraphLayout();
    // A login starts by itself only for a pilot who has logged in before and with a complete
    // configuration; otherwise the tab waits for the button.
    if (navigraphNotConfigured().empty() && api->getChartService()->getNavigraph()->hasLoggedInBefore()) {
        onNavigraphLogin();
    }

    chartFoxPage = tabs->addTab(tabs, "ChartFox");
    chartFoxWindow = createTabWindow(chartFoxPage, "ChartFox");
    chartFoxWindow->setOnClose([this] { exit(); });
    resetChartFoxLayout();
}

// An empty result means that linking can be offered, anything else is the text to show instead.
// The login keys are checked first, so with both groups incomplete the pilot reads about those and
// sees the charts address named only once they are filled in.
std::string ProvidersApp::navigraphNotConfigured() const {
    // Without the address and the client the login address is one that no browser opens; without
    // the secret the code can't be redeemed, and without the key no ID token can be checked.
    const platform::OnlineConfig& online = api()->getOnlineConfig();
    if (online.navigraphIdentityUrl.empty() || online.navigraphClientId.empty() ||
        online.navigraphClientSecret.empty() || online.navigraphKeyModulus.empty()) {
        return notConfiguredText("Navigraph", "\"/Navigraph/identityUrl\", \"/Navigraph/clientId\", "
                                              "\"/Navigraph/clientSecret\" and \"/Navigraph/keyModulus\"");
    }
    // A linked account would have nowhere to ask for its charts, nor for the map's enroute charts.
    if (online.navigraphChartsUrl.empty()) {
        return CHARTS_NOT_CONFIGURED_TEXT;
    }
    return "";
}

// The tab's starting state, used at construction, after a cancelled login and after a logout.
void ProvidersApp::resetNavigraphLayout() {
    navigraphLabel.reset();
    navigraphLabel = std::make_shared<Label>(navigraphWindow, NOT_LINKED_TEXT);
    navigraphLabel->setLongMode(true);
    navigraphLabel->setDimensions(navigraphWindow->getContentWidth(), navigraphLabel->getHeight());
    navigraphLabel->alignInTopLeft();
    const std::string notConfigured = navigraphNotConfigured();
    if (!notConfigured.empty()) {
        navigraphLabel->setText(notConfigured);
        // Without a button there is no way into the login steps, which need these addresses.
        actionButton.reset();
        return;
    }
    setActionButton(LINK_BUTTON, &ProvidersApp::onNavigraphLogin);
}

// Replaces the single action button. The step is posted and not called directly because steps
// destroy or replace this very button, which would otherwise happen inside its own click handler.
// The label must exist already, as the button is placed below it.
void ProvidersApp::setActionButton(const std::string& caption, void (ProvidersApp::*step)()) {
    actionButton.reset();
    actionButton = std::make_shared<Button>(navigraphWindow, caption);
    actionButton->alignBelow(navigraphLabel, 0);
    actionButton->setCallback([this, step](const Button&) { api()->executeLater([this, step] { (this->*step)(); }); });
}

// Entered at start-up, from the link button and again when the browser login has finished.
void ProvidersApp::onNavigraphLogin() {
    // The browser step is over, so a late failure report from it is ignored.
    waitingForBrowser = false;
    // With the button gone, no second login can be started from here while this one runs.
    actionButton.reset();
    navigraphLabel->setText(LOGGING_IN_TEXT);

    auto call = api()->getChartService()->loginNavigraph();
    // Runs on the chart service's worker: it touches no widget, it only posts the next step.
    call->setCompletion([this](std::future<bool> result) {
        try {
            // Rethrows whatever the call failed with. The returned value is not looked at: getting
            // past this line counts as success.
            result.get();
            api()->executeLater([this] { onAuthSuccess(); });
        } catch (const navigraph::LoginException&) {
            api()->executeLater([this] { onAuthRequired(); });
        } catch (const std::exception& e) {
            // Copied, because the exception is gone by the time the posted function runs.
            const std::string message = e.what();
            logger::warn("Navigraph login failed: %s", message.c_str());
            api()->executeLater([this, message] { onLoginFailed(message); });
        }
    });
    // Submitted only after the completion is set, so the worker can't finish the call without one.
    api()->getChartService()->submitCall(call);
}

void ProvidersApp::onAuthRequired() {
    navigraphLabel->setText(LINKING_REQUIRED_TEXT);
    setActionButton("Open Browser", &ProvidersApp::onStartAuth);
}

void ProvidersApp::onLoginFailed(const std::string& message) {
    // The message goes in as an argument, so a percent sign in it is not taken for a format.
    navigraphLabel->setTextFormatted("Error: %s", message.c_str());
    // A server that was down at start-up may answer now: let the pilot try again.
    setActionButton(LINK_BUTTON, &ProvidersApp::onNavigraphLogin);
}

void ProvidersApp::onStartAuth() {
    // Both functions run on the login receiver's thread.
    const std::string link = api()->getChartService()->getNavigraph()->startAuthentication(
        [this] { api()->executeLater([this] { onNavigraphLogin(); }); },
        [this](const std::string& message) {
            logger::warn("Navigraph login failed: %s", message.c_str());
            api()->executeLater([this, message] {
                // The pilot may have cancelled since.
                if (waitingForBrowser) {
                    waitingForBrowser = false;
                    onLoginFailed(message);
                }
            });
        });
    platform::openBrowser(link);
    // The texts shown to the pilot point to the log for the link, in case no browser starts.
    logger::info("Navigraph login link: %s", link.c_str());
    navigraphLabel->setText(WAITING_TEXT);
    setActionButton("Cancel", &ProvidersApp::onCancelLoginButton);
    // Lets the failure function above show its message; a cancel or a new login takes that
    // permission back.
    waitingForBrowser = true;
}

void ProvidersApp::onCancelLoginButton() {
    // Cleared before the cancel, so that a failure reported because of it is dropped and does not
    // replace the starting layout with an error.
    waitingForBrowser = false;
    api()->getChartService()->getNavigraph()->cancelAuth();
    resetNavigraphLayout();
}

void ProvidersApp::onAuthSuccess() {
    navigraphLabel->setText(LINKED_TEXT);
    setActionButton("Switch Account", &ProvidersApp::onLogoutButton);
}

// Switching accounts only logs out and returns to the starting state; the pilot then links the
// other account with the button there.
void ProvidersApp::onLogoutButton() {
    api()->getChartService()->getNavigraph()->logout();
    resetNavigraphLayout();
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
    // The stored choice is handed to the chart service here, since the checkbox callback runs too
    // late for a pilot who never touches it.
    api()->getChartService()->setUseChartFox(useChartFox);
    chartFoxCheckbox->setChecked(useChartFox);
    // Attached after the box shows the stored value, so that showing it can't write the setting
    // again. A click does two things: the setting keeps the choice for later, the service follows
    // it at once.
    chartFoxCheckbox->setCallback([this](bool checked) {
        api()->getSettings()->setGeneralSetting<bool>(USE_CHARTFOX, checked);
        api()->getChartService()->setUseChartFox(checked);
    });

    donateButton = std::make_shared<Button>(chartFoxWindow, "Donate to ChartFox");
    donateButton->alignBelow(chartFoxCheckbox, 0);
    donateButton->setCallback([this](const Button&) { onDonate(); });
}

// A value that can't be read counts as off. It is not overwritten here, only when the pilot uses
// the checkbox.
bool ProvidersApp::readUseChartFox() const {
    try {
        return api()->getSettings()->getGeneralSetting<bool>(USE_CHARTFOX);
    } catch (const std::exception& e) {
        logger::warn("Setting %s unreadable, ChartFox stays off: %s", USE_CHARTFOX, e.what());
        return false;
    }
}

void ProvidersApp::onDonate() {
    if (api()->getOnlineConfig().chartFoxUrl.empty()) {
        // A new widget is not made inside the click's own event.
        api()->executeLater([this] {
            // Tested inside the posted function, so several quick clicks still produce a single
            // label.
            if (!chartFoxStatus) {
                chartFoxStatus = std::make_shared<Label>(chartFoxWindow, notConfiguredText("ChartFox", "\"/ChartFox/url\""));
                chartFoxStatus->alignBelow(donateButton, 0);
            }
        });
        return;
    }
    auto call = api()->getChartService()->getChartFoxDonationLink();
    // Captures nothing of the app, so it does not matter whether the app still exists when the
    // answer comes.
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
