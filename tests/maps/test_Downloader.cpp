/*
 * Runs a Downloader against local test servers and checks three sides of it: the requests a server
 * receives, the body or exception the caller gets, and the lines that reach the log. The fixture
 * is built anew for each test, so cookies, kept connections and warnings already given don't carry
 * over. A test registers replies by path, downloads, and then reads the server's record of
 * requests. The cancel flag is shared by the fixture's helpers and stays set until a test clears
 * it.
 */
#include "maps/Downloader.h"

#include "libimg/TileSource.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

using namespace std::chrono_literals;
using maps::Downloader;
using test::HttpReply;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

std::string text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class DownloaderTest : public testing::Test {
protected:
    std::string get(const std::string& url) { return text(downloader.download(url, cancel)); }

    // Runs a download on another thread, cancels it once the server has it, and returns how long
    // the download took to end after the cancel.
    std::chrono::steady_clock::duration cancelWhenServed(Downloader& loader, const std::string& url,
                                                         const std::function<bool()>& served) {
        // Needs a thread of its own: a deferred task would start only in result.get(), after the
        // flag is set. The references it captures stay valid because get() waits for the task to
        // end.
        auto result = std::async(std::launch::async, [&] { return loader.download(url, cancel); });
        // Goes on even when the server was never reached, so that the flag still gets set.
        // Otherwise the future's destructor would wait for a download nobody has cancelled.
        EXPECT_TRUE(test::eventually(served));
        const auto cancelled = std::chrono::steady_clock::now();
        cancel = true;
        EXPECT_THROW(result.get(), img::LoadCancelled);
        // The flag is still true on return, so the caller has to clear it before the next
        // download.
        return std::chrono::steady_clock::now() - cancelled;
    }

    // Declared first, so it is constructed before the server and the downloader and destroyed
    // after them.
    test::LogCapture log;
    test::TestServer server;
    std::atomic<bool> cancel{false};
    Downloader downloader{test::onlineConfig()};
};

TEST_F(DownloaderTest, FetchesTheBodyOverOneKeptConnection) {
    server.on("GET", "/12/1/2.png", HttpReply::ok("tile one"));
    // A TLS record carries at most 16 KiB, so this body comes in at least seven records and has to
    // be joined in order.
    server.on("GET", "/12/1/3.png", HttpReply::ok(std::string(100000, 'x')));

    EXPECT_EQ(get(server.url("/12/1/2.png", "localhost")), "tile one");
    EXPECT_EQ(get(server.url("/12/1/3.png", "localhost")), std::string(100000, 'x'));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("User-Agent"), "Orvix 0.4.7");
    EXPECT_FALSE(requests[0].hasHeader("Cookie"));
    EXPECT_EQ(server.connectionCount(), 1);
    // The count is of lines containing the text. The second tile has another address, so one line
    // matches.
    EXPECT_EQ(log.count("v: Downloading '" + server.url("/12/1/2.png", "localhost") + "'"), 1);
}

TEST_F(DownloaderTest, SendsTheCookiesInKeyOrderWithEveryLaterRequest) {
    server.on("GET", "/tile", HttpReply::ok("x"));
    // An empty set must leave the header out altogether, not send it empty.
    downloader.setCookies({});
    get(server.url("/tile"));
    // Handed over with b first, while the header below starts with a.
    downloader.setCookies({{"b", "2"}, {"a", "1"}});
    get(server.url("/tile"));
    get(server.url("/tile"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].hasHeader("Cookie"));
    // Sent as "a=1; b=2; "; the server drops the blank at the end of a header as HTTP asks.
    EXPECT_EQ(requests[1].header("Cookie"), "a=1; b=2;");
    EXPECT_EQ(requests[2].header("Cookie"), "a=1; b=2;");
}

TEST_F(DownloaderTest, RefusesCookiesThatCouldEndTheHeader) {
    server.on("GET", "/tile", HttpReply::ok("x"));
    downloader.setCookies({{"a", "1"}});
    // Covers an empty name, an equals sign in the name or the value, a semicolon, and line breaks.
    // A semicolon would begin another cookie, a line break another header.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"", "1"}, {"a=b", "1"}, {"a", "1; admin=1"}, {"a", "1\r\nX-Evil: 1"}, {"a\n", "1"}, {"a", "x=="}}) {
        // The valid pair in front shows that one bad pair refuses the whole set.
        EXPECT_THROW(downloader.setCookies({{"ok", "1"}, {name, value}}), std::invalid_argument) << name << value;
    }
    get(server.url("/tile"));
    // The cookies set before the loop are still in force: a refused set changes nothing, not even
    // by its valid pair.
    EXPECT_EQ(server.requests().at(0).header("Cookie"), "a=1;");
}

TEST_F(DownloaderTest, WithCookiesFollowsRedirectsOnlyOnTheirOwnHost) {
    // Same address as the first server but another port, which already counts as another host.
    test::TestServer other;
    other.on("GET", "/tile", HttpReply::ok("elsewhere"));
    server.on("GET", "/tile", HttpReply::ok("here"));
    server.on("GET", "/same", HttpReply::redirect("/tile"));
    server.on("GET", "/other-port", HttpReply::redirect(other.url("/tile")));
    // Leads back to the same server under another name: hosts are compared as written in the
    // address, not by where they lead.
    server.on("GET", "/other-host", HttpReply::redirect(server.url("/tile", "localhost")));

    // Without cookies the same redirect is followed. This is the single request the other server
    // gets in this test.
    EXPECT_EQ(get(server.url("/other-port")), "elsewhere");
    downloader.setCookies({{"CloudFront-Signature", "s1g"}});
    EXPECT_EQ(get(server.url("/same")), "here");
    for (const char* path : {"/other-port", "/other-host"}) {
        EXPECT_THAT([&] { get(server.url(path)); },
                    ThrowsMessage<std::runtime_error>(StrEq("Download error: redirect to another host refused")));
    }
    ASSERT_EQ(other.requestCount(), 1u);
    EXPECT_FALSE(other.requests()[0].hasHeader("Cookie"));
}

TEST_F(DownloaderTest, FollowsUpToFiveRedirectsToTheFinalBody) {
    server.on("GET", "/final", HttpReply::ok("the tile"));
    server.on("GET", "/relative", HttpReply::redirect("/final", 301));
    // Each hop leads to the one below it and hop0 to the final body. From hop4 that makes five
    // redirects (3, 2, 1, 0, final), from hop5 six, one too many.
    for (int hop = 1; hop <= 6; ++hop) {
        server.on("GET", "/hop" + std::to_string(hop), HttpReply::redirect(server.url("/hop" + std::to_string(hop - 1))));
    }
    server.on("GET", "/hop0", HttpReply::redirect(server.url("/final", "localhost"), 307));

    EXPECT_EQ(get(server.url("/relative")), "the tile");
    EXPECT_EQ(get(server.url("/hop4")), "the tile");
    EXPECT_THAT([&] { get(server.url("/hop5")); },
                ThrowsMessage<std::runtime_error>(StrEq("Download error: Number of redirects hit maximum amount")));
}

TEST_F(DownloaderTest, AsksOnlyAllowedAddressesRedirectsIncluded) {
    test::TestServer plain(test::TestServer::Scheme::Http);
    plain.on("GET", "/tile", HttpReply::ok("plain"));
    server.on("GET", "/to-plain", HttpReply::redirect(plain.url("/tile")));
    server.on("GET", "/to-ftp", HttpReply::redirect("ftp://127.0.0.1/tile"));

    // Two addresses are refused as given, the two in the middle only once the server redirects to
    // them.
    for (const std::string& url : {plain.url("/tile"), server.url("/to-plain"), server.url("/to-ftp"),
                                   std::string("file:///etc/passwd")}) {
        EXPECT_THAT([&] { get(url); }, ThrowsMessage<std::runtime_error>(StartsWith("Download error: address refused")))
            << url;
    }
    // The refusal comes before the request, so the plain server hears nothing even from the
    // redirect.
    EXPECT_EQ(plain.requestCount(), 0u);

    // Plain http only for loopback test servers, and only when the configuration says so.
    Downloader loopback(test::onlineConfig(true));
    EXPECT_EQ(text(loopback.download(server.url("/to-plain"), cancel)), "plain");
    EXPECT_THAT([&] { loopback.download("http://example.com/tile", cancel); },
                ThrowsMessage<std::runtime_error>(StartsWith("Download error: address refused")));
}

TEST_F(DownloaderTest, FailsOnEveryStatusButOkEvenWithABody) {
    // 204 is a success code too, but it brings no tile and so fails like the rest. The exact match
    // on the message also shows that the server's body isn't quoted in it.
    const struct {
        int status;
        std::string body;
    } cases[] = {{404, "no such tile"}, {500, "<html>broken</html>"}, {204, ""}, {403, ""}};
    for (const auto& c : cases) {
        server.on("GET", "/tile", HttpReply::withStatus(c.status, c.body));
        EXPECT_THAT([&] { get(server.url("/tile")); },
                    ThrowsMessage<std::runtime_error>(StrEq("Download error - HTTP status " + std::to_string(c.status))));
    }
}

TEST_F(DownloaderTest, ReportsTransportFailuresWithTheLibrarysText) {
    test::TestServer stranger(test::TestServer::Scheme::Https, test::TestServer::Authority::Other);
    stranger.on("GET", "/tile", HttpReply::ok("x"));
    // The server is gone when the lambda returns, which leaves a port number where nothing is
    // expected to listen.
    const int closedPort = [] {
        test::TestServer gone;
        return gone.port();
    }();

    for (const std::string& url : {stranger.url("/tile"), "https://127.0.0.1:" + std::to_string(closedPort) + "/"}) {
        EXPECT_THAT([&] { get(url); }, ThrowsMessage<std::runtime_error>(StartsWith("Download error: "))) << url;
    }
    // The connection fails over the certificate, during the handshake, so no request was sent.
    EXPECT_EQ(stranger.requestCount(), 0u);
}

// A map whose server is down fails every tile in view alike: the log says why once, not per tile.
TEST_F(DownloaderTest, WarnsOncePerCauseNamingOnlyTheServer) {
    server.on("GET", "/12/1/2.png", HttpReply::withStatus(500, "broken"));
    server.on("GET", "/12/1/3.png", HttpReply::withStatus(500, "broken"));
    server.on("GET", "/12/1/4.png", HttpReply::withStatus(404, "no such tile"));
    test::TestServer stranger(test::TestServer::Scheme::Https, test::TestServer::Authority::Other);
    // Stands for a secret in the query. It may appear in no log line, neither in the warnings nor
    // in the note of each download.
    const std::string signature = "?signature=s3cr3t";
    const std::string origin = "https://localhost:" + std::to_string(server.port());

    // The server may come back; a refused address will not.
    const struct {
        std::string url;
        bool mayPass;
    } failures[] = {
        {server.url("/12/1/2.png" + signature, "localhost"), true},
        {server.url("/12/1/3.png" + signature, "localhost"), true},
        {server.url("/12/1/4.png" + signature, "localhost"), true},
        {server.url("/12/1/2.png" + signature, "localhost"), true},
        {stranger.url("/12/1/2.png" + signature), true},
        {stranger.url("/12/1/3.png" + signature), true},
        {"ftp://localhost/12/1/2.png" + signature, false},
    };
    for (const auto& failure : failures) {
        // LoadUnavailable is itself a runtime_error, so its handler has to come first; the other
        // way round it would never be reached.
        try {
            get(failure.url);
            ADD_FAILURE() << failure.url;
        } catch (const img::LoadUnavailable&) {
            EXPECT_TRUE(failure.mayPass) << failure.url;
        } catch (const std::runtime_error&) {
            EXPECT_FALSE(failure.mayPass) << failure.url;
        }
    }
    cancel = true;
    // A cancelled download is no failure of the server: it must not add to the four warnings
    // counted below.
    EXPECT_THROW(get(server.url("/12/1/2.png")), img::LoadCancelled);

    // Status 500 came three times in the loop, for two different tiles, and is still logged once.
    // The 404 from the same server is another cause and gets its own line.
    EXPECT_EQ(log.count("w: Couldn't download tiles from " + origin + ": Download error - HTTP status 500"), 1);
    EXPECT_EQ(log.count("w: Couldn't download tiles from " + origin + ": Download error - HTTP status 404"), 1);
    EXPECT_EQ(log.count("w: Couldn't download tiles from https://127.0.0.1:" + std::to_string(stranger.port()) +
                        ": Download error: "),
              1);
    EXPECT_EQ(log.count("w: Couldn't download tiles from ftp://localhost: Download error: address refused"), 1);
    // One line each for status 500, status 404, the failed handshake and the refused address.
    EXPECT_EQ(log.count("w: "), 4);
    EXPECT_EQ(log.count("s3cr3t"), 0);
    // The query is cut off here too. The tile was asked for twice under this name; the cancelled
    // call used the numeric address.
    EXPECT_EQ(log.count("v: Downloading '" + origin + "/12/1/2.png'"), 2);

    // Each source says it for itself.
    cancel = false;
    // The record of what was already said belongs to the downloader, so a new one warns about
    // status 500 again.
    Downloader other(test::onlineConfig());
    EXPECT_THROW(other.download(server.url("/12/1/2.png"), cancel), img::LoadUnavailable);
    EXPECT_EQ(log.count("Download error - HTTP status 500"), 2);
}

TEST_F(DownloaderTest, RefusesABodyAboveTheLimit) {
    maps::DownloadLimits limits;
    limits.maxBodyBytes = 1000;
    Downloader small(test::onlineConfig(), limits);
    // The limit itself is still allowed: 1000 bytes pass, 1001 don't.
    server.on("GET", "/fits", HttpReply::ok(std::string(1000, 'x')));
    server.on("GET", "/huge", HttpReply::ok(std::string(1001, 'x')));

    // Without a length the body is only known to be too large once it arrives.
    HttpReply unannounced = HttpReply::ok(std::string(100000, 'x'));
    unannounced.withLength = false;
    server.on("GET", "/unannounced", unannounced);

    EXPECT_EQ(small.download(server.url("/fits"), cancel).size(), 1000u);
    for (const char* path : {"/huge", "/unannounced"}) {
        EXPECT_THAT([&] { small.download(server.url(path), cancel); },
                    ThrowsMessage<std::runtime_error>(StrEq("Download error: response larger than 1000 bytes")))
            << path;
    }
    // An aborted body must leave nothing behind that spoils the next download.
    EXPECT_EQ(small.download(server.url("/fits"), cancel).size(), 1000u);
}

TEST_F(DownloaderTest, CancelledBeforeTheStartAsksNothingAndTheNextDownloadRuns) {
    server.on("GET", "/tile", HttpReply::ok("x"));
    cancel = true;
    // The same exception the other tests catch as LoadCancelled, so code that catches out_of_range
    // gets it as well.
    EXPECT_THAT([&] { get(server.url("/tile")); }, ThrowsMessage<std::out_of_range>(StrEq("Cancelled")));
    EXPECT_EQ(server.requestCount(), 0u);

    cancel = false;
    EXPECT_EQ(get(server.url("/tile")), "x");
}

TEST_F(DownloaderTest, CancelStopsAStalledTransferWithinASecond) {
    server.on("GET", "/hang", HttpReply::hang());
    server.on("GET", "/trickle", HttpReply::trickle(std::string(1000, 'x')));
    server.on("GET", "/tile", HttpReply::ok("x"));
    // Makes a condition that holds once the latest request is for the path. The inner lambda
    // copies the path, because the parameter is gone by the time the condition is polled.
    auto requested = [&](const std::string& path) {
        return [&, path] {
            const auto requests = server.requests();
            return !requests.empty() && requests.back().path == path;
        };
    };

    EXPECT_LT(cancelWhenServed(downloader, server.url("/hang"), requested("/hang")), 1s);
    cancel = false;
    EXPECT_LT(cancelWhenServed(downloader, server.url("/trickle"), requested("/trickle")), 1s);
    cancel = false;
    EXPECT_EQ(get(server.url("/tile")), "x");

    // Not even the TLS handshake is answered.
    test::TestServer silent;
    // No request will ever be recorded here, so the condition below has to watch the number of
    // connections instead.
    silent.setSilent(true);
    Downloader other(test::onlineConfig());
    cancel = false;
    EXPECT_LT(cancelWhenServed(other, silent.url("/tile"), [&] { return silent.connectionCount() > 0; }), 1s);
}

TEST_F(DownloaderTest, GivesUpOnAStalledServerByItself) {
    maps::DownloadLimits limits;
    // The silent server never finishes the handshake, which falls to the connect timeout. The
    // other two do connect and then send nothing or too little, which falls to the low-speed time.
    limits.connectTimeout = 1s;
    limits.lowSpeedTime = 1s;
    Downloader impatient(test::onlineConfig(), limits);
    server.on("GET", "/hang", HttpReply::hang());
    server.on("GET", "/trickle", HttpReply::trickle(std::string(1000, 'x')));
    test::TestServer silent;
    silent.setSilent(true);

    for (const std::string& url : {server.url("/hang"), server.url("/trickle"), silent.url("/tile")}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { impatient.download(url, cancel); },
                    ThrowsMessage<std::runtime_error>(StrEq("Download error: Timeout was reached")))
            << url;
        // Far above the one-second limits, to allow for a slow machine, yet low enough to catch a
        // download that doesn't give up.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << url;
    }
}

TEST_F(DownloaderTest, HiddenAddressesStayOutOfTheLog) {
    const std::string secret = "/tiles/1/2/3.png?key=k3y";
    server.on("GET", "/tiles/1/2/3.png", HttpReply::ok("x"));
    // This target is refused, and the error for a refused address could quote it, so the key must
    // be kept out of the exception as well as the log.
    server.on("GET", "/elsewhere", HttpReply::redirect("http://10.0.0.1/?key=k3y"));
    downloader.setHideURLs(true);

    EXPECT_EQ(get(server.url(secret)), "x");
    EXPECT_THAT([&] { get(server.url("/elsewhere")); },
                ThrowsMessage<std::runtime_error>(Not(HasSubstr("k3y"))));
    EXPECT_EQ(log.count("v: Downloading..."), 2);
    EXPECT_EQ(log.count("k3y"), 0);
}

} // namespace
