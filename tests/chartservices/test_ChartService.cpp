/*
 * Runs chart jobs through apis::ChartService and its worker thread against a local HTTP server,
 * and checks what reaches the completions, the server and the log. A test gets a job from the
 * service, attaches an Outcome, submits the job and blocks on the Outcome, which carries the value
 * or the exception from the worker to the test thread. The completion has to be attached before
 * the job is submitted, since the worker may run it at once. A Gate or a held-back server reply
 * keeps a job running while a test stops the service or cancels jobs.
 */
#include "chartservices/ChartService.h"

#include "chartservices/chartfox/ChartFoxChart.h"
#include "libimg/support/PdfBuilder.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>

using apis::ChartList;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A job with neither result nor completion: what the body throws leaves exec() and reaches the
// worker's own handler.
class Call : public apis::BaseCall {
public:
    explicit Call(std::function<void()> body) : body(std::move(body)) {}
    void exec() override { body(); }

private:
    std::function<void()> body;
};

// Lets the worker in once opened; a slow job waits here.
class Gate {
public:
    // A std::promise can be set once, so a second open() would throw std::future_error. pass()
    // returns at once if the gate is already open, so either thread may come first.
    void open() { opened.set_value(); }
    void pass() const { entry.wait(); }

private:
    std::promise<void> opened;
    // Has to stay below opened: members are initialised in the order of declaration, and this one
    // takes its future from that promise.
    std::shared_future<void> entry = opened.get_future().share();
};

// The result of a job as its completion saw it, on the worker. The completion shares the promise,
// so that a test may end while the worker still returns from it.
template <typename T>
class Outcome {
public:
    void attach(apis::APICall<T>& call) {
        call.setCompletion([delivered = delivered](std::future<T> result) {
            // result.get() rethrows what the job threw. Caught here, it comes out of the test's
            // get(); let through, it would end as a log line of the worker.
            try {
                delivered->set_value(result.get());
            } catch (...) {
                delivered->set_exception(std::current_exception());
            }
        });
    }
    // Blocks without a limit and uses up the future, so it works once per Outcome. arrives() waits
    // no longer than PATIENCE and leaves the result in place for a later get().
    T get() { return future.get(); }
    [[nodiscard]] bool arrives() { return future.wait_for(test::PATIENCE) == std::future_status::ready; }

private:
    std::shared_ptr<std::promise<T>> delivered = std::make_shared<std::promise<T>>();
    std::future<T> future = delivered->get_future();
};

// Neither a ChartFox nor a Navigraph chart.
class OtherChart : public apis::Chart {
public:
    std::string getICAO() const override { return "EDDM"; }
    std::string getIndex() const override { return "1"; }
    apis::ChartCategory getCategory() const override { return apis::ChartCategory::REF; }
    std::string getName() const override { return "other"; }
    bool isLoaded() const override { return false; }
    std::shared_ptr<img::TileSource> createTileSource(bool) override { return nullptr; }
    void changeNightMode(std::shared_ptr<img::TileSource>, bool) override {}
};

// The %s is not a printf format: offerOneChart() puts the PDF's address there, which is known once
// the server exists.
const char* const ONE_CHART = R"({"charts": [{"charts": [{"type_code": 9, "identifier": "ILS 26R", "url": "%s"}]}]})";

class ChartServiceTest : public testing::Test {
protected:
    // Gives a new copy at each call, so a test can change one field for a service of its own. The
    // initializer of service below calls it too, so server must be constructed by then.
    platform::OnlineConfig config() const {
        platform::OnlineConfig online = test::onlineConfig();
        online.chartFoxUrl = server.url("/api");
        online.chartFoxToken = "dummy-token";
        return online;
    }

    void offerOneChart() {
        std::string body = ONE_CHART;
        body.replace(body.find("%s"), 2, server.url("/chart.pdf"));
        server.on("POST", "/api/charts/grouped/EDDM", test::HttpReply::ok(body));
        // Two pages, which the load test counts. Tests that need a slow PDF register the same path
        // again and rely on the later reply replacing this one.
        server.on("GET", "/chart.pdf", test::HttpReply::ok(test::PdfBuilder().page(100, 100).page(50, 50).str()));
    }

    ChartList chartsFor(const std::string& icao) {
        auto call = service.getChartsFor(icao);
        Outcome<ChartList> outcome;
        outcome.attach(*call);
        service.submitCall(call);
        return outcome.get();
    }

    struct Load {
        std::shared_ptr<apis::Chart> chart;
        std::shared_ptr<apis::APICall<std::shared_ptr<apis::Chart>>> call;
        Outcome<std::shared_ptr<apis::Chart>> outcome;
    };

    // Loads the chart of offerOneChart; returns once the worker asked for its PDF.
    void startLoad(Load& load) {
        service.setUseChartFox(true);
        const ChartList charts = chartsFor("EDDM");
        // An ASSERT macro leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to end the test as well.
        ASSERT_EQ(charts.size(), 1u);
        load.chart = charts[0];
        load.call = service.loadChart(load.chart);
        load.outcome.attach(*load.call);
        service.submitCall(load.call);
        // Request 1 is the POST for the list, request 2 the GET for the PDF, so the server must
        // not have had requests before. At 2 the job has left the queue and is in its transfer.
        ASSERT_TRUE(test::eventually([&] { return server.requestCount() == 2; }));
    }

    test::LogCapture log;
    test::TestServer server;
    // Declared last and so destroyed first: the worker ends while the server and the log still
    // exist.
    apis::ChartService service{"Navigraph/", config()};
};

TEST_F(ChartServiceTest, UnlinkedNavigraphAndChartFoxOffGiveNoCharts) {
    // With a chart on offer, an empty list shows that the switch is off by default, not that the
    // server had nothing to give.
    offerOneChart();
    EXPECT_TRUE(chartsFor("EDDM").empty());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ChartServiceTest, TheChartFoxSwitchIsReadWhenTheJobRuns) {
    offerOneChart();
    auto call = service.getChartsFor("EDDM");
    Outcome<ChartList> outcome;
    outcome.attach(*call);
    // The job was made with ChartFox off and still finds the chart. The second half does the
    // reverse, and its request count of 1 shows that the later job did not ask the server at all.
    service.setUseChartFox(true);
    service.submitCall(call);

    const ChartList charts = outcome.get();
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0]->getIndex(), "CF-5-1");
    EXPECT_FALSE(charts[0]->isLoaded());

    auto later = service.getChartsFor("EDDM");
    Outcome<ChartList> laterOutcome;
    laterOutcome.attach(*later);
    service.setUseChartFox(false);
    service.submitCall(later);
    EXPECT_TRUE(laterOutcome.get().empty());
    EXPECT_EQ(server.requestCount(), 1u);
}

// A list that cannot be had is a failure of the job, not a list without charts.
TEST_F(ChartServiceTest, AChartFoxListThatCannotBeHadFailsTheJob) {
    test::TestServer foreign(test::TestServer::Scheme::Https, test::TestServer::Authority::Other);
    std::string closed;
    {
        // The block destroys this server, which leaves an address where nothing answers.
        test::TestServer gone;
        closed = gone.url("/api");
    }
    // EDDM has no reply registered in this test, hence the 404 in the first case.
    server.on("POST", "/api/charts/grouped/EDDL", test::HttpReply::withStatus(500));
    const struct {
        std::string url;
        const char* icao;
        const char* message;
    } cases[] = {
        {server.url("/api"), "EDDM", "HTTP status 404"},
        {server.url("/api"), "EDDL", "HTTP status 500"},
        {foreign.url("/api"), "EDDM", "POST error: SSL peer certificate"},
        {closed, "EDDM", "POST error: "},
        {"", "EDDM", "ChartFox is not configured."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        platform::OnlineConfig online = config();
        online.chartFoxUrl = c.url;
        // The address is handed over at construction, so each case needs its own service; the
        // fixture's one stays idle.
        apis::ChartService failing("Navigraph/", online);
        failing.setUseChartFox(true);
        auto call = failing.getChartsFor(c.icao);
        Outcome<ChartList> outcome;
        outcome.attach(*call);
        failing.submitCall(call);
        EXPECT_THAT([&] { outcome.get(); }, testing::ThrowsMessage<std::exception>(testing::StartsWith(c.message)));
    }
    // The certificate was refused during the handshake, before a request with the token could be
    // sent.
    EXPECT_EQ(foreign.requestCount(), 0u);
}

TEST_F(ChartServiceTest, LoadsAChartFoxChartThroughTheWorker) {
    offerOneChart();
    service.setUseChartFox(true);
    const ChartList charts = chartsFor("EDDM");
    ASSERT_EQ(charts.size(), 1u);

    auto call = service.loadChart(charts[0]);
    Outcome<std::shared_ptr<apis::Chart>> outcome;
    outcome.attach(*call);
    service.submitCall(call);

    const std::shared_ptr<apis::Chart> loaded = outcome.get();
    // Compares pointers: the job loads the chart object it was given and hands back that same
    // object, not a copy.
    EXPECT_EQ(loaded, charts[0]);
    ASSERT_TRUE(loaded->isLoaded());
    EXPECT_EQ(loaded->createTileSource(false)->getPageCount(), 2);
}

TEST_F(ChartServiceTest, ALoadJobLeavesOtherChartsAsTheyAre) {
    const std::shared_ptr<apis::Chart> other = std::make_shared<OtherChart>();
    // The second element is a null chart, which the job has to hand back as null instead of
    // failing.
    for (const std::shared_ptr<apis::Chart>& chart : {other, std::shared_ptr<apis::Chart>()}) {
        auto call = service.loadChart(chart);
        Outcome<std::shared_ptr<apis::Chart>> outcome;
        outcome.attach(*call);
        service.submitCall(call);
        EXPECT_EQ(outcome.get(), chart);
    }
    EXPECT_FALSE(other->isLoaded());
}

TEST_F(ChartServiceTest, TheLoginJobOfAnUnlinkedAccountFails) {
    auto call = service.loginNavigraph();
    Outcome<bool> outcome;
    outcome.attach(*call);
    service.submitCall(call);
    EXPECT_THROW(outcome.get(), navigraph::LoginException);

    // With Navigraph switched off the same job reports true, although the account is still
    // unlinked.
    service.setUseNavigraph(false);
    auto skipped = service.loginNavigraph();
    Outcome<bool> skippedOutcome;
    skippedOutcome.attach(*skipped);
    service.submitCall(skipped);
    EXPECT_TRUE(skippedOutcome.get());
}

TEST_F(ChartServiceTest, TheDonationLinkIsAskedWhateverTheSwitch) {
    server.on("GET", "/api/link/donation", test::HttpReply::ok(R"({"link": "https://donate.localhost/"})"));
    auto call = service.getChartFoxDonationLink();
    Outcome<std::string> outcome;
    outcome.attach(*call);
    service.submitCall(call);
    EXPECT_EQ(outcome.get(), "https://donate.localhost/");
}

TEST_F(ChartServiceTest, AThrowingCompletionIsLoggedAndTheNextJobRuns) {
    auto throwing = service.loginNavigraph();
    // get() rethrows the LoginException out of the completion itself, so that the worker's handler
    // has to deal with it.
    throwing->setCompletion([](std::future<bool> result) { result.get(); });
    auto next = service.getChartFoxDonationLink();
    Outcome<std::string> outcome;
    outcome.attach(*next);
    server.on("GET", "/api/link/donation", test::HttpReply::ok(R"({"link": "https://donate.localhost/"})"));

    service.submitCall(throwing);
    service.submitCall(next);
    EXPECT_EQ(outcome.get(), "https://donate.localhost/");
    // The worker takes the jobs in order, so once the second result is here the first job's line
    // has been logged.
    EXPECT_EQ(log.count("w: Oof! Uncaught exception in charts API: Login required"), 1);
}

TEST_F(ChartServiceTest, AJobWithoutCompletionStillRuns) {
    std::promise<void> ran;
    service.submitCall(std::make_shared<apis::APICall<int>>([&] {
        ran.set_value();
        return 1;
    }));
    EXPECT_EQ(ran.get_future().wait_for(test::PATIENCE), std::future_status::ready);
    // The job holds a reference to the local promise, so the worker is stopped before that promise
    // goes out of scope.
    service.stop();
}

TEST_F(ChartServiceTest, StopFinishesTheRunningJobAndDropsTheQueuedOnes) {
    Gate gate;
    std::promise<void> started;
    auto running = std::make_shared<apis::APICall<int>>([&] {
        started.set_value();
        gate.pass();
        return 7;
    });
    Outcome<int> runningOutcome;
    runningOutcome.attach(*running);
    service.submitCall(running);
    // Makes sure that the worker has taken this job; if it were still queued, stop() would drop it
    // with the others.
    started.get_future().wait();

    std::atomic<int> ranOrCompleted{0};
    // Weak pointers, so that the queue is the sole owner once an iteration ends and expiry shows
    // that the service let the job go.
    std::vector<std::weak_ptr<apis::BaseCall>> queued;
    for (int i = 0; i < 3; ++i) {
        auto call = std::make_shared<apis::APICall<int>>([&ranOrCompleted, i] {
            ++ranOrCompleted;
            return i;
        });
        call->setCompletion([&](std::future<int>) { ++ranOrCompleted; });
        service.submitCall(call);
        queued.push_back(call);
    }

    // stop() blocks until the running job ends, and that job waits at the gate, so it needs a
    // thread of its own. The queue must be emptied while the gate is still closed. The check is an
    // EXPECT because leaving early would destroy a joinable std::thread, which terminates the
    // program.
    std::thread stopper([&] { service.stop(); });
    EXPECT_TRUE(test::eventually([&] {
        return std::all_of(queued.begin(), queued.end(), [](const auto& call) { return call.expired(); });
    }));
    gate.open();
    stopper.join();

    EXPECT_EQ(runningOutcome.get(), 7);
    EXPECT_EQ(ranOrCompleted, 0);

    auto late = std::make_shared<Call>([] { ADD_FAILURE() << "ran after the stop"; });
    service.submitCall(late);
    // A job submitted after the stop is neither run nor kept: the test's pointer is the one owner
    // left. The second stop() below changes nothing, as the single "Ending" line shows.
    EXPECT_EQ(late.use_count(), 1);
    service.stop();
    EXPECT_EQ(log.count("v: Ending ChartService"), 1);
}

TEST_F(ChartServiceTest, StopEndsAHangingTransferWithinASecond) {
    server.on("POST", "/api/charts/grouped/EDDM", test::HttpReply::hang());
    service.setUseChartFox(true);
    auto call = service.getChartsFor("EDDM");
    Outcome<ChartList> outcome;
    outcome.attach(*call);
    service.submitCall(call);
    // Without this wait stop() might find the job still queued and drop it, and its completion
    // would never run.
    ASSERT_TRUE(test::eventually([&] { return server.requestCount() == 1; }));

    const auto begin = std::chrono::steady_clock::now();
    service.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));

    // A cancelled transfer reaches the completion as std::out_of_range.
    EXPECT_THROW(outcome.get(), std::out_of_range);
    EXPECT_EQ(log.count("e: Cancelled"), 1);
}

TEST_F(ChartServiceTest, CancellingTheRunningJobEndsItsTransferAndTheNextJobRunsAtOnce) {
    offerOneChart();
    // Slow but moving, so that no stall limit ends it.
    server.on("GET", "/chart.pdf", test::HttpReply::trickle(std::string(1 << 20, '%'), 200));
    Load load;
    ASSERT_NO_FATAL_FAILURE(startLoad(load));
    auto next = service.getChartsFor("EDDM");
    Outcome<ChartList> listed;
    listed.attach(*next);
    service.submitCall(next);

    service.cancelCall(load.call);
    // Waits with a limit first, so a cancel without effect fails here instead of blocking in get()
    // until the slow reply is through.
    ASSERT_TRUE(load.outcome.arrives());
    EXPECT_THAT([&] { load.outcome.get(); },
                testing::ThrowsMessage<std::out_of_range>(testing::StrEq("Cancelled")));
    EXPECT_FALSE(load.chart->isLoaded());
    // The cancel ended with its job.
    ASSERT_TRUE(listed.arrives());
    // A full list shows that the cancel was not carried over to the job behind it.
    EXPECT_EQ(listed.get().size(), 1u);
}

TEST_F(ChartServiceTest, CancellingAWaitingJobDropsItAloneAndAnEndedJobIsLeftAlone) {
    Gate gate;
    auto running = std::make_shared<apis::APICall<int>>([&] {
        gate.pass();
        return 7;
    });
    Outcome<int> runningOutcome;
    runningOutcome.attach(*running);
    std::atomic<bool> touched{false};
    auto dropped = std::make_shared<apis::APICall<int>>([&] {
        touched = true;
        return 0;
    });
    dropped->setCompletion([&](std::future<int>) { touched = true; });
    auto after = std::make_shared<apis::APICall<int>>([] { return 2; });
    Outcome<int> afterOutcome;
    afterOutcome.attach(*after);
    for (const auto& call : std::vector<std::shared_ptr<apis::BaseCall>>{running, dropped, after}) {
        service.submitCall(call);
    }

    service.cancelCall(dropped);
    // The temporary vector of the loop above is gone by now, so a count of 1 means the service has
    // released the job.
    EXPECT_EQ(dropped.use_count(), 1);
    gate.open();
    EXPECT_EQ(runningOutcome.get(), 7);
    // This job stood behind the dropped one. Once it is done, the dropped one would have had its
    // turn, which makes the check of touched conclusive.
    EXPECT_EQ(afterOutcome.get(), 2);
    EXPECT_FALSE(touched);

    // The chart that loads now is another job's.
    offerOneChart();
    std::promise<void> serve;
    server.on("GET", "/chart.pdf", [served = serve.get_future().share()](const test::HttpRequest&) {
        // The limit lets the handler answer even if serve is never set.
        served.wait_for(test::PATIENCE);
        return test::HttpReply::ok(test::PdfBuilder().page(100, 100).str());
    });
    Load load;
    ASSERT_NO_FATAL_FAILURE(startLoad(load));
    // All three have ended or been dropped while the PDF is in transfer. A cancel that hit
    // whatever job is running would break off this load.
    for (const auto& ended : std::vector<std::shared_ptr<apis::BaseCall>>{running, dropped, after}) {
        service.cancelCall(ended);
    }
    serve.set_value();
    EXPECT_TRUE(load.outcome.get()->isLoaded());
}

TEST(ChartService, DestroyingStopsTheWorker) {
    test::LogCapture log;
    std::promise<void> done;
    {
        apis::ChartService service("Navigraph/", {});
        // The %s has to come out of the log unchanged, so the message must not be used as a format
        // string.
        service.submitCall(std::make_shared<Call>([] { throw std::runtime_error("100%s broken"); }));
        service.submitCall(std::make_shared<Call>([&] { done.set_value(); }));
        done.get_future().wait();
    }
    // The Navigraph client's watermark font may log its fallback first.
    EXPECT_TRUE(log.hasInOrder({"w: Oof! Uncaught exception in charts API: 100%s broken", "v: Ending ChartService",
                                "v: ~ChartService"}));
    EXPECT_EQ(log.count("Oof!"), 1);
}

} // namespace
