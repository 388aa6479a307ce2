/*
 * Queues jobs for the chart services and runs them one at a time on a worker thread. The functions
 * that make a job only wrap a lambda; submitCall() puts the job in pendingCalls, waitForCall()
 * takes it out and marks it as running, workLoop() executes it and endCall() clears the mark.
 * queueMutex guards the queue and that mark, by which cancelCall() decides whether to erase a job
 * or to end its transfers. The lambdas hold a plain pointer to the service, so a job must not be
 * executed once the service is gone.
 */
#include "chartservices/ChartService.h"

#include "chartservices/chartfox/ChartFoxAPI.h"
#include "chartservices/chartfox/ChartFoxChart.h"
#include "chartservices/navigraph/NavigraphChart.h"
#include "platform/CrashHandler.h"
#include "platform/Logger.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <utility>

namespace apis {

ChartService::ChartService(const std::string& cacheFolder, const platform::OnlineConfig& online)
    : online(online),
      navigraph(std::make_shared<navigraph::NavigraphAPI>(cacheFolder, online)),
      chartFox(std::make_shared<chartfox::ChartFoxAPI>(online)),
      worker(&ChartService::workLoop, this) {
    // The worker already runs here, but no job can be submitted before the constructor returns, so
    // none sees the flag unset.
    useNavigraph = true;
}

ChartService::~ChartService() {
    stop();
    logger::verbose("~ChartService");
}

void ChartService::stop() {
    // After a first stop the thread is joined, so the destructor's own call ends here.
    if (!worker.joinable()) {
        return;
    }
    logger::verbose("Ending ChartService");
    {
        // Although keepAlive is atomic, it changes under the lock: otherwise the worker could test
        // it, miss the notification and sleep out its full second.
        std::lock_guard<std::mutex> lock(queueMutex);
        keepAlive = false;
        pendingCalls.clear();
        queueCondition.notify_one();
    }
    // A job under way would otherwise hold shut-down for as long as a server keeps it waiting.
    navigraph->abort();
    chartFox->abort();
    // Joined only after queueMutex is released, because the worker still needs it in endCall() and
    // waitForCall().
    worker.join();
}

std::shared_ptr<APICall<ChartList>> ChartService::getChartsFor(const std::string& icao) {
    return std::make_shared<APICall<ChartList>>([this, icao] {
        ChartList charts;
        std::vector<std::exception_ptr> failures;
        std::string messages;
        const auto failed = [&](std::exception_ptr failure, const std::string& message) {
            failures.push_back(std::move(failure));
            messages += (messages.empty() ? "" : "; ") + message;
        };
        // Beside charts of the other service, a failure says which service it was.
        const auto ask = [&](const char* service, const std::function<ChartList()>& list) {
            try {
                const ChartList listed = list();
                charts.insert(charts.end(), listed.begin(), listed.end());
            } catch (const ChartListError& e) {
                // A failing service may have delivered part of its list; that part is kept beside
                // the failure.
                charts.insert(charts.end(), e.getCharts().begin(), e.getCharts().end());
                failed(std::current_exception(), std::string(service) + ": " + e.what());
            } catch (const std::exception& e) {
                failed(std::current_exception(), std::string(service) + ": " + e.what());
            }
        };
        // Switched on, but there is no address to ask: the message names the service itself.
        const auto notConfigured = [&](const char* message) {
            failed(std::make_exception_ptr(std::runtime_error(message)), message);
        };
        if (useNavigraph) {
            // Navigraph is on once an account is linked; without one there is nothing to ask.
            if (navigraph->isConfigured() || !navigraph->hasLoggedInBefore()) {
                ask("Navigraph",
                    [&] { return navigraph->hasChartsFor(icao) ? navigraph->getChartsFor(icao) : ChartList{}; });
            } else {
                notConfigured("Navigraph charts are not configured.");
            }
        }
        if (useChartFox) {
            if (chartFox->isConfigured()) {
                ask("ChartFox", [&] { return chartFox->getChartsFor(icao); });
            } else {
                notConfigured("ChartFox is not configured.");
            }
        }
        // One service failing while the other is off rethrows the original exception, type
        // included. If the other gave three charts, the result is a ChartListError with those
        // three; two failures without charts also give one, their messages joined by "; ".
        if (failures.size() == 1 && charts.empty()) {
            std::rethrow_exception(failures.front());
        }
        if (!failures.empty()) {
            throw ChartListError(messages, charts);
        }
        return charts;
    });
}

std::shared_ptr<APICall<std::shared_ptr<Chart>>> ChartService::loadChart(std::shared_ptr<Chart> chart) {
    return std::make_shared<APICall<std::shared_ptr<Chart>>>([this, chart] {
        // The chart's class decides which service loads it. A null chart fails both casts and
        // comes back as null.
        if (auto fromChartFox = std::dynamic_pointer_cast<chartfox::ChartFoxChart>(chart)) {
            chartFox->loadChart(fromChartFox);
        } else if (auto fromNavigraph = std::dynamic_pointer_cast<navigraph::NavigraphChart>(chart)) {
            navigraph->loadChartImages(fromNavigraph);
        }
        return chart;
    });
}

std::shared_ptr<APICall<bool>> ChartService::loginNavigraph() {
    return std::make_shared<APICall<bool>>([this] {
        if (useNavigraph) {
            navigraph->init();
        }
        // True says only that the job reached its end, also when Navigraph is switched off and
        // nothing was done.
        return true;
    });
}

std::shared_ptr<APICall<std::string>> ChartService::getChartFoxDonationLink() {
    return std::make_shared<APICall<std::string>>([this] { return chartFox->getDonationLink(); });
}

void ChartService::submitCall(std::shared_ptr<BaseCall> call) {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (keepAlive) {
        pendingCalls.push_back(std::move(call));
        queueCondition.notify_one();
    }
}

void ChartService::cancelCall(const std::shared_ptr<BaseCall>& call) {
    std::lock_guard<std::mutex> lock(queueMutex);
    // Jobs are compared by pointer, and only the first match is erased.
    const auto queued = std::find(pendingCalls.begin(), pendingCalls.end(), call);
    if (queued != pendingCalls.end()) {
        pendingCalls.erase(queued);
    } else if (call && call.get() == runningCall && !runningCancelled) {
        // Under the lock, so that the cancel cannot outlive its job and reach the next one.
        runningCancelled = true;
        navigraph->cancelRequests();
        chartFox->cancelRequests();
    }
}

bool ChartService::hasWork() const {
    // Reads pendingCalls, so the caller must hold queueMutex; the condition variable's wait does
    // when it calls this.
    return !keepAlive || !pendingCalls.empty();
}

// One at a time, so that a job stays in the queue, where a cancel can drop it, until it runs.
std::shared_ptr<BaseCall> ChartService::waitForCall() {
    std::unique_lock<std::mutex> lock(queueMutex);
    queueCondition.wait_for(lock, std::chrono::seconds(1), [this] { return hasWork(); });
    if (!keepAlive || pendingCalls.empty()) {
        return nullptr;
    }
    std::shared_ptr<BaseCall> call = std::move(pendingCalls.front());
    pendingCalls.erase(pendingCalls.begin());
    // Set under the same lock that empties the slot, so cancelCall() finds a job either queued or
    // running, never in between.
    runningCall = call.get();
    return call;
}

void ChartService::endCall() {
    std::lock_guard<std::mutex> lock(queueMutex);
    runningCall = nullptr;
    // Requests are resumed before the worker can take the next job, whose transfers would
    // otherwise end at once as cancelled.
    if (runningCancelled) {
        runningCancelled = false;
        navigraph->resumeRequests();
        chartFox->resumeRequests();
    }
}

void ChartService::workLoop() {
    crash::ThreadRegistration registration;
    while (keepAlive) {
        const std::shared_ptr<BaseCall> call = waitForCall();
        if (!call) {
            continue;
        }
        try {
            // An exception leaving the thread function would terminate the program; caught here,
            // it costs one job, and endCall() is still reached.
            call->exec();
        } catch (const std::exception& e) {
            logger::warn("Oof! Uncaught exception in charts API: %s", e.what());
        }
        endCall();
    }
}

} // namespace apis
