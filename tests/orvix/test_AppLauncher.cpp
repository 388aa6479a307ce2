/*
 * Tests the launcher in two ways. Most tests start the whole tablet, click captions and symbols,
 * and read the visible texts and the calls that reached the fake host. The last one builds a
 * launcher of its own around a probe app, which appends the calls it gets to a shared string, so
 * that their order can be compared as text. That string is emptied with each comparison, so every
 * expectation covers just the calls since the one before.
 */
#include "orvix/AppLauncher.h"

#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"

#include <utility>

using orvix::AppId;
using testing::ElementsAre;
using AppLauncherTest = test::TabletTest;

namespace {

constexpr auto PROBE = static_cast<AppId>(100);
// Lives outside the probe because the launcher makes the app from its type and the test holds no
// pointer to it.
std::string received;

// No override passes its call on to App, so a call has no effect here beyond the text in received.
class ProbeApp : public orvix::App {
public:
    using App::App;
    void onScreenResize(int width, int height) override { note("resize", {width, height}); }
    void resume() override { note("resume"); }
    void suspend() override { note("suspend"); }
    void show() override { note("show"); }
    void onMouseWheel(int direction, int x, int y) override { note("wheel", {direction, x, y}); }
    void recentre() override { note("recentre"); }
    void pan(int dx, int dy) override { note("pan", {dx, dy}); }

private:
    // onMouseWheel(-1, 2, 3) becomes "wheel -1 2 3;" and resume() becomes "resume;".
    static void note(const std::string& call, std::initializer_list<int> arguments = {}) {
        received += call;
        for (int argument : arguments) {
            received += " " + std::to_string(argument);
        }
        received += ";";
    }
};

class ProbedLauncher : public orvix::AppLauncher {
public:
    explicit ProbedLauncher(orvix::AppFunctions* api) : AppLauncher(api) { addEntry<ProbeApp>("Probe", "", PROBE); }
};

} // namespace

TEST_F(AppLauncherTest, ShowsEveryCaptionEvenWithoutIcons) {
    start();
    EXPECT_THAT(textsFrom("Charts"),
                ElementsAre("Charts", "Airports", "Routes", "Maps", "Aircraft", "Notes", "Providers", "About"));
    EXPECT_EQ(log.count("w: Couldn't load icon " + dir.path() + "icons/"), 8);
}

TEST_F(AppLauncherTest, EveryButtonOpensItsAppWhoseCloseSymbolLeadsBack) {
    installIcons();
    // The page of the Aircraft app names this folder in the text expected below.
    platform::mkpath(dir.path() + "aircraft/manuals");
    start();
    EXPECT_EQ(log.count("Couldn't load icon"), 0);
    gui->snapshot("launcher");

    const std::pair<const char*, const char*> apps[] = {
        {"Charts", "Up one directory"},
        {"Airports", "Enter a keyword or ICAO code"},
        {"Routes", "Route Wizard - Departure"},
        {"Maps", "No tile host configured in /Maps/topoHost"},
        {"Aircraft", "Select a chart in: manuals"},
        {"Notes", "Notes"},
        {"Providers", "ChartFox"},
        {"About", "About Orvix"},
    };
    for (const auto& [caption, text] : apps) {
        SCOPED_TRACE(caption);
        // Drops what the start or the round before has recorded, so that the list below holds one
        // opening and one closing.
        env->takeCalls();
        gui->click(caption);
        EXPECT_EQ(gui->findAll(text).size(), 1u);
        // This caption stands for the launcher as a whole. It is absent even in the Routes app,
        // whose page says "Route Wizard".
        EXPECT_TRUE(gui->findAll("Routes").empty());
        gui->click(Symbol::CLOSE);
        EXPECT_TRUE(gui->shows("Routes"));
        EXPECT_THAT(env->takeCalls(), ElementsAre("in app", "in menu"));
    }
}

TEST_F(AppLauncherTest, TheAboutPageNamesTheVersionAndTheHomeButtonLeavesIt) {
    start();
    gui->click("About");
    EXPECT_TRUE(gui->shows("Orvix 0.4.7"));
    gui->snapshot("about");
    gui->click(Symbol::HOME);
    EXPECT_FALSE(gui->shows("Orvix 0.4.7"));
    EXPECT_TRUE(gui->shows("Charts"));
}

TEST_F(AppLauncherTest, TheAboutPageCreditsEveryLibraryOfTheDesktopBuild) {
    start();
    gui->click("About");
    for (const char* library :
         {"mupdf",      "jbig2dec", "MuJS",          "HarfBuzz", "libjpeg-turbo",   "OpenJPEG",     "Gumbo",
          "zlib",       "FreeType", "GLFW",          "giflib",   "libglvnd OpenGL", "libpng",       "libtiff",
          "libgeotiff", "PROJ",     "curl transfer", "OpenSSL",  "Mbed TLS",        "nlohmann JSON"}) {
        EXPECT_TRUE(gui->shows(std::string("Uses the ") + library + " library, copyright ")) << library;
    }
    EXPECT_TRUE(gui->shows("Uses the public domain stb libraries by Sean Barrett"));
    EXPECT_TRUE(gui->shows("Uses the fonts Roboto by Google, Font Awesome by Dave Gandy"));
}

TEST_F(AppLauncherTest, DrivesTheAppOpenedLast) {
    start();
    gui->run([&] {
        ProbedLauncher launcher(tablet.get());
        auto sendEverything = [&] {
            launcher.onMouseWheel(-1, 2, 3);
            launcher.recentre();
            launcher.pan(4, 5);
            launcher.onScreenResize(6, 7);
        };
        sendEverything();
        // With no app opened yet, wheel, recentre and pan reach nobody, while a new size reaches
        // apps that are not open too.
        EXPECT_EQ(std::exchange(received, ""), "resize 6 7;");

        launcher.showApp(PROBE);
        launcher.showApp(static_cast<AppId>(101));
        launcher.show();
        launcher.showApp(PROBE);
        EXPECT_EQ(std::exchange(received, ""), "resume;show;suspend;suspend;resume;show;");

        // Going back to the launcher suspends the probe but leaves it the target of wheel,
        // recentre and pan.
        launcher.show();
        sendEverything();
        EXPECT_EQ(std::exchange(received, ""), "suspend;wheel -1 2 3;recentre;pan 4 5;resize 6 7;");

        // Now another app is the target: the probe is suspended once more and gets nothing but the
        // new size.
        launcher.showApp(AppId::NOTES);
        sendEverything();
        EXPECT_EQ(std::exchange(received, ""), "suspend;resize 6 7;");
    });
}
