#include "chartservices/ChartService.h"

#include "support/LogCapture.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <future>

namespace {

class Call : public apis::BaseCall {
public:
    explicit Call(std::function<void()> body) : body(std::move(body)) {}
    void exec() override { body(); }

private:
    std::function<void()> body;
};

} // namespace

TEST(ChartService, AThrowingJobDoesNotStopTheWorker) {
    test::LogCapture log;
    std::promise<void> done;
    {
        apis::ChartService service("Navigraph/", {});
        service.submitCall(std::make_shared<Call>([] { throw std::runtime_error("100%s broken"); }));
        service.submitCall(std::make_shared<Call>([&] { done.set_value(); }));
        done.get_future().wait();
    }
    EXPECT_THAT(log.lines(), testing::ElementsAre("w: Oof! Uncaught exception in charts API: 100%s broken",
                                                  "v: Ending ChartService", "v: ~ChartService"));
}

TEST(ChartService, StopFinishesTheRunningJobAndDropsTheRest) {
    test::LogCapture log;
    apis::ChartService service("Navigraph/", {});
    auto neverRun = [] { return std::make_shared<Call>([] { ADD_FAILURE() << "ran after the stop"; }); };

    std::promise<void> started;
    bool finished = false;
    service.submitCall(std::make_shared<Call>([&] {
        auto queued = neverRun();
        service.submitCall(queued);
        started.set_value();
        finished = test::eventually([&] { return queued.use_count() == 1; });
    }));
    started.get_future().wait();
    service.stop();
    EXPECT_TRUE(finished);

    auto late = neverRun();
    service.submitCall(late);
    EXPECT_EQ(late.use_count(), 1);
    service.stop();
    EXPECT_EQ(log.count("Ending ChartService"), 1);
}
