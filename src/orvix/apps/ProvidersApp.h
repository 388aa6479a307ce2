// The launcher's "Providers" app: the Navigraph account's link and the ChartFox switch of the
// airport app's chart lists, with ChartFox's donation page.
#pragma once

#include "gui/widgets/Checkbox.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/Page.h"
#include "gui/widgets/TabGroup.h"
#include "orvix/App.h"

namespace orvix {

class ProvidersApp : public App {
public:
    explicit ProvidersApp(AppFunctions* api);
    ~ProvidersApp() override = default;

private:
    // What config.json lacks for the login and its charts, as the tab says it; "" when nothing.
    std::string navigraphNotConfigured() const;
    void resetNavigraphLayout();
    void onNavigraphLogin();
    void onAuthRequired();
    void onStartAuth();
    void onCancelLoginButton();
    void onAuthSuccess();
    // A login that failed, in the job or in the browser's reply: shown, and offered again.
    void onLoginFailed(const std::string& message);
    void onLogoutButton();
    // Replaces the action button by one whose click posts the step: the step destroys it.
    void setActionButton(const std::string& caption, void (ProvidersApp::*step)());
    void resetChartFoxLayout();
    // A stored switch of another type counts as off.
    bool readUseChartFox() const;
    void onDonate();

    std::shared_ptr<TabGroup> tabs;
    std::shared_ptr<Window> navigraphWindow;
    std::shared_ptr<Window> chartFoxWindow;
    std::shared_ptr<Label> navigraphLabel;
    std::shared_ptr<Label> chartFoxLabel;
    std::shared_ptr<Button> actionButton;
    std::shared_ptr<Page> navigraphPage;
    std::shared_ptr<Page> chartFoxPage;
    std::shared_ptr<Checkbox> chartFoxCheckbox;
    std::shared_ptr<Button> donateButton;
    // Says why Donate can't open anything; made on the first such click.
    std::shared_ptr<Label> chartFoxStatus;
    // Between "Open Browser" and the reply, cancel or next step: only then is a failed reply shown.
    bool waitingForBrowser = false;
};

} // namespace orvix
