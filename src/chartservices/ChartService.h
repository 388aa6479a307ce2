// The apps' way to the online chart services. Jobs run one after another on a worker thread,
// so that the GUI never waits for the network.
//
//     auto call = service->getChartsFor("EDDM");      // GUI thread: make the job,
//     call->setCompletion([](auto result) { ... });   // say what happens with its result
//     service->submitCall(call);                      // (on the worker) and queue it.
#pragma once

#include "chartservices/APICall.h"
#include "chartservices/BaseCall.h"
#include "chartservices/Chart.h"
#include "chartservices/navigraph/NavigraphAPI.h"
#include "platform/OnlineConfig.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace chartfox {
class ChartFoxAPI;
}

namespace apis {

class ChartService {
public:
    ChartService(const std::string& cacheFolder, const platform::OnlineConfig& online);
    ~ChartService();
    ChartService(const ChartService&) = delete;
    ChartService& operator=(const ChartService&) = delete;

    // Drops the queued jobs, ends a transfer under way and waits for the running job and its
    // completion. Later jobs are dropped too. A Navigraph browser login ends as well, and the
    // functions given to it, which reach into an app, no longer run once this returns. Safe to
    // call more than once.
    void stop();

    // Read by each job when it runs, not when it is made.
    void setUseNavigraph(bool use) { useNavigraph = use; }
    void setUseChartFox(bool use) { useChartFox = use; }

    std::shared_ptr<navigraph::NavigraphAPI> getNavigraph() const { return navigraph; }

    // These only make a job; nothing happens until it is submitted.
    // The charts of every service switched on. A service that fails leaves those of the other: the
    // job then fails with a ChartListError that holds them, unless nothing came but one failure,
    // which is passed on as it was thrown.
    std::shared_ptr<APICall<ChartList>> getChartsFor(const std::string& icao);
    // Yields the same chart, now loaded; a chart of no known kind comes back unchanged.
    std::shared_ptr<APICall<std::shared_ptr<Chart>>> loadChart(std::shared_ptr<Chart> chart);
    std::shared_ptr<APICall<bool>> loginNavigraph();
    std::shared_ptr<APICall<std::string>> getChartFoxDonationLink();

    void submitCall(std::shared_ptr<BaseCall> call);
    // A job whose result nobody wants any more: while it waits it is dropped, unrun and without
    // its completion; while it runs its transfers end with "Cancelled", which its completion gets,
    // and the next job follows at once. A job that has ended, and every other job, is left alone.
    void cancelCall(const std::shared_ptr<BaseCall>& call);

private:
    using Calls = std::vector<std::shared_ptr<BaseCall>>;

    bool hasWork() const;
    // The next job, now the running one; none when the service stops or nothing came in a second.
    std::shared_ptr<BaseCall> waitForCall();
    // The running job has ended; a cancel of it goes with it.
    void endCall();
    void workLoop();

    platform::OnlineConfig online;
    std::shared_ptr<navigraph::NavigraphAPI> navigraph;
    std::shared_ptr<chartfox::ChartFoxAPI> chartFox;
    std::atomic<bool> useNavigraph{false};
    std::atomic<bool> useChartFox{false};
    std::mutex queueMutex;
    std::condition_variable queueCondition;
    std::atomic<bool> keepAlive{true};
    // Before the worker, which starts in the constructor's initialiser list.
    Calls pendingCalls;
    // Under queueMutex: the job the worker runs, for its identity only, and whether it was cancelled.
    const BaseCall* runningCall = nullptr;
    bool runningCancelled = false;
    std::thread worker;
};

} // namespace apis
