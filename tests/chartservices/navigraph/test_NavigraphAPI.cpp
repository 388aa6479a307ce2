/*
 * Tests the chart client against fake login, charts and file servers. The usual path is a browser
 * login, init for the airport list, cycle and cookies, getChartsFor for a list and loadChartImages
 * for its pictures. The fakes record the requests they see, so tests can prove that something was
 * cached, refused before sending or sent without the token. Later tests go through ChartService,
 * whose jobs finish through a completion, and check cancelling, stopping and merging with
 * ChartFox.
 */
#include "chartservices/navigraph/NavigraphAPI.h"

#include "chartservices/ChartService.h"
#include "libimg/support/Pictures.h"
#include "libimg/support/PngBuilder.h"
#include "libimg/support/Views.h"
#include "maps/sources/NavigraphSource.h"

#include "platform/Network.h"
#include "platform/Platform.h"
#include "support/FakeChartsAPI.h"
#include "support/FakeOpenIDProvider.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/Snapshot.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <future>

using navigraph::NavigraphAPI;
using navigraph::NavigraphChart;
using testing::ElementsAre;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;
using json = nlohmann::json;

namespace {

// The time the fake service reports for its airport list. It becomes part of the cache file's
// name.
constexpr int64_t LIST_TIME = 1700000000;
// The second airport has no name and still has to count as an airport with charts.
const std::string AIRPORTS = R"([{"icao_airport_identifier":"EDDM","name":"Munich"},{"icao_airport_identifier":"KJFK"}])";

// A complete entry whose boxes fit an image of 300 x 700. In the plan view, longitude 11 and
// latitude 48 lie at pixel (30, 630), and 12 and 48.5 at (270, 70); pixel rows count downwards, so
// the southern edge has the larger number.
json chartEntry(const std::string& index) {
    return {{"file_day", "EDDM_" + index + "_D.png"},
            {"file_night", "EDDM_" + index + "_N.png"},
            {"icao_airport_identifier", "EDDM"},
            {"type", {{"section", "APP"}}},
            {"procedure_identifier", "ILS 26R"},
            {"index_number", index},
            {"bbox_local", {0, 700, 300, 0}},
            {"planview", {{"bbox_geo", {11.0, 48.0, 12.0, 48.5}}, {"bbox_local", {30, 630, 270, 70}}}}};
}

std::string chartList(const std::vector<json>& entries) {
    return json({{"charts", entries}}).dump();
}

// The fakes are declared before the client and so outlive it, and the configuration is built from
// them in order: provider, then charts, then browser. LogCapture comes first, so it also covers
// the making and the end of the rest.
class NavigraphAPITest : public testing::Test {
protected:
    NavigraphAPITest() {
        platform::initNetworkLibrary();
        // Ties the two fakes together: the charts service accepts exactly the tokens that the
        // provider regards as valid now, so expiring them there makes requests fail here.
        charts.setBearerCheck([this](const std::string& token) { return provider.isValidAccessToken(token); });
        charts.setAirports(AIRPORTS, LIST_TIME);
        api = makeAPI();
    }

    std::unique_ptr<NavigraphAPI> makeAPI() const { return std::make_unique<NavigraphAPI>(folder, online); }

    // Plays the user's part: the fake browser follows the login address, and its reply reaches the
    // client's own receiver. A failed ASSERT merely leaves this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    void login(NavigraphAPI& client) {
        const test::FakeBrowser::Answer answer = browser.login(client.startAuthentication([] {}));
        ASSERT_EQ(answer.status, 200) << answer.body;
    }

    std::string listFile(int64_t time) const { return folder + "/airports_" + std::to_string(time) + ".json"; }

    std::string png(int width, int height, uint32_t color) const {
        // The cast comes before the multiplication, so the product is computed as size_t and not
        // as int.
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, color);
        // The same file is overwritten on each call; what counts is the bytes read back from it.
        const std::string path = dir.path() + "chart.png";
        test::writePng(path, pixels.data(), width, height);
        return test::readFile(path);
    }

    // The charts of EDDM, with the images of the first.
    void serveCharts() {
        // The second chart is listed without images. Tests that load it add their own, usually
        // with one of them bad.
        charts.addChartList("EDDM", chartList({chartEntry("11-1"), chartEntry("11-2")}));
        charts.addImage("EDDM", "EDDM_11-1_D.png", png(300, 700, 0xFFFFFFFF));
        charts.addImage("EDDM", "EDDM_11-1_N.png", png(300, 700, 0xFF000000));
    }

    // Counts the requests that the fake noted. Two equal counts around a call show that it was
    // answered without the network.
    size_t requests() const { return charts.authorizations().size(); }

    test::LogCapture log;
    test::TempDir dir;
    const std::string folder = dir.path() + "Navigraph/";
    test::FakeOpenIDProvider provider;
    test::FakeChartsAPI charts;
    const platform::OnlineConfig online = charts.addTo(provider.onlineConfig());
    test::FakeBrowser browser{online};
    std::unique_ptr<NavigraphAPI> api;
};

TEST_F(NavigraphAPITest, WithoutALoginHasNoChartsAndAsksNothing) {
    // Being supported depends on the configuration and not on a login, so it is already true here.
    EXPECT_TRUE(api->isSupported());
    EXPECT_FALSE(api->hasLoggedInBefore());
    EXPECT_FALSE(api->hasChartsFor("EDDM"));
    EXPECT_THAT([&] { api->init(); }, ThrowsMessage<navigraph::LoginException>(StrEq("Login required")));
    // The user is told to log in rather than shown an empty list.
    EXPECT_THROW(api->getChartsFor("EDDM"), navigraph::LoginException);
    EXPECT_EQ(requests(), 0u);
    EXPECT_EQ(api->getEnrouteKey(), "");
}

TEST_F(NavigraphAPITest, InitLoadsTheAirportListCycleAndCookies) {
    ASSERT_NO_FATAL_FAILURE(login(*api));
    // This is true from the login on, before init has loaded anything.
    EXPECT_TRUE(api->hasLoggedInBefore());
    api->init();

    EXPECT_TRUE(api->hasChartsFor("EDDM"));
    EXPECT_TRUE(api->hasChartsFor("KJFK"));
    // The lookup is case-sensitive, and EDDF is simply not in the list.
    EXPECT_FALSE(api->hasChartsFor("eddm"));
    EXPECT_FALSE(api->hasChartsFor("EDDF"));
    EXPECT_EQ(api->getEnrouteKey(), "2401");
    EXPECT_THAT(api->getSignedCookies(),
                ElementsAre(Pair("CloudFront-Policy", "cG9saWN5"), Pair("CloudFront-Signature", "c2lnbmF0dXJl")));
    // The list is parsed and written again with an indent of 4, so the file differs from the bytes
    // that were served. The absent ".tmp" file shows that writing was finished by a rename.
    EXPECT_EQ(test::readFile(listFile(LIST_TIME)), json::parse(AIRPORTS).dump(4));
    EXPECT_FALSE(platform::fileExists(listFile(LIST_TIME) + ".tmp"));

    // Logging out drops the airports and the login, but the cycle and the cookies that were
    // already fetched stay.
    api->logout();
    EXPECT_FALSE(api->hasChartsFor("EDDM"));
    EXPECT_FALSE(api->hasLoggedInBefore());
    EXPECT_EQ(api->getEnrouteKey(), "2401");
    EXPECT_EQ(api->getSignedCookies().size(), 2u);
}

TEST_F(NavigraphAPITest, DownloadsTheAirportListOnlyForANewTime) {
    ASSERT_NO_FATAL_FAILURE(login(*api));
    api->init();
    const auto listDownloads = [&] {
        int count = 0;
        for (const auto& seen : charts.authorizations()) {
            // Each comparison adds 1 or 0. Only the download from the file server counts, not the
            // requests to the charts service that lead to it.
            count += seen.host == "files" && seen.method == "GET" && seen.path == "/airports/airports.json";
        }
        return count;
    };
    EXPECT_EQ(listDownloads(), 1);
    api->init();
    EXPECT_EQ(listDownloads(), 1);

    // A later time makes the cached file outdated. The new list replaces the old one in memory, so
    // EDDM is gone, while both files stay on disk.
    charts.setAirports(R"([{"icao_airport_identifier":"LOWW"}])", LIST_TIME + 60);
    api->init();
    EXPECT_EQ(listDownloads(), 2);
    EXPECT_TRUE(api->hasChartsFor("LOWW"));
    EXPECT_FALSE(api->hasChartsFor("EDDM"));
    EXPECT_TRUE(platform::fileExists(listFile(LIST_TIME)));
    EXPECT_TRUE(platform::fileExists(listFile(LIST_TIME + 60)));
}

TEST_F(NavigraphAPITest, AListWithoutTimeOrRedirectIsKeptAsTheFileOfMinusOne) {
    // The list then comes straight from the charts service, and -1 stands in for its missing time.
    charts.setAirports(AIRPORTS, -1, false);
    ASSERT_NO_FATAL_FAILURE(login(*api));
    api->init();
    api->init();
    EXPECT_TRUE(api->hasChartsFor("EDDM"));
    EXPECT_TRUE(platform::fileExists(folder + "/airports_-1.json"));
    int heads = 0;
    int gets = 0;
    for (const auto& seen : charts.authorizations()) {
        heads += seen.method == "HEAD" && seen.path == "/1/airports";
        gets += seen.method == "GET" && seen.path == "/1/airports" && !seen.authorization.empty();
    }
    // Each init asks for the time with a HEAD, but the second finds the file of -1 and needs no
    // further GET.
    EXPECT_EQ(heads, 2);
    EXPECT_EQ(gets, 1);
}

TEST_F(NavigraphAPITest, ADamagedAirportListCacheIsDownloadedAgain) {
    platform::mkpath(folder);
    // A cut-off file under exactly the name that init will look for. The folder has to be made
    // first, since no client has written to it yet.
    platform::writeFileAtomically(listFile(LIST_TIME), "[{\"icao_airport_identifier\":\"ED");
    ASSERT_NO_FATAL_FAILURE(login(*api));
    api->init();
    EXPECT_TRUE(api->hasChartsFor("EDDM"));
    EXPECT_EQ(test::readFile(listFile(LIST_TIME)), json::parse(AIRPORTS).dump(4));
    EXPECT_EQ(log.count("w: Airport list cache damaged, downloading it again"), 1);
}

TEST_F(NavigraphAPITest, SkipsMalformedAirportEntries) {
    // A number, an object without the code, a code that is no string and null come before the good
    // entry, so one bad entry must not end the reading.
    charts.setAirports(R"([1, {"name":"none"}, {"icao_airport_identifier":5}, null, {"icao_airport_identifier":"EDDM"}])",
                       LIST_TIME);
    ASSERT_NO_FATAL_FAILURE(login(*api));
    api->init();
    EXPECT_TRUE(api->hasChartsFor("EDDM"));
    EXPECT_FALSE(api->hasChartsFor("EDDF"));
}

TEST_F(NavigraphAPITest, RefusesACycleOrCookiesThatWouldChangeTheTileRequests) {
    ASSERT_NO_FATAL_FAILURE(login(*api));
    // Loads a good cycle and good cookies first, so that the loop can show they survive each
    // refused answer.
    api->init();
    struct Case {
        const char* cycle;
        const char* cookies;
        const char* message;
    };
    const Case cases[] = {
        {R"({"id":"../../1/airports"})", nullptr, "Invalid chart cycle id"},
        {R"({"id":"2402?x"})", nullptr, "Invalid chart cycle id"},
        {R"({"id":""})", nullptr, "Invalid chart cycle id"},
        {nullptr, R"({"CloudFront-Policy":"x; Domain=evil.org"})", "Invalid signed cookie"},
        {nullptr, R"({"CloudFront-Policy":"x\r\nX-Evil: 1"})", "Invalid signed cookie"},
        {nullptr, R"({"a=b":"x"})", "Invalid signed cookie"},
        // Cut short: the parser's own message would quote the cookie.
        {nullptr, R"({"CloudFront-Signature":"c2lnbmF0dXJl)", "Invalid signed cookies"},
    };
    for (const Case& c : cases) {
        // Both answers are set in each round, with a good one in place of null, so exactly one of
        // them is at fault and no case inherits from the one before.
        charts.setCycle(c.cycle ? c.cycle : R"({"id":"2401"})");
        charts.setSignedCookies(c.cookies ? c.cookies : R"({"CloudFront-Policy":"cG9saWN5"})");
        EXPECT_THAT([&] { api->init(); }, ThrowsMessage<std::runtime_error>(StrEq(c.message))) << c.message;
        EXPECT_EQ(api->getEnrouteKey(), "2401");
        // The good cookies served in this loop lack CloudFront-Signature, so finding it proves
        // that the set from the first init was kept whole.
        EXPECT_EQ(api->getSignedCookies().count("CloudFront-Signature"), 1u);
    }
}

TEST_F(NavigraphAPITest, ListsChartsOnceAndSkipsMalformedEntries) {
    // Both images are required, so an entry without its night file is dropped.
    json noNight = chartEntry("11-3");
    noNight.erase("file_night");
    json badFile = chartEntry("11-4");
    // A file name becomes part of a request path, and this one would lead to another address of
    // the service.
    badFile["file_day"] = "../../1/signed_cookies";
    charts.addChartList("EDDM", chartList({chartEntry("11-1"), noNight, badFile, chartEntry("11-5")}));
    ASSERT_NO_FATAL_FAILURE(login(*api));

    const auto indices = [](const std::vector<std::shared_ptr<apis::Chart>>& list) {
        std::vector<std::string> result;
        for (const auto& chart : list) {
            result.push_back(chart->getIndex());
        }
        return result;
    };
    EXPECT_THAT(indices(api->getChartsFor("EDDM")), ElementsAre("11-1", "11-5"));
    // One warning for each of the two bad entries; the good ones around them keep their order.
    EXPECT_EQ(log.count("w: Skipping chart entry: "), 2);
    const size_t asked = requests();
    EXPECT_THAT(indices(api->getChartsFor("EDDM")), ElementsAre("11-1", "11-5"));
    // The second list comes from memory: no request was added, and the two warnings above are not
    // repeated because nothing is parsed again.
    EXPECT_EQ(requests(), asked);
}

TEST_F(NavigraphAPITest, AFailedChartListIsThrownAndNotKept) {
    ASSERT_NO_FATAL_FAILURE(login(*api));
    // Valid JSON without the "charts" key, so the failure comes from its content and not from the
    // transfer.
    charts.addChartList("EDDM", R"({"list":[]})");
    EXPECT_THROW(api->getChartsFor("EDDM"), std::exception);
    EXPECT_EQ(log.count("w: Error fetching charts: "), 1);

    charts.fileServer().on("GET", "/signed/EDDM/charts.json", test::HttpReply::withStatus(500));
    // The second failure shows that the first wasn't cached as an empty list: the file server was
    // asked again, and answers 500 this time.
    EXPECT_THAT([&] { api->getChartsFor("EDDM"); }, ThrowsMessage<apis::HTTPException>(StrEq("HTTP status 500")));
    EXPECT_EQ(log.count("w: Error fetching charts: HTTP status 500"), 1);

    charts.addChartList("EDDM", chartList({chartEntry("11-1")}));
    EXPECT_EQ(api->getChartsFor("EDDM").size(), 1u);

    const size_t asked = requests();
    // Such codes would end up in a request path. They give an empty list instead of an exception
    // and send nothing, and each leaves one warning from getChartsFor; hasChartsFor adds none, so
    // the total is 4.
    for (const char* code : {"E", "ED/../1", "EDDM?x", "EDDMEDDMX"}) {
        EXPECT_TRUE(api->getChartsFor(code).empty()) << code;
        EXPECT_FALSE(api->hasChartsFor(code));
    }
    EXPECT_EQ(requests(), asked);
    EXPECT_EQ(log.count("w: Error fetching charts: Invalid airport code"), 4);
}

TEST_F(NavigraphAPITest, LoadsWatermarkedDayAndNightImagesOnce) {
    serveCharts();
    ASSERT_NO_FATAL_FAILURE(login(*api));
    // A login job that fails after the airport list leaves no chart without its watermark.
    charts.setCycle(R"({"name":"no id"})");
    EXPECT_THROW(api->init(), std::exception);

    const auto chart = std::dynamic_pointer_cast<NavigraphChart>(api->getChartsFor("EDDM").at(0));
    ASSERT_TRUE(chart);
    // The same object comes back with its images filled in. The second load further down therefore
    // finds them present and sends no request.
    EXPECT_EQ(api->loadChartImages(chart), chart);
    ASSERT_TRUE(chart->isLoaded());
    const size_t asked = requests();
    api->loadChartImages(chart);
    EXPECT_EQ(requests(), asked);

    // The served day picture is pure white, so any other pixel in this tile source comes from the
    // watermark.
    const auto day = chart->createTileSource(false);
    // The text runs up the right edge; the rest of the chart is untouched.
    int marked = 0;
    // Three rows of two tiles of 256 pixels cover 512 x 768, enough for 300 x 700. The extra
    // conditions in the inner loops leave out the part of the edge tiles that lies beyond the
    // chart.
    for (int tileY = 0; tileY < 3; ++tileY) {
        for (int tileX = 0; tileX < 2; ++tileX) {
            const auto tile = day->loadTileImage(0, tileX, tileY, 0);
            for (int y = 0; y < 256 && tileY * 256 + y < 700; ++y) {
                for (int x = 0; x < 256 && tileX * 256 + x < 300; ++x) {
                    if (tile->getPixels()[y * tile->getWidth() + x] != 0xFFFFFFFF) {
                        // Marks may appear in the last 50 columns only: 250 to 255 in the first
                        // tile and 0 to 43 in the second.
                        EXPECT_GE(tileX * 256 + x, 250) << tileX * 256 + x << "," << tileY * 256 + y;
                        ++marked;
                    }
                }
            }
        }
    }
    // A handful of stray pixels would not do as a watermark, so a minimum number is required.
    EXPECT_GT(marked, 200);

    // The plan view places its corner at its pixel.
    const auto [x, y] = day->worldToXY(11.0, 48.0, 0);
    EXPECT_NEAR(x * 256, 30, 1e-6);
    EXPECT_NEAR(y * 256, 630, 1e-6);
}

TEST_F(NavigraphAPITest, AChartThatFailsToLoadStaysWithoutImages) {
    serveCharts();
    charts.addImage("EDDM", "EDDM_11-2_D.png", png(300, 700, 0xFFFFFFFF));
    // The day image is good and the night image is a web page. A chart with just one of its
    // pictures must not count as loaded.
    charts.addImage("EDDM", "EDDM_11-2_N.png", "<html>not a picture</html>");
    ASSERT_NO_FATAL_FAILURE(login(*api));
    const auto chart = std::dynamic_pointer_cast<NavigraphChart>(api->getChartsFor("EDDM").at(1));
    EXPECT_THROW(api->loadChartImages(chart), std::runtime_error);
    EXPECT_FALSE(chart->isLoaded());
}

// A signed address may name any host; real charts are a few thousand pixels a side.
TEST_F(NavigraphAPITest, AChartImageLargerThanAnyChartIsRefusedFromItsHeader) {
    serveCharts();
    // A few kilobytes that claim 22000 x 22000 one-bit pixels, 1.9 GB once decoded.
    charts.addImage("EDDM", "EDDM_11-2_D.png", test::headerOnlyPng(22000, 22000));
    // The night image is good, so the refusal can only come from the day image.
    charts.addImage("EDDM", "EDDM_11-2_N.png", png(300, 700, 0xFF000000));
    ASSERT_NO_FATAL_FAILURE(login(*api));
    const auto chart = std::dynamic_pointer_cast<NavigraphChart>(api->getChartsFor("EDDM").at(1));
    EXPECT_THAT([&] { api->loadChartImages(chart); },
                ThrowsMessage<std::runtime_error>(StrEq("Couldn't decode image: Image too large: 22000 x 22000")));
    EXPECT_FALSE(chart->isLoaded());
}

// No chart comes in these formats, and some crashed or hung the decoder.
TEST_F(NavigraphAPITest, AChartImageInAFormatOfNoChartIsRefused) {
    // Each picture becomes the day image of a chart of its own, numbered from 11-1, so one failure
    // can't hide the next.
    const auto& pictures = test::hostilePictures();
    std::vector<json> entries;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string index = "11-" + std::to_string(i + 1);
        entries.push_back(chartEntry(index));
        charts.addImage("EDDM", "EDDM_" + index + "_D.png", pictures[i].bytes);
        // A good night image keeps the format of the day image as the only possible reason for the
        // failure.
        charts.addImage("EDDM", "EDDM_" + index + "_N.png", png(300, 700, 0xFF000000));
    }
    charts.addChartList("EDDM", chartList(entries));
    ASSERT_NO_FATAL_FAILURE(login(*api));
    const auto list = api->getChartsFor("EDDM");
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].name);
        // Relies on the list keeping the order in which the entries were served.
        const auto chart = std::dynamic_pointer_cast<NavigraphChart>(list.at(i));
        EXPECT_THAT([&] { api->loadChartImages(chart); },
                    ThrowsMessage<std::runtime_error>(StrEq("Couldn't decode image: Unsupported picture format")));
        EXPECT_FALSE(chart->isLoaded());
    }
}

TEST_F(NavigraphAPITest, TheTokenGoesOnlyToTheChartsService) {
    test::TestServer elsewhere;
    elsewhere.on("GET", "/steal.png", test::HttpReply::ok(png(300, 700, 0xFFFFFFFF)));
    serveCharts();
    // The night image's signed address leads to a server outside the charts service. The download
    // is allowed, but the token must not travel with it.
    charts.setSignedAddress("EDDM", "EDDM_11-1_N.png", elsewhere.url("/steal.png", "localhost") + "?Signature=x");
    ASSERT_NO_FATAL_FAILURE(login(*api));
    api->init();
    api->loadChartImages(std::dynamic_pointer_cast<NavigraphChart>(api->getChartsFor("EDDM").at(0)));

    ASSERT_EQ(elsewhere.requestCount(), 1u);
    EXPECT_FALSE(elsewhere.requests()[0].hasHeader("Authorization"));
    // The addresses are another host, a host name that merely begins like the charts service, and
    // a path without a host. The second would pass if only the start of the text were compared.
    for (const std::string& url : {elsewhere.url("/1/airports/EDDM/signedurls/x.png"),
                                   charts.chartsUrl() + ".evil.org/1/airports/EDDM/signedurls/x.png",
                                   std::string("/1/airports/EDDM/signedurls/x.png")}) {
        EXPECT_THAT([&] { api->getChartImageFromURL(url); },
                    ThrowsMessage<std::runtime_error>(StrEq("Address outside the charts service refused")))
            << url;
    }
    // Still the one image download, so the refused addresses were not requested at all.
    EXPECT_EQ(elsewhere.requestCount(), 1u);
    int bearers = 0;
    for (const auto& seen : charts.authorizations()) {
        // The file server works with signed addresses, so any token arriving there is one too
        // many. Of the rest only GETs are counted, which leaves out the HEAD for the airport list.
        if (seen.host == "files") {
            EXPECT_EQ(seen.authorization, "") << seen.path;
        } else if (seen.method == "GET" && !seen.authorization.empty()) {
            EXPECT_EQ(seen.authorization.rfind("Bearer ", 0), 0u);
            ++bearers;
        }
    }
    // airport list, cycle, cookies, chart list address, two image addresses
    EXPECT_EQ(bearers, 6);

    // Signed addresses, cookie values and tokens all grant access, so none of them may turn up in
    // a log line.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("Signature"), std::string::npos) << line;
        EXPECT_EQ(line.find("cG9saWN5"), std::string::npos) << line;
        EXPECT_EQ(line.find("Bearer"), std::string::npos) << line;
    }
}

// Runs a job and waits for its result, which makes a test read as if the call were direct. The
// completion passes the value or the exception on to a local promise, and get then returns or
// rethrows it here. The wait has no time limit.
template <typename T>
T runJob(apis::ChartService& service, std::shared_ptr<apis::APICall<T>> call) {
    std::promise<T> done;
    std::future<T> result = done.get_future();
    call->setCompletion([&done](std::future<T> future) {
        try {
            done.set_value(future.get());
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    service.submitCall(call);
    return result.get();
}

TEST_F(NavigraphAPITest, ACancelledLoadEndsItsSignedDownloadAndTheNextLoadRuns) {
    serveCharts();
    // Before the service: should the test end early, the service's stop still completes the load into it.
    std::promise<void> cancelled;
    apis::ChartService service(dir.path() + "service/", online);
    ASSERT_NO_FATAL_FAILURE(login(*service.getNavigraph()));
    ASSERT_TRUE(runJob(service, service.loginNavigraph()));
    // The service has a client of its own, with its own folder, so the fixture's client plays no
    // part in the login or in these charts.
    const auto list = runJob(service, service.getChartsFor("EDDM"));
    ASSERT_EQ(list.size(), 2u);
    const std::string dayImage = "/signed/EDDM/EDDM_11-1_D.png";
    // The day image is never answered, so the load is certain to be in the middle of a download
    // when it is cancelled.
    charts.fileServer().on("GET", dayImage, test::HttpReply::hang());

    auto load = service.loadChart(list[0]);
    load->setCompletion([&cancelled](std::future<std::shared_ptr<apis::Chart>> result) {
        try {
            result.get();
        } catch (const std::out_of_range&) {
            cancelled.set_value();
        }
    });
    service.submitCall(load);
    // Cancelling before the download has started would test another path, so wait until the image
    // is the file server's latest request.
    ASSERT_TRUE(test::eventually([&] {
        const auto requests = charts.fileServer().requests();
        return !requests.empty() && requests.back().path == dayImage;
    }));
    service.cancelCall(load);
    EXPECT_EQ(cancelled.get_future().wait_for(test::PATIENCE), std::future_status::ready);
    EXPECT_FALSE(list[0]->isLoaded());

    charts.addImage("EDDM", "EDDM_11-1_D.png", png(300, 700, 0xFFFFFFFF));
    // The same chart object loads normally afterwards, so the cancel affected that one call and
    // neither the chart nor the service.
    EXPECT_TRUE(runJob(service, service.loadChart(list[0]))->isLoaded());
}

// The job's completion, which gets the message of the job's failure, "" when it ran through.
void recordEnd(apis::APICall<apis::ChartList>& call, std::promise<std::string>& ended) {
    // The promise is held by reference and has to outlive the call. It can be set just once, so
    // each call needs a new one.
    call.setCompletion([&ended](std::future<apis::ChartList> result) {
        try {
            result.get();
            ended.set_value("");
        } catch (const std::exception& e) {
            ended.set_value(e.what());
        }
    });
}

// Refresh tokens may be good for one use only: a refresh cut once it was sent could lose the
// login, so a cancel lets it end and only the requests to the charts service stop.
TEST_F(NavigraphAPITest, ACancelledChartListEndsItsRequestsToTheServiceButLetsARefreshEnd) {
    serveCharts();
    // Before the service, whose stop may still complete the job.
    std::promise<std::string> ended;
    apis::ChartService service(dir.path() + "service/", online);
    ASSERT_NO_FATAL_FAILURE(login(*service.getNavigraph()));
    ASSERT_TRUE(runJob(service, service.loginNavigraph()));
    const std::string address = "/1/airports/EDDM/signedurls/charts.json";
    // Slow but moving, so that no stall limit ends it: only a cancel does.
    charts.apiServer().on("GET", address, [this](const test::HttpRequest& request) {
        const std::string bearer = request.header("Authorization");
        // Cuts off "Bearer ", which is 7 characters. The min keeps substr from throwing when the
        // header is missing or shorter. A valid token gets the endless trickle, any other a 401.
        return provider.isValidAccessToken(bearer.substr(std::min<size_t>(bearer.size(), 7)))
                   ? test::HttpReply::trickle(std::string(1 << 20, '%'), 200)
                   : test::HttpReply::withStatus(401);
    });
    // The stored token is now refused with a 401, which makes the client refresh it. The slow
    // token reply leaves time to cancel while that is under way.
    provider.expireAccessTokens();
    provider.failTokenRequests(test::FakeOpenIDProvider::TokenFailure::Slow);

    auto list = service.getChartsFor("EDDM");
    recordEnd(*list, ended);
    service.submitCall(list);
    // The cancel has to fall into the refresh, so wait until the provider has received the request
    // for it.
    ASSERT_TRUE(test::eventually([&] { return provider.tokenRequests("refresh_token") == 1; }));
    service.cancelCall(list);
    std::future<std::string> message = ended.get_future();
    ASSERT_EQ(message.wait_for(test::PATIENCE), std::future_status::ready);
    EXPECT_EQ(message.get(), "Cancelled");
    const auto asked = [&] {
        const auto seen = charts.authorizations();
        return std::count_if(seen.begin(), seen.end(), [&](const auto& s) { return s.path == address; });
    };
    // The one request is the first, made with the expired token. After the refresh the client
    // would normally repeat it.
    EXPECT_EQ(asked(), 1) << "the request with the new token is not sent after the cancel";

    // The next job uses the token of that refresh, and needs no other.
    provider.failTokenRequests(test::FakeOpenIDProvider::TokenFailure::None);
    charts.addChartList("EDDM", chartList({chartEntry("11-1"), chartEntry("11-2")}));
    EXPECT_EQ(runJob(service, service.getChartsFor("EDDM")).size(), 2u);
    // Still 1, so the token that arrived after the cancel was stored and used.
    EXPECT_EQ(provider.tokenRequests("refresh_token"), 1);
    EXPECT_TRUE(service.getNavigraph()->hasLoggedInBefore());
}

// A browser reply's code exchange holds the login for as long as the provider keeps it waiting:
// a cancelled job stops waiting for it, and the exchange goes on until the user cancels the login.
TEST_F(NavigraphAPITest, ACancelledJobStopsWaitingForACodeExchangeAndTheExchangeGoesOn) {
    serveCharts();
    std::promise<std::string> ended;
    std::promise<void> started;
    // Of the exchange, while its login waits.
    std::atomic<int> failures{0};
    apis::ChartService service(dir.path() + "service/", online);
    const auto navigraph = service.getNavigraph();
    ASSERT_NO_FATAL_FAILURE(login(*navigraph));
    ASSERT_TRUE(runJob(service, service.loginNavigraph()));
    provider.failTokenRequests(test::FakeOpenIDProvider::TokenFailure::Hang);
    const std::string url = navigraph->startAuthentication([] {}, [&](const std::string&) { ++failures; });
    // The browser waits for its reply until the exchange ends, so it needs a thread of its own.
    auto reply = std::async(std::launch::async, [&] { return browser.login(url); });
    // The first exchange was the login above; the second is the one that now hangs.
    ASSERT_TRUE(test::eventually([&] { return provider.tokenRequests("authorization_code") == 2; }));

    // Running, so that the cancel reaches it rather than dropping it from the queue.
    auto list = std::make_shared<apis::APICall<apis::ChartList>>([&] {
        // Signals from inside the job, just before the call that has to wait for the login.
        started.set_value();
        return navigraph->getChartsFor("EDDM");
    });
    recordEnd(*list, ended);
    service.submitCall(list);
    ASSERT_EQ(started.get_future().wait_for(test::PATIENCE), std::future_status::ready);
    service.cancelCall(list);
    std::future<std::string> message = ended.get_future();
    ASSERT_EQ(message.wait_for(test::PATIENCE), std::future_status::ready);
    EXPECT_EQ(message.get(), "Cancelled");

    navigraph->cancelAuth();
    // The exchange was still alive after the job's cancel, and this call is what ends it. The
    // browser gets the message, but the failure callback stays silent, since the user wanted this.
    EXPECT_EQ(reply.get().body, "Orvix Error: Cancelled");
    EXPECT_EQ(failures, 0);
    provider.failTokenRequests(test::FakeOpenIDProvider::TokenFailure::None);
    // The earlier login is still good: giving up a new one doesn't log the user out.
    EXPECT_EQ(runJob(service, service.getChartsFor("EDDM")).size(), 2u);
}

TEST_F(NavigraphAPITest, ChartsAndTilesComeThroughTheChartService) {
    serveCharts();
    charts.addTile("2401", "/hn-1x/10/545/662.png", png(256, 256, 0xFF336699));
    apis::ChartService service(folder, online);
    const auto navigraph = service.getNavigraph();
    // Without a login the login job fails, but the chart list through the service is just empty,
    // whereas the client itself throws when asked directly.
    EXPECT_THROW(runJob(service, service.loginNavigraph()), navigraph::LoginException);
    EXPECT_TRUE(runJob(service, service.getChartsFor("EDDM")).empty());

    ASSERT_NO_FATAL_FAILURE(login(*navigraph));
    EXPECT_TRUE(runJob(service, service.loginNavigraph()));
    const auto list = runJob(service, service.getChartsFor("EDDM"));
    ASSERT_EQ(list.size(), 2u);
    const auto loaded = runJob(service, service.loadChart(list[0]));
    EXPECT_EQ(loaded, list[0]);
    EXPECT_TRUE(loaded->isLoaded());
    EXPECT_FALSE(list[1]->isLoaded());

    maps::NavigraphSource enroute(navigraph, online, false, true);
    // Rows are counted from the other end in the tile address: at zoom 10 there are 1024 rows, so
    // row 361 is requested as 1023 - 361 = 662, the tile added above. The colour has three
    // different channels, so a swapped pair would show.
    EXPECT_EQ(test::pixelAt(*enroute.loadTileImage(0, 545, 361, 10), 5, 5), 0xFF336699u);
}

// A service that fails leaves the charts of the other, and says which one failed.
TEST_F(NavigraphAPITest, TheChartServiceKeepsTheChartsOfOneServiceWhenTheOtherFails) {
    serveCharts();
    // Answers only the addresses set up below; for EDDM it has none, which gives the 404 expected
    // in the first case.
    test::TestServer chartFox;
    platform::OnlineConfig both = online;
    both.chartFoxUrl = chartFox.url("/api");
    both.chartFoxToken = "dummy-token";
    apis::ChartService service(folder, both);
    service.setUseChartFox(true);
    ASSERT_NO_FATAL_FAILURE(login(*service.getNavigraph()));
    ASSERT_TRUE(runJob(service, service.loginNavigraph()));
    const std::string oneChart =
        R"({"charts": [{"charts": [{"type_code": 9, "identifier": "VOR 26", "url": "https://x/a.pdf"}]}]})";
    // KJFK is in Navigraph's airport list without a chart list.
    chartFox.on("POST", "/api/charts/grouped/KJFK", test::HttpReply::ok(oneChart));
    chartFox.on("POST", "/api/charts/grouped/EDDL", test::HttpReply::withStatus(500));

    const struct {
        const char* icao;
        std::vector<std::string> indices;
        const char* message;
    } cases[] = {
        {"EDDM", {"11-1", "11-2"}, "ChartFox: HTTP status 404"},
        {"KJFK", {"CF-5-1"}, "Navigraph: HTTP status 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icao);
        // Written as try and catch because the exception also carries the charts that did arrive,
        // and these are compared as well as the message.
        try {
            runJob(service, service.getChartsFor(c.icao));
            ADD_FAILURE() << "no failure";
        } catch (const apis::ChartListError& e) {
            std::vector<std::string> indices;
            for (const auto& chart : e.getCharts()) {
                indices.push_back(chart->getIndex());
            }
            EXPECT_EQ(indices, c.indices);
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    // One failure and nothing else is passed on as it came (EDDL is no Navigraph airport); two are
    // named together.
    EXPECT_THAT([&] { runJob(service, service.getChartsFor("EDDL")); },
                ThrowsMessage<apis::HTTPException>(StrEq("HTTP status 500")));
    // Now both services fail for KJFK, with Navigraph named first and then ChartFox.
    chartFox.on("POST", "/api/charts/grouped/KJFK", test::HttpReply::withStatus(500));
    EXPECT_THAT([&] { runJob(service, service.getChartsFor("KJFK")); },
                ThrowsMessage<apis::ChartListError>(StrEq("Navigraph: HTTP status 404; ChartFox: HTTP status 500")));
}

TEST_F(NavigraphAPITest, StopEndsAHangingRequestOfEitherServerWithinASecond) {
    // The chart list is a signed address asked of the charts API with the token, then
    // fetched from the file server without it: each of the two may hang.
    for (const bool hangSignedFile : {false, true}) {
        SCOPED_TRACE(hangSignedFile ? "signed file" : "charts API");
        // Has to run again in each round, since the first one left an answer that hangs on the
        // charts API, and the second must get past it to reach the file server.
        serveCharts();
        test::TempDir otherDir;
        // Before the service, which completes the call into it at its stop however the test ends.
        std::promise<void> completed;
        apis::ChartService service(otherDir.path() + "Navigraph/", online);
        ASSERT_NO_FATAL_FAILURE(login(*service.getNavigraph()));
        ASSERT_TRUE(runJob(service, service.loginNavigraph()));
        test::TestServer& hanging = hangSignedFile ? charts.fileServer() : charts.apiServer();
        const std::string path = hangSignedFile ? "/signed/EDDM/charts.json" : "/1/airports/EDDM/signedurls/charts.json";
        hanging.on("GET", path, test::HttpReply::hang());

        auto call = service.getChartsFor("EDDM");
        call->setCompletion([&completed](std::future<std::vector<std::shared_ptr<apis::Chart>>>) { completed.set_value(); });
        service.submitCall(call);
        // The request must have reached the hanging server before the stop, or the job could be
        // ended while still waiting in the queue.
        ASSERT_TRUE(test::eventually([&] {
            for (const test::HttpRequest& request : hanging.requests()) {
                if (request.path == path) {
                    return true;
                }
            }
            return false;
        }));

        const auto begin = std::chrono::steady_clock::now();
        service.stop();
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
        // A wait of 0 seconds asks whether the completion has already run: stop must not return
        // before the open call is completed.
        EXPECT_EQ(completed.get_future().wait_for(std::chrono::seconds(0)), std::future_status::ready);
    }
}

} // namespace
