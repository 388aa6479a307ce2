/*
 * Plays the simulator host for tests: most requests are written as text into one call list, and
 * the callbacks handed in are kept for the test to fire later. The call list and the airplane path
 * have a mutex each; the command map and the menu entry have none.
 */
#include "environment/support/FakeEnvironment.h"

#include "gui/LVGLToolkit.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <utility>

namespace test {

// The airplane path can be built from programPath only because the header declares programPath
// first.
FakeEnvironment::FakeEnvironment(const TempDir& programDir, const std::string& xplaneRoot)
    : programPath(programDir.path()), navData(std::make_shared<xdata::XData>(xplaneRoot)),
      airplanePath(programPath + "aircraft/") {}

std::string FakeEnvironment::getAirplanePath() {
    std::lock_guard<std::mutex> lock(airplaneMutex);
    return airplanePath;
}

void FakeEnvironment::setAirplanePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(airplaneMutex);
    airplanePath = path;
}

void FakeEnvironment::holdNavLoad() {
    navLoadHeld = true;
    // Call this before the load starts. The cancel check lets a held load end without a release.
    navData->setStepObserver([this](xdata::XData::LoadStep) {
        EXPECT_TRUE(eventually([this] { return !navLoadHeld || navData->getWorld()->shouldCancelLoading(); }));
    });
}

std::shared_ptr<orvix::LVGLToolkit> FakeEnvironment::createGUIToolkit() {
    auto created = std::make_shared<orvix::LVGLToolkit>(driver);
    // The weak pointer lets tests reach the toolkit without keeping it alive.
    toolkit = created;
    return created;
}

void FakeEnvironment::reloadMetar() {
    record("reloadMetar");
    navData->reloadMetar();
}

void FakeEnvironment::addMenuEntry(const std::string& label, Job callback) {
    record("addMenuEntry " + label);
    menuEntry = std::move(callback);
}

void FakeEnvironment::createCommand(const std::string& name, const std::string& description, CommandHandler handler) {
    record(name + ": " + description);
    commands[name] = std::move(handler);
}

void FakeEnvironment::invoke(const std::string& command, orvix::CommandState state) {
    // An unregistered name throws std::out_of_range here, where operator[] would insert an empty
    // handler.
    commands.at(command)(state);
}

void FakeEnvironment::record(std::string call) {
    std::lock_guard<std::mutex> lock(callsMutex);
    calls.push_back(std::move(call));
}

std::vector<std::string> FakeEnvironment::takeCalls() {
    std::lock_guard<std::mutex> lock(callsMutex);
    return std::exchange(calls, {});
}

} // namespace test
