/*
 * Checks the test server from the outside with real libcurl transfers, comparing what the client
 * received with what the server logged and counted. A list of addresses goes through one curl
 * handle and can share a connection, while single fetches each use a new handle, and the
 * connection counts expected below depend on that. Tests that stop the server or lift its silence
 * run the transfer on a second thread and first poll the server's counters until it is under way.
 */
#include "support/TestServer.h"

#include "platform/Network.h"
#include "support/Process.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>

using namespace std::chrono_literals;

namespace {

// GoogleTest calls SetUp once, before the first test runs, so the tests needn't prepare the
// network library themselves.
class NetworkSetUp : public testing::Environment {
public:
    void SetUp() override { platform::initNetworkLibrary(); }
};
// Being a namespace-scope variable, it registers the environment before main starts the tests.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const testing::Environment* const networkSetUp = testing::AddGlobalTestEnvironment(new NetworkSetUp);

// A transfer that got no response leaves status at 0, so result has to be looked at to learn why.
struct Fetched {
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string body;
    std::string headers;
};

// fetchAll() treats "POST" and "HEAD" specially and sends any other method as a GET. The body is
// used for POST alone. The default caFile makes the certificates on first use, even for a plain
// HTTP fetch.
struct Fetch {
    std::string method = "GET";
    std::string body;
    std::vector<std::string> headers;
    std::string caFile = test::testCertificates().caFile;
    bool follow = false;
};

// Serves for both body and headers, which arrive in pieces without a terminating zero. Returning
// less than was offered would make libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A plain libcurl transfer, independent of the program's own clients; several on one handle
// reuse its connection.
std::vector<Fetched> fetchAll(const std::vector<std::string>& urls, const Fetch& how = {}) {
    // One handle for all the addresses, because libcurl keeps open connections with the handle and
    // reuses them for the next transfer.
    CURL* curl = curl_easy_init();
    std::vector<Fetched> results;
    for (const std::string& url : urls) {
        Fetched fetched;
        curl_slist* headers = nullptr;
        for (const std::string& header : how.headers) {
            headers = curl_slist_append(headers, header.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Some tests run transfers on a second thread, where libcurl's use of signals for timeouts
        // would be a problem.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CAINFO, how.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, how.follow ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        // Set anew for each address, since the target is a local of this loop pass.
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched.body);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &fetched.headers);
        if (how.method == "POST") {
            // libcurl keeps the pointer without copying the text, so the body must outlive the
            // transfer; how does. The length is taken up to the first zero byte.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, how.body.c_str());
        } else if (how.method == "HEAD") {
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        }
        fetched.result = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
        // libcurl doesn't copy the header list either, so it may be freed only once the transfer
        // is over.
        curl_slist_free_all(headers);
        results.push_back(fetched);
    }
    curl_easy_cleanup(curl);
    return results;
}

Fetched fetch(const std::string& url, const Fetch& how = {}) {
    return fetchAll({url}, how).at(0);
}

// Stops the server while a transfer to it is under way and tells how long the stop took.
std::chrono::steady_clock::duration stopDuring(test::TestServer& server, std::future<Fetched>& transfer,
                                               const std::function<bool()>& underWay) {
    // Waits for the server to have noticed the client; stopping earlier could time a server with
    // nothing to end.
    EXPECT_TRUE(test::eventually(underWay));
    // Shows that the client is still waiting after a further 200 ms, so the stop really interrupts
    // it.
    EXPECT_EQ(transfer.wait_for(200ms), std::future_status::timeout);
    const auto start = std::chrono::steady_clock::now();
    server.stop();
    const auto took = std::chrono::steady_clock::now() - start;
    // get() blocks until the client has given up. An incomplete or missing answer must reach it as
    // an error, not as a short success.
    EXPECT_NE(transfer.get().result, CURLE_OK);
    return took;
}

TEST(TestServer, AnswersAsScriptedAndLogsTheRequest) {
    test::TestServer server;
    server.on("POST", "/token", test::HttpReply::ok("{\"a\":1}", {{"Content-Type", "application/json"}}));

    Fetch how;
    how.method = "POST";
    how.body = "code=xyz&state=1";
    // Names are sent in one case and looked up below in another, which shows that the log ignores
    // case.
    how.headers = {"X-Probe: one", "authorization: Bearer t"};
    const Fetched fetched = fetch(server.url("/token?first=1&second=%20"), how);

    ASSERT_EQ(fetched.result, CURLE_OK) << curl_easy_strerror(fetched.result);
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.body, "{\"a\":1}");
    EXPECT_NE(fetched.headers.find("Content-Type: application/json\r\n"), std::string::npos);

    const std::vector<test::HttpRequest> log = server.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].path, "/token");
    // The query is logged without its question mark and still encoded: "%20" isn't turned into a
    // space.
    EXPECT_EQ(log[0].query, "first=1&second=%20");
    EXPECT_EQ(log[0].body, "code=xyz&state=1");
    EXPECT_EQ(log[0].header("x-probe"), "one");
    EXPECT_EQ(log[0].header("Authorization"), "Bearer t");
    // Not set by the test: libcurl adds this type by itself when it sends POST fields.
    EXPECT_EQ(log[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(log[0].hasHeader("Cookie"));
}

TEST(TestServer, ChoosesTheAnswerByMethodAndPath) {
    test::TestServer server;
    // Scripted before the GET answer for the same path, and still used for POST: the second call
    // adds an entry of its own instead of replacing this one.
    server.on("*", "/any", test::HttpReply::ok("any"));
    server.on("GET", "/any", test::HttpReply::ok("get"));
    server.on("GET", "/count", [](const test::HttpRequest& request) {
        return test::HttpReply::withStatus(201, request.query);
    });

    struct Case {
        std::string method, path;
        long status;
        std::string body;
    };
    // "/count?n=2" finds the handler for "/count" because the query isn't part of the lookup, and
    // the handler returns that query as its body. POST to "/count" gets a 404, as that path has
    // neither a POST nor a "*" entry.
    for (const Case& c : std::vector<Case>{{"GET", "/any", 200, "get"},
                                           {"POST", "/any", 200, "any"},
                                           {"GET", "/count?n=2", 201, "n=2"},
                                           {"GET", "/missing", 404, "Not found"},
                                           {"POST", "/count", 404, "Not found"}}) {
        Fetch how;
        how.method = c.method;
        const Fetched fetched = fetch(server.url(c.path), how);
        EXPECT_EQ(fetched.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(fetched.body, c.body) << c.method << " " << c.path;
    }
}

TEST(TestServer, HeadSendsTheLengthWithoutTheBody) {
    test::TestServer server;
    server.on("*", "/file", test::HttpReply::ok("12345", {{"Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT"}}));
    Fetch how;
    how.method = "HEAD";
    const Fetched fetched = fetch(server.url("/file"), how);
    ASSERT_EQ(fetched.result, CURLE_OK) << curl_easy_strerror(fetched.result);
    EXPECT_EQ(fetched.body, "");
    // The 5 is the size of "12345", which the server announces though it sends none of it.
    EXPECT_NE(fetched.headers.find("Content-Length: 5\r\n"), std::string::npos);
    EXPECT_NE(fetched.headers.find("Last-Modified: Wed, 21 Oct 2015"), std::string::npos);
}

TEST(TestServer, EndsABodyWithoutLengthByClosing) {
    test::TestServer server;
    test::HttpReply unmeasured = test::HttpReply::ok("no length");
    // The client can then learn the body's end only from the closed connection, and must still
    // report success.
    unmeasured.withLength = false;
    server.on("GET", "/", unmeasured);
    const std::vector<Fetched> fetched = fetchAll({server.url("/"), server.url("/")});
    for (const Fetched& f : fetched) {
        EXPECT_EQ(f.result, CURLE_OK) << curl_easy_strerror(f.result);
        EXPECT_EQ(f.body, "no length");
        EXPECT_EQ(f.headers.find("Content-Length"), std::string::npos);
    }
    // Both transfers share a handle, yet the first connection was closed to end its body, so the
    // second needed a new one.
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST(TestServer, CertificatesNameTheLoopbackHostsAndOnlyTheirAuthority) {
    test::TestServer server;
    test::TestServer foreign(test::TestServer::Scheme::Https, test::TestServer::Authority::Other);
    server.on("GET", "/", test::HttpReply::ok("hi"));
    foreign.on("GET", "/", test::HttpReply::ok("hi"));

    for (const std::string host : {"127.0.0.1", "localhost", "a.localhost", "b.localhost", "c.localhost"}) {
        const Fetched fetched = fetch(server.url("/", host));
        EXPECT_EQ(fetched.result, CURLE_OK) << host << ": " << curl_easy_strerror(fetched.result);
        EXPECT_EQ(fetched.body, "hi") << host;
    }
    // The default authority didn't sign this server's certificate, so the client breaks off during
    // the handshake.
    EXPECT_EQ(fetch(foreign.url("/")).result, CURLE_PEER_FAILED_VERIFICATION);
    Fetch other;
    other.caFile = test::testCertificates().otherCaFile;
    EXPECT_EQ(fetch(server.url("/"), other).result, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(fetch(foreign.url("/"), other).body, "hi");
    // One request for each of the five host names. The transfer that trusted the wrong authority
    // failed before sending its request, and the foreign server keeps a log of its own.
    EXPECT_EQ(server.requestCount(), 5u);
}

TEST(TestServer, ServesPlainHttpAndKeepsConnectionsAlive) {
    test::TestServer server(test::TestServer::Scheme::Http);
    server.on("GET", "/a", test::HttpReply::ok("A"));
    EXPECT_EQ(server.url("/a"), "http://127.0.0.1:" + std::to_string(server.port()) + "/a");
    const std::vector<Fetched> fetched = fetchAll({server.url("/a"), server.url("/a"), server.url("/a")});
    for (const Fetched& f : fetched) {
        EXPECT_EQ(f.body, "A");
    }
    // Three requests over one connection: each answer carries a length, so the client knows where
    // it ends and the server can wait for the next request.
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST(TestServer, Redirects) {
    test::TestServer server;
    // The relative location is resolved by the client against the address it asked for, so the
    // test needs no port here.
    server.on("GET", "/old", test::HttpReply::redirect("/new", 301));
    server.on("GET", "/new", test::HttpReply::ok("moved"));
    Fetch follow;
    follow.follow = true;
    EXPECT_EQ(fetch(server.url("/old"), follow).body, "moved");
    const Fetched unfollowed = fetch(server.url("/old"));
    EXPECT_EQ(unfollowed.status, 301);
    EXPECT_NE(unfollowed.headers.find("Location: /new\r\n"), std::string::npos);
}

TEST(TestServer, TricklesOneByteASecond) {
    test::TestServer server;
    server.on("GET", "/slow", test::HttpReply::trickle("abc"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch(server.url("/slow")).body, "abc");
    // Three bytes need two pauses: "a" goes at once, "b" after one second and "c" after two. The
    // bound is a lower one, so a slow machine doesn't fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s);
}

TEST(TestServer, DelaysTheAnswer) {
    test::TestServer server;
    test::HttpReply late = test::HttpReply::ok("late");
    late.delay = 300ms;
    server.on("GET", "/late", late);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch(server.url("/late")).body, "late");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
}

// Each way of not answering is ended by stop within a second, with its client still waiting.
TEST(TestServer, StopEndsConnectionsThatAreNotAnswered) {
    struct Case {
        std::string name;
        test::HttpReply reply;
        bool silent;
    };
    // With an hour's delay, the transfer can't end in time by itself; the 100 bytes of the trickle
    // case would likewise take 99 seconds.
    test::HttpReply delayed = test::HttpReply::ok("never");
    delayed.delay = 1h;
    for (const Case& c : std::vector<Case>{{"hang", test::HttpReply::hang(), false},
                                           {"trickle", test::HttpReply::trickle(std::string(100, 'x')), false},
                                           {"delay", delayed, false},
                                           {"silent", test::HttpReply::ok("unread"), true}}) {
        test::TestServer server;
        server.on("GET", "/wait", c.reply);
        server.setSilent(c.silent);
        // The async policy forces a thread of its own; a deferred call wouldn't start until get()
        // and the server would never see a client.
        std::future<Fetched> transfer = std::async(std::launch::async, [&] { return fetch(server.url("/wait")); });
        const auto took = stopDuring(server, transfer, [&] {
            // A silent server reads nothing, so the accepted connection is the only sign of its
            // client. In the other cases the logged request shows that the answer has been
            // reached.
            return c.silent ? server.connectionCount() == 1 : server.requestCount() == 1;
        });
        EXPECT_LT(took, 1s) << c.name;
        if (c.silent) {
            EXPECT_EQ(server.requestCount(), 0u);
        }
    }
}

TEST(TestServer, SilenceCanBeLifted) {
    test::TestServer server;
    server.on("GET", "/", test::HttpReply::ok("late"));
    server.setSilent(true);
    std::future<Fetched> transfer = std::async(std::launch::async, [&] { return fetch(server.url("/")); });
    // Silence is lifted only after the connection was accepted, so the answer shows that a held
    // connection is served and not just a later one.
    ASSERT_TRUE(test::eventually([&] { return server.connectionCount() == 1; }));
    server.setSilent(false);
    EXPECT_EQ(transfer.get().body, "late");
}

TEST(TestServer, WritesAConfigThatTrustsTheTestAuthority) {
    const test::TempDir dir;
    platform::OnlineConfig online = test::onlineConfig(true);
    // Nothing connects to this address; it is there to be found again in the file.
    online.topoHost = "localhost:1234";
    online.chartFoxToken = "dummy";
    // Reads the file back through the returned path, so the path, the JSON syntax and the nesting
    // of the keys are checked together.
    const nlohmann::json config = nlohmann::json::parse(test::readFile(test::writeConfigJson(dir, online)));
    EXPECT_EQ(config.at(nlohmann::json::json_pointer("/Online/caFile")), test::testCertificates().caFile);
    EXPECT_EQ(config.at(nlohmann::json::json_pointer("/Online/allowLoopbackHttp")), true);
    EXPECT_EQ(config.at(nlohmann::json::json_pointer("/Maps/topoHost")), "localhost:1234");
    EXPECT_EQ(config.at(nlohmann::json::json_pointer("/ChartFox/token")), "dummy");
    EXPECT_EQ(config.at(nlohmann::json::json_pointer("/Navigraph/clientId")), "");
}

} // namespace
