/*
 * Checks the base class of the apps inside a running tablet: it needs the tablet's services, its
 * container stays hidden until show() puts it in the launcher's place, and exit requests are
 * carried out later.
 */
#include "orvix/App.h"

#include "orvix/support/TabletTest.h"

using AppTest = test::TabletTest;

TEST_F(AppTest, NeedsTheTabletsServices) {
    EXPECT_THAT([] { orvix::App{nullptr}; },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("No API passed to app")));
}

TEST_F(AppTest, IsHiddenUntilShownInPlaceOfTheLauncher) {
    start();
    auto* app = gui->make<orvix::App>(tablet.get()).get();
    EXPECT_TRUE(gui->shows("Charts"));
    gui->run([&] { app->show(); });
    EXPECT_FALSE(gui->shows("Charts"));
    EXPECT_THAT(gui->areaOf(*app->getUIContainer()), testing::FieldsAre(0, 30, 800, 450));
}

TEST_F(AppTest, ExitLaterRunsWhicheverCallbackIsSetByThen) {
    start();
    auto* app = gui->make<orvix::App>(tablet.get()).get();
    gui->run([&] { app->exit(); });
    gui->settle();

    std::string ran;
    gui->run([&] {
        app->setOnExit([&] { ran += "old "; });
        app->exit();
        // Both requests wait until the GUI job has ended and then find the callback set last,
        // hence "new " twice and no "old ".
        app->exit();
        app->setOnExit([&] { ran += "new "; });
    });
    gui->settle();
    EXPECT_EQ(ran, "new new ");
}
