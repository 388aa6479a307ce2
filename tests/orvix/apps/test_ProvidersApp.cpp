/*
 * Runs the Providers app on a tablet and checks its screen, log and files, while local servers
 * play ChartFox, the Navigraph login provider and the charts service. A test first fills in
 * `online` and the servers' replies, because start() writes `online` to config.json and later
 * changes to it miss that run. A browser login leaves the app through a shell script that writes
 * the link to a file; FakeBrowser opens that link and submits the provider's form back to the app.
 * stop() ends a run but keeps its folder, so a second start() shows what was remembered.
 */
#include "chartservices/navigraph/NavigraphAPI.h"
#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"
#include "support/FakeChartsAPI.h"
#include "support/FakeOpenIDProvider.h"
#include "support/Process.h"
#include "support/TestServer.h"

#include <filesystem>
#include <functional>
#include <future>

using testing::HasSubstr;
using testing::Not;

namespace {

const char* const CHECKBOX = "Use ChartFox in airport app";

class ProvidersAppTest : public test::TabletTest {
protected:
    // The derived members exist before this body runs, so `server` can already give its address.
    // start() later copies these values into config.json.
    ProvidersAppTest() {
        online.caFile = test::testCertificates().caFile;
        online.chartFoxUrl = server.url("/api");
        online.chartFoxToken = "dummy-token";
    }

    // Ends on the ChartFox tab of a new run. The ASSERT leaves only this helper, so a caller that
    // goes on after a failure meets a screen without the checkbox.
    void startChartFox() {
        start();
        gui->click("Providers");
        gui->click("ChartFox");
        ASSERT_TRUE(gui->waitForText(CHECKBOX));
    }

    // Saves the settings as the program does at exit.
    std::string savedSettings() {
        // The file is read only after stop(), and the gui is gone by then: a test that wants to
        // click again has to call startChartFox() first.
        stop();
        return test::readFile(dir.path() + "orvix.prf");
    }

    test::TestServer server;
};

// The switch starts off, so the first click stores true. The second run reads that file from the
// same folder, and its click stores false.
TEST_F(ProvidersAppTest, TheChartFoxSwitchIsKeptForTheNextStart) {
    startChartFox();
    EXPECT_TRUE(gui->shows("ChartFox is a free online service that collects the web locations of\n"));
    gui->snapshot("providers-chartfox");
    gui->click(CHECKBOX);
    EXPECT_THAT(savedSettings(), HasSubstr(R"("useChartFox": true)"));

    // Checked at the start, so the click turns it off.
    startChartFox();
    gui->click(CHECKBOX);
    EXPECT_THAT(savedSettings(), HasSubstr(R"("useChartFox": false)"));
}

TEST_F(ProvidersAppTest, AMistypedSwitchCountsAsOff) {
    // Written before the start, since start() loads the settings. The value is a text where a
    // boolean belongs.
    dir.write("orvix.prf", R"({"general": {"useChartFox": "yes"}})");
    startChartFox();
    EXPECT_EQ(log.count("useChartFox has the wrong type, using its default"), 1);
    EXPECT_THAT(log.lines(), testing::Contains(testing::AllOf(testing::StartsWith("w: "),
                                                              HasSubstr("useChartFox has the wrong type"))));
    // The default after the warning is off, so one click stores true. Had "yes" counted as on, the
    // click would have stored false.
    gui->click(CHECKBOX);
    EXPECT_THAT(savedSettings(), HasSubstr(R"("useChartFox": true)"));
}

TEST_F(ProvidersAppTest, DonateOpensChartFoxsLinkInTheBrowser) {
    server.on("GET", "/api/link/donation", test::HttpReply::ok(R"({"link": "https://donate.localhost/chartfox?x=1"})"));
    // xdg-open hands the address to the program that BROWSER names when no desktop is running.
    const std::string opened = dir.path() + "opened.txt";
    const std::string browser = dir.write("browser.sh", "#!/bin/sh\necho \"$1\" > '" + opened + "'\n");
    // The script needs the execute permission to be run as a program.
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    test::ScopedEnv browserVariable("BROWSER", browser);
    test::ScopedEnv display("DISPLAY", std::nullopt);
    test::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    test::ScopedEnv session("DESKTOP_SESSION", std::nullopt);

    startChartFox();
    gui->click("Donate to ChartFox");
    // The shell creates the file before echo fills it, so the wait compares the content and not
    // just the file's existence. The line break at the end comes from echo.
    EXPECT_TRUE(test::eventually([&] { return platform::fileExists(opened) && test::readFile(opened) ==
                                                                                  "https://donate.localhost/chartfox?x=1\n"; }));
    // One request in all: showing the tab asks nothing of the server, only the click does.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_THAT(server.requests().at(0).path, HasSubstr("/api/link/donation"));
}

// The failure leaves the tab as it was. The fixture's destructor also checks that the log holds no
// unexpected GUI error.
TEST_F(ProvidersAppTest, AFailedDonationLinkIsDroppedSilently) {
    server.on("GET", "/api/link/donation", test::HttpReply::withStatus(500));
    startChartFox();
    gui->click("Donate to ChartFox");
    EXPECT_TRUE(test::eventually([&] { return server.requestCount() == 1; }));
    EXPECT_TRUE(gui->shows(CHECKBOX));
}

// Nothing of the services in config.json: the tabs say so instead of offering what can't work.
using UnconfiguredProvidersTest = test::TabletTest;

// Each row is a run of its own with some Navigraph keys left out, and each must give the same
// message naming all four login keys. The charts address isn't among them, so a row that sets it
// still counts as not configured.
TEST_F(UnconfiguredProvidersTest, TabsSayTheServiceIsNotConfigured) {
    const std::string navigraphMissing =
        "Navigraph is not configured.\nIt needs \"/Navigraph/identityUrl\", \"/Navigraph/clientId\", "
        "\"/Navigraph/clientSecret\" and \"/Navigraph/keyModulus\" in config.json.";
    // The keys of a login that would work, for the rows that leave some of them out.
    const auto allBut = [](std::function<void(platform::OnlineConfig&)> drop) {
        // Fills in every key first and then lets `drop` take one away, so that the one missing key
        // alone explains the message. `drop` is captured by copy because the returned function
        // outlives this call.
        return [drop](platform::OnlineConfig& o) {
            o.navigraphChartsUrl = "https://charts.localhost";
            o.navigraphIdentityUrl = "https://identity.localhost";
            o.navigraphClientId = "orvix";
            o.navigraphClientSecret = "dummy-client-secret";
            o.navigraphKeyModulus = "AQAB";
            drop(o);
        };
    };
    const std::string chartFoxMissing = "ChartFox is not configured.\nIt needs \"/ChartFox/url\" in config.json.";
    const std::pair<std::string, std::function<void(platform::OnlineConfig&)>> cases[] = {
        {"nothing", [](platform::OnlineConfig&) {}},
        {"no client id", [](platform::OnlineConfig& o) { o.navigraphIdentityUrl = "https://identity.localhost"; }},
        {"no identity address",
         [](platform::OnlineConfig& o) {
             o.navigraphChartsUrl = "https://charts.localhost";
             o.navigraphClientId = "orvix";
         }},
        {"only the identity address and the client id",
         [](platform::OnlineConfig& o) {
             o.navigraphIdentityUrl = "https://identity.localhost";
             o.navigraphClientId = "orvix";
         }},
        {"no client secret", allBut([](platform::OnlineConfig& o) { o.navigraphClientSecret.clear(); })},
        {"no key modulus", allBut([](platform::OnlineConfig& o) { o.navigraphKeyModulus.clear(); })},
    };
    for (const auto& [name, configure] : cases) {
        SCOPED_TRACE(name);
        // Starts from the defaults again, or the keys of the row before would stay set.
        online = platform::OnlineConfig();
        configure(online);
        start();
        gui->click("Providers");
        gui->click("Navigraph");
        EXPECT_TRUE(gui->waitForText(navigraphMissing));
        EXPECT_FALSE(gui->shows("Link Navigraph Account"));
        EXPECT_FALSE(gui->shows("Linking Orvix with your Navigraph account"));
        // Only one row looks at ChartFox, as no row sets its address and the result would be the
        // same each time.
        if (name == "nothing") {
            gui->snapshot("providers-navigraph-unconfigured");
            gui->click("ChartFox");
            ASSERT_TRUE(gui->waitForText("Donate to ChartFox"));
            // The tab opens as usual without an address; the message comes only once the donation
            // link is wanted.
            EXPECT_FALSE(gui->shows(chartFoxMissing));
            gui->click("Donate to ChartFox");
            EXPECT_TRUE(gui->waitForText(chartFoxMissing));
            gui->snapshot("providers-chartfox-unconfigured");
        }
        // The next start() needs this: it closes the running tablet and makes a new environment on
        // the same folder.
        stop();
    }
}

// Each of these four texts belongs to one state of the Navigraph tab. The tests wait for them to
// know that a state is reached before they click on.
const char* const NOT_LINKED = "Linking Orvix with your Navigraph account grants access to professional,";
const char* const LINKING_REQUIRED = "Linking required\nClicking the button will open your browser";
const char* const WAITING = "Follow the instructions in your browser.";
const char* const LINKED = "Your Navigraph account is now linked to Orvix! Use the Airport app to access charts.";

// Sets up a complete, working Navigraph configuration; tests that want a failure change `online`
// or the servers afterwards. The helpers that contain an ASSERT return early only from themselves,
// so the tests wrap them in ASSERT_NO_FATAL_FAILURE to stop as well.
class NavigraphTabTest : public test::TabletTest {
protected:
    NavigraphTabTest() {
        online = charts.addTo(provider.onlineConfig());
        // The charts service accepts just the tokens that the provider holds valid, so expiring
        // them at the provider takes effect here too.
        charts.setBearerCheck([this](const std::string& token) { return provider.isValidAccessToken(token); });
        charts.setAirports(R"([{"icao_airport_identifier":"EDDM"}])", 1700000000);
        std::filesystem::permissions(browserScript, std::filesystem::perms::owner_all);
    }

    void openTab() {
        gui->click("Providers");
        gui->click("Navigraph");
    }

    // The address the app handed to the browser, once it did.
    std::string openedLink() {
        // Waits for content too, as the shell creates the file before echo writes the link. This
        // is an EXPECT because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(test::eventually([&] { return platform::fileExists(opened) && !test::readFile(opened).empty(); }));
        std::string link = test::readFile(opened);
        // Takes off the line break that echo adds, so that the link can be opened and compared as
        // it was handed over.
        if (!link.empty() && link.back() == '\n') {
            link.pop_back();
        }
        return link;
    }

    // Opens the tab and starts a browser login, from the not-linked state.
    void openTheBrowser() {
        openTab();
        gui->click("Link Navigraph Account");
        ASSERT_TRUE(gui->waitForText(LINKING_REQUIRED));
        gui->click("Open Browser");
        ASSERT_TRUE(gui->waitForText(WAITING));
    }

    // Links the account through the tab, from the linking-required state.
    void linkThroughTheBrowser() {
        // Starts one step later than openTheBrowser(), so it also serves a tab that asks for the
        // browser by itself after an expired login.
        gui->click("Open Browser");
        ASSERT_TRUE(gui->waitForText(WAITING));
        const test::FakeBrowser::Answer answer = test::FakeBrowser(online).login(openedLink());
        ASSERT_EQ(answer.status, 200) << answer.body;
        ASSERT_TRUE(gui->waitForText(LINKED));
    }

    // A stored login, as an earlier run leaves it.
    void storeLogin() {
        // Uses the folder and configuration that the tablet will use, so the login it leaves is
        // found by the next start(). The link goes straight to FakeBrowser, without the script.
        // Call it before start().
        navigraph::NavigraphAPI earlier(loginFolder, online);
        const test::FakeBrowser::Answer answer = test::FakeBrowser(online).login(earlier.startAuthentication([] {}));
        ASSERT_EQ(answer.status, 200) << answer.body;
    }

    // The order of the members matters: `charts` asks `provider` about tokens and so is declared
    // after it and destroyed before it, the script's text needs `opened`, and BROWSER needs the
    // script's path.
    test::FakeOpenIDProvider provider;
    test::FakeChartsAPI charts;
    const std::string loginFolder = dir.path() + "Navigraph/";
    const std::string opened = dir.path() + "opened.txt";
    // xdg-open hands the address to the program that BROWSER names when no desktop is running.
    const std::string browserScript = dir.write("browser.sh", "#!/bin/sh\necho \"$1\" > '" + opened + "'\n");
    test::ScopedEnv browserVariable{"BROWSER", browserScript};
    test::ScopedEnv display{"DISPLAY", std::nullopt};
    test::ScopedEnv wayland{"WAYLAND_DISPLAY", std::nullopt};
    test::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", std::nullopt};
    test::ScopedEnv session{"DESKTOP_SESSION", std::nullopt};
};

TEST_F(NavigraphTabTest, LinksTheAccountThroughTheBrowserAndForgetsItOnSwitch) {
    start();
    openTab();
    ASSERT_TRUE(gui->waitForText(NOT_LINKED));
    gui->snapshot("providers-navigraph");
    gui->click("Link Navigraph Account");
    ASSERT_TRUE(gui->waitForText(LINKING_REQUIRED));
    EXPECT_FALSE(gui->shows("Link Navigraph Account"));

    ASSERT_NO_FATAL_FAILURE(linkThroughTheBrowser());
    EXPECT_EQ(log.count("Navigraph login link: " + provider.issuer()), 1);
    // The file is the stored login. It appears with the linking and has to be gone after the
    // switch of accounts.
    EXPECT_TRUE(platform::fileExists(loginFolder + "login.orvixcrypt"));

    gui->click("Switch Account");
    ASSERT_TRUE(gui->waitForText(NOT_LINKED));
    EXPECT_TRUE(gui->shows("Link Navigraph Account"));
    EXPECT_FALSE(platform::fileExists(loginFolder + "login.orvixcrypt"));

    stop();
    // Counted after stop(), so that the requests of the first run are all included. An unchanged
    // number after the second run shows that no login was tried.
    const size_t requestsBefore = charts.authorizations().size();
    start();
    openTab();
    ASSERT_TRUE(gui->waitForText(NOT_LINKED));
    EXPECT_FALSE(gui->shows("Logging in..."));
    EXPECT_EQ(charts.authorizations().size(), requestsBefore);
}

TEST_F(NavigraphTabTest, AStoredLoginIsLinkedAtStartUpWithoutTheUser) {
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    // The service holds the login job's cycle request until the tab has been seen logging in.
    std::promise<void> release;
    // A shared_future can be copied into the handler, which a plain future can't. The wait in the
    // handler has a limit, so a test that fails early doesn't hold the server for good.
    std::shared_future<void> released = release.get_future().share();
    charts.apiServer().on("GET", "/1/cycles/current", [released](const test::HttpRequest&) {
        released.wait_for(test::PATIENCE);
        return test::HttpReply::ok(R"({"id":"2401"})", {{"Content-Type", "application/json"}});
    });
    start();
    // The job runs before the app was ever opened.
    EXPECT_TRUE(test::eventually([&] {
        for (const auto& seen : charts.authorizations()) {
            if (seen.path == "/1/cycles/current") {
                return true;
            }
        }
        return false;
    }));
    openTab();
    ASSERT_TRUE(gui->waitForText("Logging in..."));
    EXPECT_FALSE(gui->shows("Link Navigraph Account"));
    EXPECT_FALSE(gui->shows("Switch Account"));
    // Lets the held reply go, after which the login can finish.
    release.set_value();
    ASSERT_TRUE(gui->waitForText(LINKED));
    EXPECT_TRUE(gui->shows("Switch Account"));

    // Leaving and opening the app again keeps the state.
    gui->click(Symbol::CLOSE);
    gui->click("Providers");
    EXPECT_TRUE(gui->waitForText(LINKED));
}

TEST_F(NavigraphTabTest, AnExpiredLoginAsksForTheBrowserAgain) {
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    // Both are needed: with the access token alone expired, the refresh token could still renew
    // the login without the user.
    provider.expireAccessTokens();
    provider.revokeRefreshTokens();
    start();
    openTab();
    // The tab goes to this state without a click on the link button, and without an error, since
    // an expired login is an expected case.
    ASSERT_TRUE(gui->waitForText(LINKING_REQUIRED));
    EXPECT_FALSE(gui->shows("Error: "));
    ASSERT_NO_FATAL_FAILURE(linkThroughTheBrowser());
}

TEST_F(NavigraphTabTest, CancelWhileWaitingStopsTheReceiverAndReturnsToNotLinked) {
    start();
    ASSERT_NO_FATAL_FAILURE(openTheBrowser());
    // Read before the cancel, because the link is tried again afterwards.
    const std::string link = openedLink();
    gui->click("Cancel");
    ASSERT_TRUE(gui->waitForText(NOT_LINKED));
    EXPECT_TRUE(gui->shows("Link Navigraph Account"));

    // The provider's page still answers, but nobody receives its form any more.
    const test::FakeBrowser browser(online);
    const test::FakeBrowser::Form form = browser.open(link);
    // The receiver's listener ends at its next look at the socket; until then it refuses the form.
    EXPECT_TRUE(test::eventually([&] {
        try {
            EXPECT_NE(browser.submit(form).status, 200);
            return false;
        } catch (const std::runtime_error&) {
            return true;
        }
    }));
    // No code was exchanged for tokens and no login was stored, so the late forms had no effect.
    EXPECT_EQ(provider.tokenRequests("authorization_code"), 0);
    EXPECT_FALSE(platform::fileExists(loginFolder + "login.orvixcrypt"));
}

TEST_F(NavigraphTabTest, CancelWhileTheTokenEndpointHoldsTheReplyLetsTheNextLoginStartAtOnce) {
    provider.failTokenRequests(test::FakeOpenIDProvider::TokenFailure::Hang);
    start();
    ASSERT_NO_FATAL_FAILURE(openTheBrowser());
    const std::string first = openedLink();
    const test::FakeBrowser browser(online);
    const test::FakeBrowser::Form form = browser.open(first);
    // Submitting blocks until the app's receiver replies, and that waits for the token endpoint,
    // so it runs on a thread of its own. `browser` and `form` are declared earlier and outlive the
    // task that refers to them.
    auto answer = std::async(std::launch::async, [&] { return browser.submit(form); });
    // The cancel has to arrive while the token request is pending; clicking earlier would test the
    // cancel of a login that is still waiting for the browser.
    ASSERT_TRUE(test::eventually([&] { return provider.tokenRequests("authorization_code") == 1; }));

    gui->click("Cancel");
    ASSERT_TRUE(gui->waitForText(NOT_LINKED));
    // Ended by the cancel, not by the silence of the token endpoint.
    EXPECT_EQ(answer.get().body, "Orvix Error: Cancelled");
    gui->click("Link Navigraph Account");
    ASSERT_TRUE(gui->waitForText(LINKING_REQUIRED));
    // openedLink() returns as soon as the file has content, so the old link has to go first or it
    // would be taken for the new one.
    std::filesystem::remove(opened);
    gui->click("Open Browser");
    ASSERT_TRUE(gui->waitForText(WAITING));
    EXPECT_NE(openedLink(), first);
}

// A reply that fails in the receiver is named in the browser, in the tab and in the log, and the
// tab offers the login again.
TEST_F(NavigraphTabTest, AReplyThatFailsInTheReceiverIsShownAndLoggedWithTheButtonBack) {
    const test::FakeOpenIDProvider other;
    using Failure = test::FakeOpenIDProvider::TokenFailure;
    // `configure` runs before the start and changes the keys or the provider, `tamper` changes the
    // form between the provider's page and the app. For "HTTP status 503" the browser gets "Orvix
    // Error: HTTP status 503", the tab shows "Error: HTTP status 503" and the log has "w:
    // Navigraph login failed: HTTP status 503".
    const struct {
        const char* name;
        std::function<void()> configure;
        std::function<void(test::FakeBrowser::Form&)> tamper;
        std::string message;
    } cases[] = {
        {"a key modulus that is no key", [&] { online.navigraphKeyModulus = "AQAB"; }, {}, "Invalid RSA key"},
        {"the key of another provider",
         [&] { online.navigraphKeyModulus = other.onlineConfig().navigraphKeyModulus; }, {}, "Invalid RS256 signature"},
        {"a changed state", {}, [](test::FakeBrowser::Form& form) { form.fields.at("state") += "x"; },
         "Invalid state, the link only works once!"},
        {"a token endpoint that is down", [&] { provider.failTokenRequests(Failure::Unavailable); }, {},
         "HTTP status 503"},
        {"a token reply that is no JSON", [&] { provider.failTokenRequests(Failure::Garbage); }, {},
         "Invalid token reply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the row before: a changed key modulus or a failing token endpoint would otherwise
        // carry over.
        online = charts.addTo(provider.onlineConfig());
        provider.failTokenRequests(Failure::None);
        if (c.configure) {
            c.configure();
        }
        // Each row must wait for its own link. In the first row there is no file yet, which
        // remove() accepts.
        std::filesystem::remove(opened);
        start();
        ASSERT_NO_FATAL_FAILURE(openTheBrowser());

        const test::FakeBrowser browser(online);
        test::FakeBrowser::Form form = browser.open(openedLink());
        if (c.tamper) {
            c.tamper(form);
        }
        const test::FakeBrowser::Answer answer = browser.submit(form);
        EXPECT_EQ(answer.status, 500);
        EXPECT_EQ(answer.body, "Orvix Error: " + c.message);

        EXPECT_TRUE(gui->waitForText("Error: " + c.message));
        EXPECT_TRUE(gui->waitForText("Link Navigraph Account"));
        EXPECT_FALSE(gui->shows(WAITING));
        EXPECT_FALSE(gui->shows("Cancel"));
        EXPECT_THAT(log.lines(), testing::Contains("w: Navigraph login failed: " + c.message));
        // What the browser carried stays out of the log and the app (the state is in the link
        // that the log offers for a browser that didn't start).
        for (const char* field : {"code", "id_token"}) {
            // Taken from the form that was really sent, so the search is for the exact values of
            // this login.
            const std::string& secret = form.fields.at(field);
            EXPECT_EQ(log.count(secret), 0) << field;
            for (const std::string& text : gui->visibleTexts()) {
                EXPECT_THAT(text, Not(HasSubstr(secret))) << field;
            }
        }

        // The button starts the login again.
        gui->click("Link Navigraph Account");
        EXPECT_TRUE(gui->waitForText(LINKING_REQUIRED));
        stop();
    }
}

TEST_F(NavigraphTabTest, ALoginThatFailsAfterTheBrowserIsShownAndLogged) {
    // The token exchange works, so the browser is told 200; the login fails only afterwards, when
    // the cycle is read. The tab and the log are then the only places that show it.
    charts.setCycle("no json");
    start();
    ASSERT_NO_FATAL_FAILURE(openTheBrowser());
    ASSERT_EQ(test::FakeBrowser(online).login(openedLink()).status, 200);

    // Only the start of the JSON library's message is compared, as the rest describes the place
    // and kind of the error.
    ASSERT_TRUE(gui->waitForText("Error: [json.exception.parse_error"));
    EXPECT_TRUE(gui->waitForText("Link Navigraph Account"));
    EXPECT_THAT(log.lines(),
                testing::Contains(testing::StartsWith("w: Navigraph login failed: [json.exception.parse_error")));
}

TEST_F(NavigraphTabTest, WithoutTheChartsAddressTheTabSaysTheChartsAreNotConfigured) {
    // Linked in an earlier run, which had the address.
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    // Cleared after storeLogin() and before start(), so the run has a stored login and all login
    // keys but no charts address.
    online.navigraphChartsUrl.clear();
    start();
    openTab();
    EXPECT_TRUE(gui->waitForText("Navigraph charts are not configured.\nThey need \"/Navigraph/chartsUrl\" in config.json."));
    gui->snapshot("providers-navigraph-charts-unconfigured");
    EXPECT_FALSE(gui->shows("Link Navigraph Account"));
    EXPECT_FALSE(gui->shows("Logging in..."));
    EXPECT_FALSE(gui->shows("Error: "));
    // The stored login isn't even renewed when there are no charts to use it for.
    EXPECT_EQ(provider.tokenRequests("refresh_token"), 0);
}

TEST_F(NavigraphTabTest, AnErrorAtStartUpIsShownAndCanBeRetried) {
    ASSERT_NO_FATAL_FAILURE(storeLogin());
    charts.setCycle("no json");
    start();
    openTab();
    ASSERT_TRUE(gui->waitForText("Error: "));
    EXPECT_FALSE(gui->shows(LINKED));

    // With the cycle readable again, the click leads to the linked state without a browser: the
    // stored login survived the error and is used once more.
    charts.setCycle(R"({"id":"2401"})");
    gui->click("Link Navigraph Account");
    EXPECT_TRUE(gui->waitForText(LINKED));
}

} // namespace
