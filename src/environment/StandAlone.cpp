// Process entry of the desktop program.
#include "environment/StandAloneEnvironment.h"
#include "orvix/Orvix.h"
#include "platform/CrashHandler.h"
#include "platform/Logger.h"
#include "platform/Network.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace {

void runTablet() {
    // From the start, so that a signal during start-up still ends the program through the closing path.
    const platform::QuitSignals quitSignals;
    // Before any thread of ours exists.
    platform::initNetworkLibrary();
    auto environment = std::make_shared<orvix::StandAloneEnvironment>();
    environment->loadConfig();
    logger::setStdOut(environment->getConfig()->getBool("/Orvix/logToStdOut"));
    logger::init(environment->getProgramPath());
    logger::verbose("Main thread has id %d", platform::getThreadId());
    environment->loadSettings();

    orvix::Orvix tablet(environment);
    tablet.startApp();
    tablet.toggleTablet();
    const bool wasShown = tablet.isShown();
    environment->eventLoop(quitSignals);
    tablet.stopApp();
    // Settings are written and threads joined; taking the world apart would only hold up the end.
    environment->keepNavWorldUntilExit();

    if (!wasShown) {
        throw std::runtime_error("Couldn't show the tablet");
    }
}

} // namespace

int main() {
    crash::registerHandler([] { return 0; });

    int status = EXIT_SUCCESS;
    try {
        runTablet();
    } catch (const std::exception& e) {
        // The log may not be open yet.
        std::cerr << "Orvix: " << e.what() << std::endl;
        logger::error("Exception: %s", e.what());
        status = EXIT_FAILURE;
    }

    logger::verbose("Quitting main");
    crash::unregisterHandler();
    return status;
}
