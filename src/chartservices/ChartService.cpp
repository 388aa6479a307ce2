#include "chartservices/ChartService.h"

#include "platform/CrashHandler.h"
#include "platform/Logger.h"

#include <chrono>
#include <utility>

namespace apis {

ChartService::ChartService(const std::string& cacheFolder, const platform::OnlineConfig& online)
    : online(online), navigraph(std::make_shared<navigraph::NavigraphAPI>(cacheFolder)), worker(&ChartService::workLoop, this) {}

ChartService::~ChartService() {
    stop();
    logger::verbose("~ChartService");
}

void ChartService::stop() {
    if (!worker.joinable()) {
        return;
    }
    logger::verbose("Ending ChartService");
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        keepAlive = false;
        pendingCalls.clear();
    }
    queueCondition.notify_one();
    worker.join();
}

void ChartService::submitCall(std::shared_ptr<BaseCall> call) {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (keepAlive) {
        pendingCalls.push_back(std::move(call));
        queueCondition.notify_one();
    }
}

bool ChartService::hasWork() const {
    return !keepAlive || !pendingCalls.empty();
}

ChartService::Calls ChartService::waitForCalls() {
    std::unique_lock<std::mutex> lock(queueMutex);
    queueCondition.wait_for(lock, std::chrono::seconds(1), [this] { return hasWork(); });
    return std::exchange(pendingCalls, {});
}

void ChartService::workLoop() {
    crash::ThreadRegistration registration;
    while (keepAlive) {
        for (const auto& call : waitForCalls()) {
            try {
                call->exec();
            } catch (const std::exception& e) {
                logger::warn("Oof! Uncaught exception in charts API: %s", e.what());
            }
        }
    }
}

} // namespace apis
