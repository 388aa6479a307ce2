// A real browser for login tests: headless chromium, which xdg-open starts through the BROWSER
// variable, in the calling process and in every program it starts from then on.
//
//     if (!test::HeadlessBrowser::isInstalled()) GTEST_SKIP() << ...;
//     test::HeadlessBrowser browser;
//     platform::openBrowser(link);        // or a program started now that opens the link
//     ...
//     browser.end();                      // also done by the destructor
//
// The browser trusts the test servers' certificate by its key, for its own throwaway profile
// only. xdg-open is shown no desktop and no desktop's default browser, so it honours BROWSER
// even on a display such as the test's Xvfb.
#pragma once

#include "support/Files.h"
#include "support/Process.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class HeadlessBrowser {
public:
    static bool isInstalled();

    HeadlessBrowser();
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    // True once xdg-open started the browser.
    bool hasStarted() const;
    // Ends the browser this object started, by the process id its wrapper wrote, and waits
    // until it is gone. False when it was started but did not end.
    bool end();

private:
    TempDir dir;
    std::string pidFile;
    std::vector<std::unique_ptr<ScopedEnv>> environment;
};

} // namespace test
