#include "environment/Environment.h"

#include "libxdata/XData.h"
#include "platform/CrashHandler.h"
#include "platform/KeepUntilExit.h"
#include "platform/Logger.h"

#include <chrono>
#include <stdexcept>

namespace orvix {

void Environment::loadConfig() {
    config = std::make_shared<Config>(getProgramPath() + "/config.json");
}

void Environment::loadSettings() {
    const std::string path = getSettingsDir() + "/orvix.prf";
    logger::info("Settings file: %s", path.c_str());
    settings = std::make_shared<Settings>(path);
    sendUserFixesFilenameToXData(settings->getGeneralSetting<std::string>("userfixes_file"));
}

void Environment::registerEnvironmentCallback(Job job) {
    std::lock_guard<std::mutex> lock(environmentMutex);
    if (jobsStopped) {
        throw std::runtime_error("Environment is stopped");
    }
    environmentJobs.push_back(std::move(job));
}

void Environment::runEnvironmentCallbacks() {
    std::vector<Job> jobs;
    {
        std::lock_guard<std::mutex> lock(environmentMutex);
        jobs.swap(environmentJobs);
    }
    for (const Job& job : jobs) {
        job();
    }
}

void Environment::pauseEnvironmentJobs() {
    setJobsStopped(true);
    runEnvironmentCallbacks();
}

void Environment::resumeEnvironmentJobs() {
    setJobsStopped(false);
}

void Environment::setJobsStopped(bool stopped) {
    std::lock_guard<std::mutex> lock(environmentMutex);
    jobsStopped = stopped;
}

void Environment::loadNavWorldInBackground() {
    auto navData = getNavData();
    navData->discoverSceneries();
    navWorldFuture = std::async(std::launch::async, loadNavWorldAsync, navData);
}

std::shared_ptr<xdata::World> Environment::loadNavWorldAsync(const std::shared_ptr<xdata::XData>& navData) {
    crash::ThreadRegistration registration;
    logger::info("Loading nav data...");
    try {
        navData->load();
    } catch (const std::exception& e) {
        logger::error("Couldn't load nav data: %s", e.what());
        throw std::exception();
    }
    logger::info("Nav data ready");
    return navData->getWorld();
}

bool Environment::isNavWorldReady() const {
    return !navWorldFuture.valid() || navWorldFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<xdata::World> Environment::getNavWorld() {
    if (navWorldFuture.valid() && !navWorldTaken.exchange(true)) {
        try {
            navWorld = navWorldFuture.get();
        } catch (const std::exception& e) {
            logger::error("Couldn't load nav data: %s", e.what());
        }
    }
    return navWorld;
}

void Environment::keepNavWorldUntilExit() {
    platform::keepUntilExit(getNavData()->getWorld());
}

void Environment::cancelNavWorldLoading() {
    getNavData()->cancelLoading();
    if (navWorldFuture.valid()) {
        navWorldFuture.wait();
    }
}

} // namespace orvix
