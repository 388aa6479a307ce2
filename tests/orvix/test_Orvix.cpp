/*
 * Tests the life of the tablet as a whole: loading the world, laying out panel, header and app
 * area, passing requests to the host, and shutting down. Loading can be held back in the fake
 * environment, which gives the tests time to look at the loading page or to shut down in the
 * middle of it. The order of the shutdown is read from the log, so the wording of those messages
 * is part of what is tested.
 */
#include "orvix/support/TabletTest.h"

#include "gui/widgets/Container.h"
#include "platform/Logger.h"

using testing::Contains;
using testing::ElementsAre;
using testing::FieldsAre;

namespace {

class OrvixTest : public test::TabletTest {
protected:
    // Measures a fresh container as an app would get it. The measuring takes place inside the GUI
    // job, while the container still exists.
    test::Area appArea() {
        return gui->run([&] { return test::screenAreaOf(tablet->createGUIContainer()->obj()); });
    }
};

} // namespace

TEST_F(OrvixTest, TheLayoutWaitsForTheWorld) {
    env->holdNavLoad();
    start(true);
    EXPECT_THAT(gui->visibleTexts(), ElementsAre("Loading nav data..."));

    env->releaseNavLoad();
    ASSERT_TRUE(gui->waitForText("Charts"));
    EXPECT_FALSE(gui->shows("Loading"));
    EXPECT_EQ(gui->findAll(Symbol::HOME).size(), 1u);
    EXPECT_NE(gui->run([&] { return tablet->getNavWorld(); }), nullptr);
}

TEST_F(OrvixTest, RunsWithoutAWorldWhenLoadingIsSwitchedOff) {
    start(false);
    EXPECT_TRUE(gui->shows("Charts"));
    EXPECT_EQ(gui->run([&] { return tablet->getNavWorld(); }), nullptr);
    EXPECT_EQ(log.count("Loading nav data"), 0);
}

TEST_F(OrvixTest, ThePanelFileShapesPanelAndHeader) {
    // A panel needs all four members. The first case has just two of them, so it gets no panel,
    // and its other settings have no effect either: the header stays.
    const std::string area = R"("left": 1, "bottom": 2, "width": 3, "height": 4)";
    const struct {
        std::string members;
        const char* driverCall;
        bool powered;
        int headerHeight;
    } cases[] = {
        {R"("left": 1, "bottom": 2, "hide_header": true, "enabled": true)", "hidePanel", false, 30},
        {area, "createPanel 1 2 3 4 1", false, 30},
        {area + R"(, "enabled": "yes", "hide_header": true)", "createPanel 1 2 3 4 1", false, 0},
        {area + R"(, "enabled": true, "disable_capture_window": true)", "createPanel 1 2 3 4 0", true, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        // Has to be written before start(), which reads it; each round then starts a new tablet
        // with its own file.
        dir.write("aircraft/Orvix.json", R"({"panel": {)" + c.members + "}}");
        start();
        EXPECT_THAT(env->driver->calls(), ElementsAre(c.driverCall));
        EXPECT_THAT(env->takeCalls(), Contains("enableAndPowerPanel").Times(c.powered ? 1 : 0));
        EXPECT_EQ(gui->findAll(Symbol::HOME).empty(), c.headerHeight == 0);
        // The header takes its height from the top of the 800 x 480 screen: 30 leaves 450 for the
        // app, 0 leaves all 480.
        EXPECT_THAT(appArea(), FieldsAre(0, c.headerHeight, 800, 480 - c.headerHeight));
        stop();
    }
    // The log covers all four rounds, and only the first ran without a panel.
    EXPECT_EQ(log.count("i: No panel config - window only mode"), 1);
}

TEST_F(OrvixTest, TheAppAreaFollowsTheScreenSize) {
    start();
    gui->resize(1000, 600);
    EXPECT_THAT(appArea(), FieldsAre(0, 30, 1000, 570));
    gui->click("About");
    EXPECT_TRUE(gui->shows("About Orvix"));
}

TEST_F(OrvixTest, PassesTheAppsRequestsToTheHost) {
    start();
    env->takeCalls();
    orvix::AppFunctions& api = *tablet;
    api.reloadMetar();
    api.loadUserFixes("fixes.csv");
    EXPECT_THAT(env->takeCalls(), ElementsAre("reloadMetar", "loadUserFixes fixes.csv"));
    EXPECT_EQ(api.getMagneticVariation(53, 10), 43);
    EXPECT_EQ(api.getActiveAircraftCount(), 2);
    EXPECT_EQ(api.getAircraftLocation(1).elevation, 1000);
    EXPECT_EQ(api.getEarthTexturePath(), dir.path() + "earth/");
    EXPECT_EQ(api.getAirplanePath(), dir.path() + "aircraft/");
}

TEST_F(OrvixTest, ShutsDownInOrderAndThenRefusesToClose) {
    env->holdNavLoad();
    start(true);
    // The harness works on the running tablet, so it goes before the tablet is stopped.
    gui.reset();
    // Queued for the host's thread and still waiting when the shutdown begins. The order below
    // shows that it is run and not dropped: after the chart service has ended, before the tablet
    // reports that it is stopping.
    env->runInEnvironment([] { logger::info("last job"); });
    tablet->stopApp();
    EXPECT_THROW(tablet->close(), std::runtime_error);
    tablet.reset();

    const std::vector<std::string> order = {"e: Couldn't load nav data: Cancelled",
                                            "v: Ending ChartService",
                                            "i: last job",
                                            "v: Stopping Orvix",
                                            "v: ~Orvix",
                                            "v: ~ChartService",
                                            "v: ~LVGLToolkit"};
    EXPECT_TRUE(log.hasInOrder(order));
}

TEST_F(OrvixTest, StopsItsThreadsBeforeItsWidgetsEvenWithoutStopApp) {
    env->holdNavLoad();
    start(true);
    // Replaces the loading page with the full layout, so there are widgets and timers to destroy
    // while the load is still pending. The GUI thread has to be gone before the timers are, or it
    // could still run one of them.
    env->invoke("Orvix/Home");
    ASSERT_TRUE(gui->waitForText("Charts"));
    gui.reset();
    tablet.reset();
    EXPECT_TRUE(log.hasInOrder({"v: ~Orvix", "e: Couldn't load nav data: Cancelled", "v: Ending ChartService",
                                "v: LVGL thread destroyed", "v: Destroying timer"}));
}

TEST_F(OrvixTest, AMissingConfigurationKeyFailsTheConstructionCleanly) {
    dir.write("config.json", "{}");
    // The environment was made before the file was replaced, so it has to read it again.
    env->loadConfig();
    EXPECT_THROW(orvix::Orvix{env}, std::exception);
    // The GUI thread was already running when the constructor threw, and it has to be ended all
    // the same.
    EXPECT_EQ(log.count("LVGL thread destroyed"), 1);
}
