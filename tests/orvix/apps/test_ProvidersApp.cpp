#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"
#include "support/Process.h"
#include "support/TestServer.h"

#include <filesystem>

using testing::HasSubstr;
using testing::Not;

namespace {

const char* const CHECKBOX = "Use ChartFox in airport app";

class ProvidersAppTest : public test::TabletTest {
protected:
    ProvidersAppTest() {
        online.caFile = test::testCertificates().caFile;
        online.chartFoxUrl = server.url("/api");
        online.chartFoxToken = "dummy-token";
    }

    void startChartFox() {
        start();
        gui->click("Providers");
        gui->click("ChartFox");
        ASSERT_TRUE(gui->waitForText(CHECKBOX));
    }

    // Saves the settings as the program does at exit.
    std::string savedSettings() {
        stop();
        return test::readFile(dir.path() + "orvix.prf");
    }

    test::TestServer server;
};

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
    dir.write("orvix.prf", R"({"general": {"useChartFox": "yes"}})");
    startChartFox();
    EXPECT_EQ(log.count("useChartFox has the wrong type, using its default"), 1);
    gui->click(CHECKBOX);
    EXPECT_THAT(savedSettings(), HasSubstr(R"("useChartFox": true)"));
}

TEST_F(ProvidersAppTest, DonateOpensChartFoxsLinkInTheBrowser) {
    server.on("GET", "/api/link/donation", test::HttpReply::ok(R"({"link": "https://donate.localhost/chartfox?x=1"})"));
    // xdg-open hands the address to the program that BROWSER names when no desktop is running.
    const std::string opened = dir.path() + "opened.txt";
    const std::string browser = dir.write("browser.sh", "#!/bin/sh\necho \"$1\" > '" + opened + "'\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    test::ScopedEnv browserVariable("BROWSER", browser);
    test::ScopedEnv display("DISPLAY", std::nullopt);
    test::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    test::ScopedEnv session("DESKTOP_SESSION", std::nullopt);

    startChartFox();
    gui->click("Donate to ChartFox");
    EXPECT_TRUE(test::eventually([&] { return platform::fileExists(opened) && test::readFile(opened) ==
                                                                                  "https://donate.localhost/chartfox?x=1\n"; }));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_THAT(server.requests().at(0).path, HasSubstr("/api/link/donation"));
}

TEST_F(ProvidersAppTest, AFailedDonationLinkIsDroppedSilently) {
    server.on("GET", "/api/link/donation", test::HttpReply::withStatus(500));
    startChartFox();
    gui->click("Donate to ChartFox");
    EXPECT_TRUE(test::eventually([&] { return server.requestCount() == 1; }));
    EXPECT_TRUE(gui->shows(CHECKBOX));
}

} // namespace
