// The apps' way to the online chart services. Jobs run one after another on a worker thread,
// so that the GUI never waits for the network.
#pragma once

#include "chartservices/BaseCall.h"
#include "chartservices/navigraph/NavigraphAPI.h"
#include "platform/OnlineConfig.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace apis {

class ChartService {
public:
    ChartService(const std::string& cacheFolder, const platform::OnlineConfig& online);
    ~ChartService();

    // Drops the queued jobs and waits for those under way. Later jobs are dropped too.
    void stop();

    void submitCall(std::shared_ptr<BaseCall> call);
    std::shared_ptr<navigraph::NavigraphAPI> getNavigraph() const { return navigraph; }

private:
    using Calls = std::vector<std::shared_ptr<BaseCall>>;

    bool hasWork() const;
    Calls waitForCalls();
    void workLoop();

    platform::OnlineConfig online;
    std::shared_ptr<navigraph::NavigraphAPI> navigraph;
    std::mutex queueMutex;
    std::condition_variable queueCondition;
    std::atomic<bool> keepAlive{true};
    Calls pendingCalls;
    std::thread worker;
};

} // namespace apis
