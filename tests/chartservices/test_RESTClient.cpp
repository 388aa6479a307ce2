/*
 * Runs the REST client against local test servers and checks its results, its exceptions, its log
 * lines and what the servers received. A test registers replies by method and path, makes blocking
 * calls with the fixture's cancel flag, and then reads server.requests(), which is indexed from 0
 * in order of arrival. GoogleTest builds a new fixture for each test, so request indexes and log
 * counts do not carry over. Tests of other limits or configurations create a client of their own.
 * Tests that stop a running call put the call or the stop on a second thread and first wait until
 * the server has counted the request.
 */
#include "chartservices/RESTClient.h"

#include "platform/Network.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/TestServer.h"
#include "support/Thrown.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Members are destroyed in reverse order, so the client goes before the server it talked to, and
// the log capture outlives both.
class RESTClientTest : public testing::Test {
protected:
    test::LogCapture log;
    test::TestServer server;
    apis::RESTClient client{test::onlineConfig()};
    // Every request takes this flag by reference. It is atomic because a test sets it on one
    // thread while the request runs on another.
    std::atomic<bool> cancel{false};

    // The index counts all requests of this server, including those made by following a redirect.
    // With too few requests at() throws, which fails the test.
    std::string authorizationOfRequest(std::size_t index) const {
        return server.requests().at(index).header("Authorization");
    }
};

TEST_F(RESTClientTest, GetsTheBodyAsItCameWithUserAgentAndReferrer) {
    // The length is given because the zero byte would otherwise end the string after "a". The six
    // bytes also hold a non-ASCII byte and a line end, which a text conversion would alter.
    const std::string bytes("a\0b\xff\r\n", 6);
    server.on("GET", "/data", test::HttpReply::ok(bytes));
    client.setReferrer("app.orvix");

    EXPECT_EQ(client.get(server.url("/data"), cancel), bytes);
    EXPECT_EQ(client.getBinary(server.url("/data"), cancel), std::vector<uint8_t>(bytes.begin(), bytes.end()));

    for (const test::HttpRequest& request : server.requests()) {
        EXPECT_EQ(request.header("User-Agent"), "Orvix 0.4.7");
        EXPECT_EQ(request.header("Referer"), "app.orvix");
        EXPECT_FALSE(request.hasHeader("Authorization"));
    }
    // One line for get and one for getBinary; the 6 is the size of the body.
    EXPECT_EQ(log.count("HTTP request: Done, 6 bytes"), 2);
}

TEST_F(RESTClientTest, AnyStatusButOkIsAnHttpError) {
    // 201 and 204 are in the list to show that a success status other than 200 counts as an error
    // too.
    for (const int status : {201, 204, 302, 401, 404, 500}) {
        // The "*" answers both the get and the post below. Registering the same path again in the
        // next round has to replace the reply, or every round would see 201.
        server.on("*", "/status", test::HttpReply::withStatus(status, "a body to discard"));
        try {
            client.get(server.url("/status"), cancel);
            // Reached when get returns instead of throwing. ADD_FAILURE does not leave the test,
            // so the remaining statuses are still tried.
            ADD_FAILURE() << status << " was taken as success";
        } catch (const apis::HTTPException& e) {
            EXPECT_EQ(e.what(), "HTTP status " + std::to_string(status));
            EXPECT_EQ(e.getStatusCode(), status);
        }
        EXPECT_THROW(client.post(server.url("/status"), {}, cancel), apis::HTTPException) << status;
        // Counted after both the get and the post have failed, yet one line in total is expected.
        EXPECT_EQ(log.count("HTTP request: Status " + std::to_string(status)), 1);
    }
}

TEST_F(RESTClientTest, AFailedPostKeepsTheStartOfItsReplyForTheCaller) {
    // OAuth servers tell a refused grant from an outage only in the body.
    server.on("POST", "/token", test::HttpReply::withStatus(400, "{\"error\":\"invalid_grant\"}"));
    // Far more than the client keeps of a failed reply, so that the cut becomes visible.
    server.on("POST", "/huge", test::HttpReply::withStatus(500, std::string(100000, 'x')));
    try {
        client.post(server.url("/token"), {}, cancel);
        ADD_FAILURE() << "400 was taken as success";
    } catch (const apis::HTTPException& e) {
        EXPECT_EQ(e.getBody(), "{\"error\":\"invalid_grant\"}");
    }
    try {
        client.post(server.url("/huge"), {}, cancel);
        ADD_FAILURE() << "500 was taken as success";
    } catch (const apis::HTTPException& e) {
        // The exception holds the first 4096 bytes of the 100000; the shorter reply above came
        // through whole.
        EXPECT_EQ(e.getBody(), std::string(4096, 'x'));
    }
}

TEST_F(RESTClientTest, CredentialsAreOneShotAndExcludeEachOther) {
    server.on("*", "/", test::HttpReply::ok("ok"));
    server.on("*", "/fails", test::HttpReply::withStatus(500));

    // Request 0 carries the bearer token and uses it up, so request 1 goes out without one.
    client.setBearer("bearer-token");
    client.get(server.url("/"), cancel);
    client.get(server.url("/"), cancel);
    // The credential set last replaces the other kind: request 2 carries the basic one alone, and
    // request 3 carries none. The block after it checks the opposite order.
    client.setBearer("bearer-token");
    client.setBasicAuth("dXNlcjpwdw==");
    client.post(server.url("/"), {}, cancel);
    client.post(server.url("/"), {}, cancel);
    client.setBasicAuth("dXNlcjpwdw==");
    client.setBearer("second-token");
    // Request 4 fails with status 500 but has still used up its token, so request 5 carries none.
    // A failed call must not leave its credential for the next, unrelated one.
    EXPECT_THROW(client.getBinary(server.url("/fails"), cancel), apis::HTTPException);
    client.get(server.url("/"), cancel);
    // The redirect query and HEAD neither send nor use up a credential.
    client.setBearer("kept-token");
    // These two are requests 6 and 7. The get after them is request 8 and is the one that carries
    // the token.
    client.getRedirect(server.url("/"), cancel);
    client.head(server.url("/"), cancel);
    client.get(server.url("/"), cancel);

    // One entry for each request above, in the order of the calls. A call added or removed there
    // moves all later entries.
    const std::vector<std::string> expected{"Bearer bearer-token", "", "Basic dXNlcjpwdw==", "", "Bearer second-token",
                                            "", "", "", "Bearer kept-token"};
    // Stops here on a wrong count, since the comparison by index would then set entries against
    // the wrong requests.
    ASSERT_EQ(server.requestCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(authorizationOfRequest(i), expected[i]) << "request " << i;
    }
    // Request 6 is the redirect query. No referrer was set in this test, so the header has to be
    // absent altogether.
    EXPECT_FALSE(server.requests().at(6).hasHeader("Referer"));
}

TEST_F(RESTClientTest, PostsAFormWithEscapedValuesInKeyOrder) {
    // The handler sends the received body back, so the expected strings below show exactly what
    // went over the wire.
    server.on("POST", "/form", [](const test::HttpRequest& request) { return test::HttpReply::ok("got " + request.body); });

    // The pairs are given as b, a and arrive as a, b. The "&" inside a value becomes %26, as it
    // would otherwise start a new field, and the space becomes %20 rather than "+".
    EXPECT_EQ(client.post(server.url("/form"), {{"b", "x y"}, {"a", "1&2"}}, cancel), "got a=1%262&b=x%20y");
    // Escaping works byte by byte: the two UTF-8 bytes of one letter become %C3%A9. The characters
    // - . _ ~ pass unchanged, while + / = are escaped.
    EXPECT_EQ(client.post(server.url("/form"), {{"k", "\xc3\xa9-._~+/="}}, cancel), "got k=%C3%A9-._~%2B%2F%3D");
    EXPECT_EQ(client.post(server.url("/form"), {}, cancel), "got ");
    EXPECT_EQ(server.requests().at(0).header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(RESTClientTest, LogsAddressesWithoutQueryAndNothingSecret) {
    server.on("*", "/path", test::HttpReply::ok("reply-body-text"));
    // The query holds a secret of its own, because an address is the easiest way for a token to
    // get into a log.
    const std::string url = server.url("/path?token=query-secret&x=1");
    client.setBearer("bearer-secret");
    client.get(url, cancel);
    client.setBasicAuth("basic-secret");
    client.post(url, {{"password", "form-secret"}}, cancel);
    client.getRedirect(url, cancel);
    client.head(url, cancel);

    const std::string path = server.url("/path");
    // The 15 bytes are the length of "reply-body-text": the log tells the size of a reply but not
    // its content.
    EXPECT_TRUE(log.hasInOrder({"v: GET '" + path + "'", "v: HTTP request: Done, 15 bytes", "v: POST '" + path + "'",
                                "v: GET_REDIRECT '" + path + "'", "v: HEAD '" + path + "'"}));
    for (const std::string& line : log.lines()) {
        // The "?" stands for any query at all, so no captured line may contain a question mark,
        // not even in ordinary text.
        for (const std::string secret : {"?", "query-secret", "bearer-secret", "basic-secret", "form-secret",
                                         "reply-body-text", "Authorization"}) {
            EXPECT_THAT(line, testing::Not(HasSubstr(secret)));
        }
    }
}

TEST_F(RESTClientTest, FollowsRedirectsThatTheRulesAllow) {
    // A second server listens on another port and is therefore another origin, although it runs on
    // the same machine.
    test::TestServer elsewhere;
    elsewhere.on("GET", "/target", test::HttpReply::ok("elsewhere"));
    server.on("GET", "/relative", test::HttpReply::redirect("/target"));
    server.on("GET", "/target", test::HttpReply::ok("here"));
    server.on("GET", "/away", test::HttpReply::redirect(elsewhere.url("/target"), 301));
    server.on("POST", "/seeOther", test::HttpReply::redirect("/target", 303));
    server.on("POST", "/temporary", test::HttpReply::redirect("/form", 307));
    server.on("POST", "/form", [](const test::HttpRequest& request) { return test::HttpReply::ok(request.body); });

    client.setBearer("same-site");
    EXPECT_EQ(client.get(server.url("/relative"), cancel), "here");
    // Request 0 was /relative and request 1 is the /target it led to. Within one origin the
    // credential follows the redirect.
    EXPECT_EQ(authorizationOfRequest(1), "Bearer same-site");
    // A credential is for the server it was meant for, not for the one a redirect names.
    client.setBearer("not-for-elsewhere");
    EXPECT_EQ(client.get(server.url("/away"), cancel), "elsewhere");
    // The first hop, request 2, still gets the credential because it goes to the server that the
    // caller named.
    EXPECT_EQ(authorizationOfRequest(2), "Bearer not-for-elsewhere");
    EXPECT_FALSE(elsewhere.requests().at(0).hasHeader("Authorization"));

    EXPECT_EQ(client.post(server.url("/seeOther"), {{"a", "1"}}, cancel), "here");
    // After a 303 the POST continues as a GET without its form. /target is registered for GET
    // alone, so the "here" above depends on this change.
    EXPECT_EQ(server.requests().back().method, "GET");
    // A 307 keeps both method and body, so the echoing handler returns the form.
    EXPECT_EQ(client.post(server.url("/temporary"), {{"a", "1"}}, cancel), "a=1");
}

TEST_F(RESTClientTest, APostKeepsItsFormForItsOwnOrigin) {
    // 307 and 308 resend the body; a form of tokens and codes must not reach another server.
    test::TestServer elsewhere;
    // This handler would answer normally, so a form that did get here would show up as a missing
    // exception and in the request count.
    elsewhere.on("*", "/stolen", [](const test::HttpRequest& request) { return test::HttpReply::ok(request.body); });
    server.on("POST", "/stolen", [](const test::HttpRequest& request) { return test::HttpReply::ok(request.body); });
    // The last two cases name this same server and port by another host name. An origin includes
    // the host name as written, so they must be refused although the form would end up at the same
    // process.
    const std::pair<std::string, test::HttpReply> refused[] = {
        {"307 to another port", test::HttpReply::redirect(elsewhere.url("/stolen"), 307)},
        {"308 to another port", test::HttpReply::redirect(elsewhere.url("/stolen"), 308)},
        {"307 to another host", test::HttpReply::redirect(server.url("/stolen", "localhost"), 307)},
        {"308 to another host", test::HttpReply::redirect(server.url("/stolen", "a.localhost"), 308)},
    };
    for (const auto& [name, reply] : refused) {
        server.on("POST", "/token", reply);
        // Set anew in each round, as the request before has used up the credential.
        client.setBasicAuth("client-credentials");
        EXPECT_EQ(test::thrown<std::runtime_error>(
                      [&] { client.post(server.url("/token"), {{"refresh_token", "refresh-secret"}}, cancel); }),
                  "POST error: Redirect to another origin refused")
            << name;
    }
    EXPECT_EQ(elsewhere.requestCount(), 0u);
    // The cases with another host name would arrive here as /stolen, so the count of the other
    // server alone does not prove the refusal. This loop must stay before the allowed redirect
    // below, which does ask for /stolen.
    for (const test::HttpRequest& request : server.requests()) {
        EXPECT_EQ(request.path, "/token");
    }

    // Within the origin the form goes on, as it must for 307 and 308.
    server.on("POST", "/token", test::HttpReply::redirect(server.url("/stolen"), 308));
    EXPECT_EQ(client.post(server.url("/token"), {{"refresh_token", "refresh-secret"}}, cancel),
              "refresh_token=refresh-secret");
}

TEST_F(RESTClientTest, FollowsFiveRedirectsAndNoMore) {
    // Builds a chain in which hop0 leads to hop1 and so on, with hop5 leading to hop6.
    for (int i = 0; i < 6; ++i) {
        server.on("GET", "/hop" + std::to_string(i), test::HttpReply::redirect("/hop" + std::to_string(i + 1)));
    }
    server.on("GET", "/hop6", test::HttpReply::ok("end"));
    // From hop1 the way to hop6 takes exactly five redirects, the most that is allowed.
    EXPECT_EQ(client.get(server.url("/hop1"), cancel), "end");
    EXPECT_EQ(test::thrown<std::runtime_error>([&] { client.get(server.url("/hop0"), cancel); }),
              "GET_BIN error: Number of redirects hit maximum amount");
    // From hop0 the fifth redirect reaches hop5. Its reply would be the sixth redirect, so hop6 is
    // not asked for.
    EXPECT_EQ(server.requests().back().path, "/hop5");
}

TEST_F(RESTClientTest, RefusesRedirectsToAddressesItMayNotAsk) {
    test::TestServer plain(test::TestServer::Scheme::Http);
    plain.on("GET", "/", test::HttpReply::ok("plain"));
    // The argument permits plain HTTP to this machine; the fixture's client does not have that
    // permission.
    apis::RESTClient loopbackClient(test::onlineConfig(true));
    server.on("GET", "/toPlain", test::HttpReply::redirect(plain.url("/")));
    server.on("GET", "/toOutside", test::HttpReply::redirect("http://example.invalid/"));
    server.on("GET", "/toFile", test::HttpReply::redirect("file:///etc/passwd"));

    EXPECT_EQ(test::thrown<std::runtime_error>([&] { client.get(server.url("/toPlain"), cancel); }),
              "GET_BIN error: Redirect refused");
    // The refusal comes before the target is contacted. This has to be checked before the next
    // call, which does reach the plain server.
    EXPECT_EQ(plain.requestCount(), 0u);
    EXPECT_EQ(loopbackClient.get(server.url("/toPlain"), cancel), "plain");
    // The permission covers loopback addresses alone: another host or another scheme is refused
    // even by this client.
    for (const std::string path : {"/toOutside", "/toFile"}) {
        EXPECT_EQ(test::thrown<std::runtime_error>([&] { loopbackClient.get(server.url(path), cancel); }),
                  "GET_BIN error: Redirect refused")
            << path;
    }
}

TEST_F(RESTClientTest, GetRedirectTellsTheTargetWithoutFollowing) {
    server.on("GET", "/login", test::HttpReply::redirect("/authorize?client=1"));
    server.on("GET", "/plain", test::HttpReply::ok("no redirect"));

    // The server names a relative target; the caller gets it as a full address, with the query
    // kept.
    EXPECT_EQ(client.getRedirect(server.url("/login"), cancel), server.url("/authorize?client=1"));
    EXPECT_EQ(client.getRedirect(server.url("/plain"), cancel), "");
    // An unregistered path does not throw here, whereas get turns an error status into an
    // HTTPException.
    EXPECT_EQ(client.getRedirect(server.url("/missing"), cancel), "");
    // Three calls made three requests, so /authorize was not asked for.
    ASSERT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(server.requests().at(0).path, "/login");
}

TEST_F(RESTClientTest, HeadReadsLastModified) {
    server.on("HEAD", "/dated", test::HttpReply::ok("body", {{"Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT"}}));
    server.on("HEAD", "/moved", test::HttpReply::redirect("/dated"));
    server.on("HEAD", "/undated", test::HttpReply::ok("body"));

    // The header's date as seconds since 1970 in UTC.
    EXPECT_EQ(client.head(server.url("/dated"), cancel), 1445412480);
    // Unlike getRedirect, head follows the redirect and reports the date of the target.
    EXPECT_EQ(client.head(server.url("/moved"), cancel), 1445412480);
    EXPECT_EQ(client.head(server.url("/undated"), cancel), -1);
    // A reply without a date and a path that does not exist give the same -1, so a caller cannot
    // tell them apart by the result.
    EXPECT_EQ(client.head(server.url("/missing"), cancel), -1);
    EXPECT_EQ(server.requests().at(0).method, "HEAD");
}

TEST_F(RESTClientTest, ACancelFlagSetBeforeTheRequestIsCleared) {
    server.on("GET", "/", test::HttpReply::ok("ran"));
    // A flag left over from an earlier cancel must not stop the next request. The client therefore
    // resets it at the start, which also means that a caller cannot use it to prevent a request.
    cancel = true;
    EXPECT_EQ(client.get(server.url("/"), cancel), "ran");
    EXPECT_FALSE(cancel);
}

TEST_F(RESTClientTest, TheCancelFlagEndsARequestUnderWay) {
    server.on("*", "/hang", test::HttpReply::hang());
    struct Case {
        std::string name;
        std::function<void()> call;
    };
    for (const Case& c : std::vector<Case>{{"get", [&] { client.get(server.url("/hang"), cancel); }},
                                           {"post", [&] { client.post(server.url("/hang"), {}, cancel); }},
                                           {"getRedirect", [&] { client.getRedirect(server.url("/hang"), cancel); }},
                                           {"head", [&] { client.head(server.url("/hang"), cancel); }}}) {
        const std::size_t before = server.requestCount();
        std::future<std::string> result =
            std::async(std::launch::async, [&] { return test::thrown<std::out_of_range>(c.call); });
        // The flag may be set only once the request has arrived, because the client clears it at
        // the start of a call and an earlier cancel would be lost. That clearing also lets each
        // round begin with the flag still set from the round before.
        ASSERT_TRUE(test::eventually([&] { return server.requestCount() == before + 1; })) << c.name;
        cancel = true;
        ASSERT_EQ(result.wait_for(1s), std::future_status::ready) << c.name;
        // A cancel arrives as std::out_of_range, which is not a std::runtime_error, so a handler
        // for failed transfers does not catch it.
        EXPECT_EQ(result.get(), "Cancelled") << c.name;
    }
    // Four calls were cancelled, but a single line of this text is expected.
    EXPECT_EQ(log.count("HTTP request: Cancelled"), 1);
}

// The owner's stop, coming just before a request starts or while it hangs, is never undone.
TEST_F(RESTClientTest, AbortEndsAHangingRequestAndEveryLaterOne) {
    server.on("GET", "/hang", test::HttpReply::hang());
    server.on("GET", "/", test::HttpReply::ok("fine"));
    std::future<std::string> result = std::async(std::launch::async, [&] {
        return test::thrown<std::out_of_range>([&] { client.get(server.url("/hang"), cancel); });
    });
    // Makes sure that abort hits a transfer under way and not one that is yet to start.
    ASSERT_TRUE(test::eventually([&] { return server.requestCount() == 1; }));

    const auto start = std::chrono::steady_clock::now();
    client.abort();
    ASSERT_EQ(result.wait_for(1s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(result.get(), "Cancelled");

    // The cancel flag was not touched; the abort alone stops these calls, and for good. The
    // request count below stays at 1 because they end before they reach the server.
    EXPECT_EQ(test::thrown<std::out_of_range>([&] { client.get(server.url("/"), cancel); }), "Cancelled");
    EXPECT_EQ(test::thrown<std::out_of_range>([&] { client.post(server.url("/"), {}, cancel); }), "Cancelled");
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(RESTClientTest, RefusesACertificateOfAnotherAuthority) {
    test::TestServer foreign(test::TestServer::Scheme::Https, test::TestServer::Authority::Other);
    foreign.on("GET", "/", test::HttpReply::ok("untrusted"));
    server.on("GET", "/", test::HttpReply::ok("trusted"));
    // Only the start of the message is compared, as the rest is wording this test does not depend
    // on.
    EXPECT_THAT(test::thrown<std::runtime_error>([&] { client.get(foreign.url("/"), cancel); }),
                StartsWith("GET_BIN error: SSL peer certificate"));
    // Without the test authority in the configuration, the system's store does not know ours.
    apis::RESTClient systemStore{platform::OnlineConfig()};
    EXPECT_THAT(test::thrown<std::runtime_error>([&] { systemStore.get(server.url("/"), cancel); }),
                StartsWith("GET_BIN error: SSL peer certificate"));
    // The handshake fails before any HTTP is sent, so neither server has seen a request, nor a
    // header or credential with it.
    EXPECT_EQ(foreign.requestCount() + server.requestCount(), 0u);
}

TEST_F(RESTClientTest, PlainHttpOnlyToLoopbackWhenAllowed) {
    test::TestServer plain(test::TestServer::Scheme::Http);
    plain.on("*", "/", test::HttpReply::ok("plain"));
    struct Case {
        // The name of the request in its error messages. A get reports itself as GET_BIN.
        std::string prefix;
        std::function<void(apis::RESTClient&)> call;
    };
    const std::vector<Case> cases{{"GET_BIN", [&](apis::RESTClient& c) { c.get(plain.url("/"), cancel); }},
                                  {"POST", [&](apis::RESTClient& c) { c.post(plain.url("/"), {}, cancel); }},
                                  {"GET_REDIRECT", [&](apis::RESTClient& c) { c.getRedirect(plain.url("/"), cancel); }},
                                  {"HEAD", [&](apis::RESTClient& c) { c.head(plain.url("/"), cancel); }}};
    apis::RESTClient loopback(test::onlineConfig(true));
    for (const Case& c : cases) {
        EXPECT_EQ(test::thrown<std::runtime_error>([&] { c.call(client); }), c.prefix + " error: Address refused");
        EXPECT_EQ(test::thrown<std::exception>([&] { c.call(loopback); }), "") << c.prefix;
    }
    // Each case ran once with each client, and only the calls of the permitted client arrived:
    // four requests for eight calls.
    EXPECT_EQ(plain.requestCount(), cases.size());
    EXPECT_EQ(test::thrown<std::runtime_error>([&] { loopback.get("http://example.invalid/", cancel); }),
              "GET_BIN error: Address refused");
}

// A cancel of the owner's requests holds for every request, until it is taken back.
TEST_F(RESTClientTest, CancelledRequestsStayCancelledUntilResumed) {
    server.on("*", "/data", test::HttpReply::ok("data"));
    // At 200 bytes a second this reply would take 500 seconds. The pace is above the 100 bytes a
    // second that count as stalled, so the cancel is what ends it.
    server.on("GET", "/crawl", test::HttpReply::trickle(std::string(100000, 'x'), 200));
    const std::vector<std::function<void()>> calls{[&] { client.get(server.url("/data"), cancel); },
                                                   [&] { client.post(server.url("/data"), {}, cancel); },
                                                   [&] { client.getRedirect(server.url("/data"), cancel); },
                                                   [&] { client.head(server.url("/data"), cancel); }};
    client.cancelRequests();
    for (const auto& call : calls) {
        EXPECT_EQ(test::thrown<std::out_of_range>(call), "Cancelled");
    }
    // Calls made while cancelled end without contacting the server.
    EXPECT_EQ(server.requestCount(), 0u);
    client.resumeRequests();
    for (const auto& call : calls) {
        EXPECT_EQ(test::thrown<std::exception>(call), "");
    }

    // And once a transfer is under way.
    std::thread canceller([&] {
        // The four resumed calls make four requests, so the fifth is /crawl. Cancelling earlier
        // would test the case above once more.
        if (test::eventually([&] { return server.requestCount() == calls.size() + 1; })) {
            client.cancelRequests();
        }
    });
    EXPECT_EQ(test::thrown<std::out_of_range>([&] { client.get(server.url("/crawl"), cancel); }), "Cancelled");
    // Joined before the resume, since a cancel that came after it would stop the last get.
    canceller.join();
    client.resumeRequests();
    EXPECT_EQ(client.get(server.url("/data"), cancel), "data");
}

// Each limit on a client of its own, so that a loaded machine's slow handshake trips no other.
TEST_F(RESTClientTest, LimitsStopStalledAndOversizedReplies) {
    apis::RESTClient::Limits small;
    small.maxBodySize = 1000;
    apis::RESTClient::Limits impatient;
    impatient.lowSpeedTime = 1s;
    apis::RESTClient::Limits quickConnect;
    quickConnect.connectTimeout = 1s;

    // The limit itself is still allowed: 1000 bytes pass and 1001 do not.
    server.on("GET", "/fits", test::HttpReply::ok(std::string(1000, 'x')));
    server.on("GET", "/large", test::HttpReply::ok(std::string(1001, 'x')));
    test::HttpReply unmeasured = test::HttpReply::ok(std::string(5000, 'x'));
    // With no length announced, the client cannot refuse by the header and has to count the bytes
    // as they come in.
    unmeasured.withLength = false;
    server.on("GET", "/unmeasured", unmeasured);
    server.on("GET", "/trickle", test::HttpReply::trickle(std::string(30, 'x')));
    test::TestServer silent;
    silent.setSilent(true);

    apis::RESTClient sized(test::onlineConfig(), small);
    EXPECT_EQ(sized.get(server.url("/fits"), cancel).size(), 1000u);
    for (const std::string path : {"/large", "/unmeasured"}) {
        EXPECT_EQ(test::thrown<std::runtime_error>([&] { sized.get(server.url(path), cancel); }),
                  "GET_BIN error: Maximum file size exceeded")
            << path;
    }
    apis::RESTClient slow(test::onlineConfig(), impatient);
    EXPECT_EQ(test::thrown<std::runtime_error>([&] { slow.get(server.url("/trickle"), cancel); }),
              "GET_BIN error: Transfer stalled");
    // The silent server does not answer, so the limit on connecting ends the call, not the one on
    // slow transfers.
    apis::RESTClient connecting(test::onlineConfig(), quickConnect);
    EXPECT_EQ(test::thrown<std::runtime_error>([&] { connecting.post(silent.url("/"), {}, cancel); }),
              "POST error: Timeout was reached");
}

// Under 100 bytes a second for the low-speed time a transfer has stalled, whether something still
// comes or nothing at all; one that is slow but keeps moving goes on for as long as it takes.
TEST_F(RESTClientTest, AStalledTransferFailsAfterTheLowSpeedTimeAndASlowOneGoesOn) {
    apis::RESTClient::Limits limits;
    limits.lowSpeedTime = 1s;
    apis::RESTClient impatient(test::onlineConfig(), limits);
    // 400 bytes at 40 a second would take ten seconds, so the limit of one second is reached long
    // before the end.
    server.on("GET", "/crawl", test::HttpReply::trickle(std::string(400, 'x'), 40));
    server.on("*", "/silent", test::HttpReply::hang());
    // Takes about three seconds, three times the low-speed time, but moves fast enough throughout.
    // The limit is on the pace and not on the whole duration.
    server.on("GET", "/slow", test::HttpReply::trickle(std::string(3000, 'x'), 1000));

    const struct {
        const char* what;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"40 bytes a second", [&] { impatient.get(server.url("/crawl"), cancel); }, "GET_BIN error: Transfer stalled"},
        {"no answer", [&] { impatient.getBinary(server.url("/silent"), cancel); }, "GET_BIN error: Transfer stalled"},
        {"no answer to a form", [&] { impatient.post(server.url("/silent"), {}, cancel); }, "POST error: Transfer stalled"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::thrown<std::runtime_error>(c.call), c.message) << c.what;
    }
    // Three calls stalled, but two lines are expected, as many as there are calls of the GET kind.
    EXPECT_EQ(log.count("v: HTTP request: Error Transfer stalled"), 2);

    EXPECT_EQ(impatient.get(server.url("/slow"), cancel).size(), 3000u);
}

} // namespace
