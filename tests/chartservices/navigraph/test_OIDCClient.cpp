/*
 * Runs a navigraph::OIDCClient through logins, refreshes, logouts and failures against a fake
 * OpenID provider and a charts server on the local machine. A login travels from startAuth, which
 * returns an address, through the fake browser to the provider and back as a form to the client's
 * own receiver, which exchanges the code for tokens and stores them in an encrypted login file.
 * Chart requests then carry the access token, and a 401 from the charts server leads to a refresh
 * at the provider. The tests judge the client from outside: by the page the browser gets, the
 * login file, the requests the servers counted and the captured log. Where timing matters, a
 * second thread does the blocking part and the test waits until a server or the log shows that the
 * wanted point is reached.
 */
#include "chartservices/navigraph/OIDCClient.h"

#include "chartservices/Crypto.h"
#include "platform/Network.h"
#include "platform/Platform.h"
#include "support/FakeOpenIDProvider.h"
#include "support/HeadlessBrowser.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/TestServer.h"
#include "support/Thrown.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <mutex>
#include <regex>
#include <thread>

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;
using json = nlohmann::json;
using Failure = test::FakeOpenIDProvider::TokenFailure;

namespace {

// The success page is compared as a whole, while the error text is a prefix that the tests extend
// with the expected message.
const std::string SUCCESS_PAGE = "Orvix: Success, you can close this tab now!";
const std::string ERROR_PAGE = "Orvix Error: ";

// The mask drops the file type bits, so a regular file with st_mode 0100600 gives 0600. If stat
// fails, the expectation records it and the zeroed struct makes the result 0, which matches none
// of the expected modes.
int modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<int>(info.st_mode & 07777);
}

// GoogleTest builds a new fixture for every test, so the folder, servers, log and counters start
// fresh and no login carries over from one test to the next.
class OIDCClientTest : public testing::Test {
protected:
    // The first client is made while the login folder does not exist yet, so each test starts
    // without a login.
    OIDCClientTest() {
        platform::initNetworkLibrary();
        charts.on("GET", "/1/data", provider.protectedResource("chart data"));
        client = makeClient();
    }

    // Gives a client on the same folder and provider, which is how the tests act out a program
    // restart. Setting the cache directory is what makes it pick up a stored login: the tests read
    // the account name straight afterwards.
    std::unique_ptr<navigraph::OIDCClient> makeClient() const {
        auto made = std::make_unique<navigraph::OIDCClient>(provider.onlineConfig());
        made->setCacheDirectory(folder);
        return made;
    }

    // The callback captures the fixture, so the fixture's counter must outlive the client. Tests
    // that need a failure callback, or callbacks of their own, call the client's startAuth
    // directly.
    std::string startAuth() {
        return client->startAuth([this] { ++successes; });
    }

    // A whole browser login; the login file exists afterwards.
    void login() {
        // A failed ASSERT here returns from this helper but not from the calling test. Callers
        // therefore wrap login() in ASSERT_NO_FATAL_FAILURE, without which a test would go on with
        // no login.
        const test::FakeBrowser::Answer answer = browser.login(startAuth());
        ASSERT_EQ(answer.status, 200) << answer.body;
        ASSERT_EQ(answer.body, SUCCESS_PAGE);
        ASSERT_TRUE(platform::fileExists(loginFile()));
    }

    std::string loginFile() const { return folder + "/login.orvixcrypt"; }

    // Decrypts the file independently of the client, with the client secret followed by the
    // machine ID as the phrase. This also pins the phrase: a client that built it in another way
    // would write files that this can't read.
    json storedLogin() const {
        apis::Crypto crypto;
        return json::parse(crypto.aesDecrypt(test::readFile(loginFile()),
                                             std::string(test::FakeOpenIDProvider::CLIENT_SECRET) +
                                                 platform::getMachineID()));
    }

    // Writes a login file as another program run (or machine, or client) would have.
    void writeLogin(const std::string& idToken, const std::string& phrase) const {
        // The caller passes the phrase, so a test can write a file that this client is able to
        // open or one that it isn't. The folder is made here because no login may have created it
        // yet.
        apis::Crypto crypto;
        platform::mkpath(folder);
        platform::writeFileAtomically(
            loginFile(), crypto.aesEncrypt(json({{"id_token", idToken}, {"refresh_token", "stored-refresh"}}).dump(), phrase));
    }

    std::string chartsUrl() const { return charts.url("/1/data"); }

    // Counts by path, adding 1 for each match, so requests to other addresses on the same server
    // don't disturb the numbers. A request that was answered with 401 counts as well.
    int chartRequests() const {
        int count = 0;
        for (const test::HttpRequest& request : charts.requests()) {
            count += request.path == "/1/data";
        }
        return count;
    }

    // The order of these members matters, as they are built from top to bottom and destroyed from
    // bottom to top.
    test::LogCapture log;
    test::TempDir dir;
    // Built from dir, so it must stay declared after it.
    const std::string folder = dir.path() + "Navigraph";
    test::FakeOpenIDProvider provider;
    test::TestServer charts;
    // Takes its configuration from the provider, which therefore has to be declared first.
    test::FakeBrowser browser{provider.onlineConfig()};
    // Atomic because the success callback may run on another thread than the one that reads the
    // count.
    std::atomic<int> successes{0};
    // Declared last so that it is destroyed first, while the servers, the log and the success
    // counter that its callback touches still exist.
    std::unique_ptr<navigraph::OIDCClient> client;
};

// The first group in the pattern is the receiver's port, the second the state and the third the
// nonce. Eleven base64url characters are what 8 bytes take (64 bits at 6 per character, rounded
// up), and 43 are what a 32-byte SHA-256 hash takes.
TEST_F(OIDCClientTest, AuthorizationAddressAsksForTheHybridFlowWithPkce) {
    const std::string url = startAuth();
    const std::regex shape(
        "https://127\\.0\\.0\\.1:\\d+/connect/authorize\\?scope=openid%20userinfo%20charts%20offline_access"
        "&response_type=code%20id_token&client_id=orvix-test-client&redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A(\\d+)"
        "&response_mode=form_post&state=([-_A-Za-z0-9]{11})&nonce=([-_A-Za-z0-9]{11})"
        "&code_challenge_method=S256&code_challenge=[-_A-Za-z0-9]{43}");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(url, parts, shape)) << url;
    // State and nonce have the same form, so a client that used one value for both would still
    // match the pattern.
    EXPECT_NE(parts[2], parts[3]);

    // The receiver already listens at the redirect address.
    test::FakeBrowser::Form form{"http://127.0.0.1:" + parts[1].str(), {{"state", "wrong"}}};
    // This answer proves two things: something listens on the port taken from the address, and it
    // compares the state before it asks for a token or a code, which the form lacks.
    EXPECT_EQ(browser.submit(form).body, ERROR_PAGE + "Invalid state, the link only works once!");
}

TEST_F(OIDCClientTest, BrowserLoginLinksTheAccountAndStoresItPrivately) {
    platform::mkdir(folder); // as the charts client makes it, with the usual mode
    ASSERT_NO_FATAL_FAILURE(login());
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(client->canRelogin());
    EXPECT_EQ(client->getAccountName(), test::FakeOpenIDProvider::ACCOUNT_NAME);
    EXPECT_EQ(provider.tokenRequests("authorization_code"), 1);

    // The code exchange: Basic client credentials, the fields in key order.
    const std::vector<test::HttpRequest> requests = provider.testServer().requests();
    // The code exchange is the provider's last request at this point, since nothing has been
    // fetched with the new token yet.
    const test::HttpRequest& exchange = requests.back();
    EXPECT_EQ(exchange.path, "/connect/token");
    EXPECT_THAT(exchange.header("Authorization"), StartsWith("Basic "));
    EXPECT_TRUE(std::regex_match(exchange.body, std::regex("code=[^&]+&code_verifier=[-_A-Za-z0-9]{43}"
                                                            "&grant_type=authorization_code"
                                                            "&redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A\\d+")))
        << exchange.body;

    // One line of the encrypted text form, owner only, in an owner-only folder.
    const std::string text = test::readFile(loginFile());
    // The first part, 22 characters, carries 16 bytes. The match covers the whole text, so a
    // trailing line break would fail it too.
    EXPECT_TRUE(std::regex_match(text, std::regex("[-_A-Za-z0-9]{22}\\.[-_A-Za-z0-9]+"))) << text;
    EXPECT_EQ(modeOf(loginFile()), 0600);
    // The folder existed before the login, so the mode has to be right even for a folder that the
    // client did not create while storing.
    EXPECT_EQ(modeOf(folder), 0700);
    // No temporary file may stay behind next to the login, as it would hold a second copy of the
    // tokens.
    EXPECT_FALSE(platform::fileExists(loginFile() + ".tmp"));
    const json stored = storedLogin();
    ASSERT_EQ(stored.size(), 2u);
    // json keeps its keys sorted, so this pins the two member names and not their order in the
    // file.
    EXPECT_EQ(stored.dump(), "{\"id_token\":" + stored["id_token"].dump() + ",\"refresh_token\":" +
                                 stored["refresh_token"].dump() + "}");

    // The fresh access token works at once, without a refresh.
    EXPECT_EQ(client->get(chartsUrl()), "chart data");
    EXPECT_EQ(provider.tokenRequests("refresh_token"), 0);
}

// The login itself succeeds here and the account is linked for this run. Just the storing fails,
// and that shows in the log and not on the browser's page.
TEST_F(OIDCClientTest, ALoginFolderThatIsALinkIsRefused) {
    const std::string elsewhere = dir.path() + "elsewhere";
    platform::mkdir(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    std::filesystem::create_symlink(elsewhere, folder);

    const test::FakeBrowser::Answer answer = browser.login(startAuth());
    EXPECT_EQ(answer.body, SUCCESS_PAGE);
    EXPECT_EQ(client->getAccountName(), test::FakeOpenIDProvider::ACCOUNT_NAME);
    EXPECT_EQ(log.count("Couldn't store login: "), 1);
    EXPECT_EQ(log.count("refusing a folder that is a symbolic link"), 1);
    EXPECT_TRUE(platform::readDirectory(elsewhere).empty());
    // The mode was set to 0755 explicitly above, so the result doesn't depend on the umask.
    // Narrowing the folder through the link would show here as 0700.
    EXPECT_EQ(modeOf(elsewhere), 0755);
}

// The three request methods must fail before any network traffic. Both servers are checked,
// because a pointless refresh would reach the provider and not the charts server.
TEST_F(OIDCClientTest, WithoutALoginRequestsFailWithoutSendingAnything) {
    EXPECT_FALSE(client->canRelogin());
    EXPECT_EQ(test::thrown<navigraph::LoginException>([&] { client->get(chartsUrl()); }), "Login required");
    EXPECT_THROW(client->getBinary(chartsUrl()), navigraph::LoginException);
    EXPECT_THROW(client->getTimestamp(chartsUrl()), navigraph::LoginException);
    EXPECT_EQ(charts.requestCount(), 0u);
    EXPECT_EQ(provider.testServer().requestCount(), 0u);
}

TEST_F(OIDCClientTest, AStoredLoginRefreshesBeforeItsFirstRequest) {
    ASSERT_NO_FATAL_FAILURE(login());
    // The old client is destroyed before the new one is built. With the assignment alone, both
    // would exist for a moment on the same folder.
    client.reset();
    client = makeClient();
    EXPECT_TRUE(client->canRelogin());
    EXPECT_EQ(client->getAccountName(), test::FakeOpenIDProvider::ACCOUNT_NAME);
    // The two requests belong to the login before the restart: the authorization page and the code
    // exchange. The access token is not part of the login file, so the restarted client has to
    // refresh, but it waits until a request needs one.
    EXPECT_EQ(provider.testServer().requestCount(), 2u) << "loading sends nothing";

    EXPECT_EQ(client->get(chartsUrl()), "chart data");
    EXPECT_EQ(provider.tokenRequests("refresh_token"), 1);
    const test::HttpRequest refresh = provider.testServer().requests().back();
    EXPECT_TRUE(std::regex_match(refresh.body, std::regex("grant_type=refresh_token&refresh_token=[-_A-Za-z0-9]+")));
    ASSERT_EQ(chartRequests(), 1);
    const std::string bearer = charts.requests().back().header("Authorization");
    ASSERT_THAT(bearer, StartsWith("Bearer "));
    // "Bearer " is seven characters long, so the rest is the token itself. The provider confirms
    // that it is one of its valid access tokens.
    EXPECT_TRUE(provider.isValidAccessToken(bearer.substr(7)));
}

TEST_F(OIDCClientTest, AnExpiredAccessTokenIsRefreshedAndTheRequestSentOnceMore) {
    ASSERT_NO_FATAL_FAILURE(login());
    // Read before the request, because the refresh overwrites the file.
    const std::string before = storedLogin()["refresh_token"];
    provider.expireAccessTokens();
    EXPECT_EQ(client->get(chartsUrl()), "chart data");
    // One request answered with 401 and one retry with the refreshed token.
    EXPECT_EQ(chartRequests(), 2);
    EXPECT_EQ(provider.tokenRequests("refresh_token"), 1);
    EXPECT_NE(storedLogin()["refresh_token"], before) << "the rotated refresh token is stored";
    EXPECT_EQ(log.count("Access token expired, trying refresh_token"), 1);

    // A resource that refuses every token: one refresh, one retry, then the 401 itself.
    charts.on("GET", "/1/data", test::HttpReply::withStatus(401));
    // Caught by hand because the status code is checked here and not the message.
    try {
        client->get(chartsUrl());
        ADD_FAILURE() << "401 taken as success";
    } catch (const apis::HTTPException& e) {
        EXPECT_EQ(e.getStatusCode(), 401);
    }
    // The two requests from before plus a first try and one retry. A client that repeated the
    // cycle on every 401 would go past 4 requests and 2 refreshes, or not end at all.
    EXPECT_EQ(chartRequests(), 4);
    EXPECT_EQ(provider.tokenRequests("refresh_token"), 2);
}

TEST_F(OIDCClientTest, OtherErrorsReachTheCallerWithoutARefresh) {
    ASSERT_NO_FATAL_FAILURE(login());
    for (const int status : {403, 404, 500}) {
        charts.on("GET", "/1/data", test::HttpReply::withStatus(status));
        try {
            client->getBinary(chartsUrl());
            ADD_FAILURE() << status << " taken as success";
        } catch (const apis::HTTPException& e) {
            EXPECT_EQ(e.getStatusCode(), status);
        }
    }
    // One request for each of the three statuses, so none of them was retried.
    EXPECT_EQ(chartRequests(), 3);
    EXPECT_EQ(provider.tokenRequests("refresh_token"), 0);
}

// Each row logs in, expires the access token and lets the token endpoint fail in one way. With
// InvalidGrant, for example, the chart request gets a 401, the refresh is refused, the login file
// goes away and the caller sees "Login required". With Unavailable the caller sees "HTTP status
// 503" and the file stays byte for byte the same.
TEST_F(OIDCClientTest, OnlyARefusedGrantUnlinksTheAccount) {
    struct Case {
        Failure failure;
        bool unlinks;
        std::string message; // of the exception the request ends with
    };
    const std::vector<Case> cases = {
        {Failure::InvalidGrant, true, "Login required"},
        {Failure::Unauthorized, true, "Login required"},
        // An outage, throttling or a fault of the client's own configuration keeps the account.
        {Failure::InvalidClient, false, "HTTP status 401"},
        {Failure::TooManyRequests, false, "HTTP status 429"},
        {Failure::Unavailable, false, "HTTP status 503"},
        // A reply that isn't accepted changes nothing either.
        {Failure::Garbage, false, "Login required"},
        {Failure::MissingMember, false, "Login required"},
        {Failure::BadSignature, false, "Login required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + (c.unlinks ? " unlinking" : " keeping"));
        // Must come before the login, which uses the token endpoint too and would otherwise meet
        // the failure left over from the previous row. Logging in again is needed as that row may
        // have unlinked the account.
        provider.failTokenRequests(Failure::None);
        ASSERT_NO_FATAL_FAILURE(login());
        const std::string file = test::readFile(loginFile());
        provider.expireAccessTokens();
        provider.failTokenRequests(c.failure);
        // Caught as std::exception because the rows end in different types, so the message tells
        // them apart.
        EXPECT_EQ(test::thrown<std::exception>([&] { client->get(chartsUrl()); }), c.message);
        EXPECT_EQ(client->canRelogin(), !c.unlinks);
        EXPECT_EQ(platform::fileExists(loginFile()), !c.unlinks);
        if (!c.unlinks) {
            EXPECT_EQ(test::readFile(loginFile()), file);
            // Once the provider is back, the same login works.
            provider.failTokenRequests(Failure::None);
            EXPECT_EQ(client->get(chartsUrl()), "chart data");
        }
    }
}

// The second client loads the stored login but has no access token, so its first request starts
// with a refresh. That is why the error is a POST error from the token endpoint and not a failed
// GET from the charts server.
TEST_F(OIDCClientTest, ARefreshThatFailsInTransferKeepsTheLogin) {
    ASSERT_NO_FATAL_FAILURE(login());
    // Any transfer failure will do: here the provider's certificate is not trusted.
    platform::OnlineConfig distrusting = provider.onlineConfig();
    distrusting.caFile = test::testCertificates().otherCaFile;
    client = std::make_unique<navigraph::OIDCClient>(distrusting);
    client->setCacheDirectory(folder);
    ASSERT_TRUE(client->canRelogin());
    EXPECT_THAT(test::thrown<std::runtime_error>([&] { client->get(chartsUrl()); }), StartsWith("POST error: "));
    EXPECT_TRUE(client->canRelogin());
    EXPECT_TRUE(platform::fileExists(loginFile()));
}

TEST_F(OIDCClientTest, ASecondLoginReplacesTheFirst) {
    const std::string first = startAuth();
    const test::FakeBrowser::Form firstForm = browser.open(first);
    const std::string second = startAuth();
    EXPECT_NE(first, second);
    // Takes one decoded parameter from the address. A missing parameter makes at() throw, which
    // fails the test instead of comparing two empty values.
    const auto query = [](const std::string& url, const std::string& name) {
        return test::decodeForm(url.substr(url.find('?') + 1)).at(name);
    };
    // The redirect address differs as well, since the second login listens on another port.
    for (const char* name : {"redirect_uri", "state", "nonce", "code_challenge"}) {
        EXPECT_NE(query(first, name), query(second, name)) << name;
    }

    // The first receiver is gone; its reply, brought to the new one, fails the state check.
    EXPECT_THROW(browser.submit(firstForm), std::runtime_error);
    test::FakeBrowser::Form replayed = firstForm;
    // Just the target changes; state, code and token are still those of the first login. The
    // refusal thus comes from the state check and not from a closed port.
    replayed.action = query(second, "redirect_uri");
    EXPECT_EQ(browser.submit(replayed).body, ERROR_PAGE + "Invalid state, the link only works once!");
    EXPECT_FALSE(client->canRelogin());

    // The replayed reply must not have used up the second login.
    EXPECT_EQ(browser.login(second).body, SUCCESS_PAGE);
    EXPECT_TRUE(client->canRelogin());
}

TEST_F(OIDCClientTest, ACancelledLoginRefusesItsLateReply) {
    const test::FakeBrowser::Form form = browser.open(startAuth());
    client->cancelAuth();
    // The receiver may still be winding down: then it answers, but without taking the reply.
    std::string answer;
    try {
        answer = browser.submit(form).body;
    } catch (const std::runtime_error&) {
        answer = "not reached";
    }
    // Whether the receiver answered or was already gone depends on timing, so this checks what
    // holds in both cases. The count of code exchanges below shows that a late answer did not use
    // the code either.
    EXPECT_NE(answer, SUCCESS_PAGE);
    EXPECT_FALSE(client->canRelogin());
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(provider.tokenRequests("authorization_code"), 0);
}

// The provider takes the code exchange but does not answer it, so abort has to break off a
// transfer under way. The callbacks add the value of gone: a call before abort returns adds 0, and
// a call afterwards adds 1.
TEST_F(OIDCClientTest, AbortDuringAHangingCodeExchangeLeavesNoCallbackToRunAfterIt) {
    provider.failTokenRequests(Failure::Hang);
    // The owner of the functions is gone once abort has returned.
    std::atomic<bool> gone{false};
    std::atomic<int> lateCalls{0};
    const std::string url =
        client->startAuth([&] { lateCalls += gone; }, [&](const std::string&) { lateCalls += gone; });
    // The browser blocks until the receiver answers, so it runs on its own thread. Waiting for the
    // token request makes sure that abort arrives in the middle of the exchange and not before it.
    auto reply = std::async(std::launch::async, [&] { return browser.login(url); });
    ASSERT_TRUE(test::eventually([&] { return provider.tokenRequests("authorization_code") == 1; }));

    client->abort();
    // Set only after abort has returned. Setting it earlier would count callbacks that are still
    // allowed to run.
    gone = true;
    // The receiver answers the browser only after the functions have returned.
    EXPECT_EQ(reply.get().body, ERROR_PAGE + "Cancelled");
    EXPECT_EQ(lateCalls, 0);
    EXPECT_FALSE(client->canRelogin());
    // Abort is final, unlike cancelAuth, after which a new login can be started.
    EXPECT_THROW(client->startAuth([&] { ++lateCalls; }), std::out_of_range);
}

// Every row sends a changed copy of the same form to the same receiver. A failed reply must not
// use up the state, or the untouched form at the end could not succeed.
TEST_F(OIDCClientTest, AReplyThatFailsIsAnsweredAndTheReceiverWaitsForTheRightOne) {
    const std::string url = startAuth();
    const test::FakeBrowser::Form form = browser.open(url);
    struct Case {
        std::string field;
        std::string value; // "" removes the field
        std::string message;
    };
    // The state is tried with one character added at the end and with its first one removed, so a
    // check that compared just a common beginning or ending would be caught.
    const std::vector<Case> cases = {
        {"state", "", "No state"},
        {"state", form.fields.at("state") + "x", "Invalid state, the link only works once!"},
        {"state", form.fields.at("state").substr(1), "Invalid state, the link only works once!"},
        {"id_token", "", "No ID token"},
        {"code", "", "No auth code"},
        // A code swapped in on the way no longer matches the token's c_hash.
        {"code", "another-code", "Invalid c_hash in ID token"},
    };
    for (const Case& c : cases) {
        test::FakeBrowser::Form changed = form;
        if (c.value.empty()) {
            changed.fields.erase(c.field);
        } else {
            changed.fields[c.field] = c.value;
        }
        EXPECT_EQ(browser.submit(changed).body, ERROR_PAGE + c.message) << c.field;
    }
    EXPECT_FALSE(client->canRelogin());
    EXPECT_FALSE(platform::fileExists(loginFile()));
    EXPECT_EQ(successes, 0);

    EXPECT_EQ(browser.submit(form).body, SUCCESS_PAGE);
    EXPECT_EQ(successes, 1);
    // The link works once: the state was used up.
    EXPECT_THROW(browser.submit(form), std::runtime_error) << "the receiver ended";
}

TEST_F(OIDCClientTest, RepliesThatFailWhileTheLoginWaitsAreReportedWithTheirMessage) {
    // The failure callback may run on another thread while the test reads the list, so both sides
    // take the lock, and reports() hands out a copy.
    std::mutex mutex;
    std::vector<std::string> reported;
    const auto start = [&] {
        return client->startAuth([this] { ++successes; },
                                 [&](const std::string& message) {
                                     std::lock_guard<std::mutex> lock(mutex);
                                     reported.push_back(message);
                                 });
    };
    const auto reports = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return reported;
    };

    const test::FakeBrowser::Form form = browser.open(start());
    test::FakeBrowser::Form changed = form;
    changed.fields.at("state") += "x";
    EXPECT_EQ(browser.submit(changed).body, ERROR_PAGE + "Invalid state, the link only works once!");
    changed = form;
    changed.fields.erase("code");
    EXPECT_EQ(browser.submit(changed).body, ERROR_PAGE + "No auth code");
    // The form is the untouched one, so it passes the checks of the reply and fails later, in the
    // code exchange. That failure must reach the same callback as the earlier ones.
    provider.failTokenRequests(Failure::Unavailable);
    EXPECT_EQ(browser.submit(form).body, ERROR_PAGE + "HTTP status 503");
    EXPECT_THAT(reports(), testing::ElementsAre("Invalid state, the link only works once!", "No auth code",
                                                "HTTP status 503"));
    EXPECT_EQ(successes, 0);

    // A success is no failure.
    provider.failTokenRequests(Failure::None);
    const test::FakeBrowser::Form retried = browser.open(start());
    EXPECT_EQ(browser.submit(retried).body, SUCCESS_PAGE);
    EXPECT_EQ(successes, 1);
    // Still the three messages from before, so the successful login added none.
    EXPECT_EQ(reports().size(), 3u);

    // Once cancelled, nothing waits: a late reply is answered in the browser alone.
    const test::FakeBrowser::Form late = browser.open(start());
    client->cancelAuth();
    try {
        EXPECT_NE(browser.submit(late).body, SUCCESS_PAGE);
    } catch (const std::runtime_error&) {
        // the receiver had already ended
    }
    EXPECT_EQ(reports().size(), 3u);
}

// The tweaks change header and claims before the provider signs, so the signatures fit and each
// row reaches the check that its message names.
TEST_F(OIDCClientTest, TamperedOrStaleFrontChannelTokensAreRefused) {
    using Tweak = test::FakeOpenIDProvider::Tweak;
    // Taken once in whole seconds, so the rows are offsets from one moment. The expired row, for
    // example, ends 400 seconds ago.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    struct Case {
        std::string name;
        Tweak tweak;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"alg none", [](json& h, json&) { h["alg"] = "none"; }, "Invalid algorithm in ID token"},
        {"alg HS256", [](json& h, json&) { h["alg"] = "HS256"; }, "Invalid algorithm in ID token"},
        {"no alg", [](json& h, json&) { h.erase("alg"); }, "Invalid algorithm in ID token"},
        {"other nonce", [](json&, json& c) { c["nonce"] = "AAAAAAAAAAA"; }, "Invalid nonce"},
        {"issuer with slash", [](json&, json& c) { c["iss"] = c["iss"].get<std::string>() + "/"; },
         "Invalid issuer in ID token"},
        {"other audience", [](json&, json& c) { c["aud"] = "another-client"; }, "Invalid audience in ID token"},
        {"audience list without us", [](json&, json& c) { c["aud"] = {"a", "b"}; }, "Invalid audience in ID token"},
        {"expired", [now](json&, json& c) { c["exp"] = now - 400; }, "Expired ID token"},
        {"issued long ago", [now](json&, json& c) { c["iat"] = now - 3600; }, "Invalid issue time in ID token"},
        {"issued in the future", [now](json&, json& c) { c["iat"] = now + 3600; }, "Invalid issue time in ID token"},
        {"time as text", [now](json&, json& c) { c["exp"] = std::to_string(now + 60); }, "Invalid time in ID token"},
        // Times no clock reaches are refused before any arithmetic on them.
        {"exp past any date", [](json&, json& c) { c["exp"] = 1e300; }, "Invalid time in ID token"},
        {"exp at the top of int64", [](json&, json& c) { c["exp"] = INT64_MAX; }, "Invalid time in ID token"},
        {"exp at the top of uint64", [](json&, json& c) { c["exp"] = UINT64_MAX; }, "Invalid time in ID token"},
        {"exp before 1970", [now](json&, json& c) { c["exp"] = -now; }, "Invalid time in ID token"},
        {"iat far before any date", [](json&, json& c) { c["iat"] = -1e300; }, "Invalid time in ID token"},
        {"iat at the bottom of int64", [](json&, json& c) { c["iat"] = INT64_MIN; }, "Invalid time in ID token"},
        {"wrong c_hash", [](json&, json& c) { c["c_hash"] = "AAAAAAAAAAAAAAAAAAAAAA"; }, "Invalid c_hash in ID token"},
        {"no c_hash", [](json&, json& c) { c.erase("c_hash"); }, "Invalid c_hash in ID token"},
    };
    // The tweak has to be set before the browser opens the address, because the provider makes the
    // token at that point. Each row therefore starts a login of its own, which replaces the one
    // before.
    for (const Case& c : cases) {
        provider.tweakFrontChannelTokens(c.tweak);
        EXPECT_EQ(browser.login(startAuth()).body, ERROR_PAGE + c.message) << c.name;
    }

    // Signed data changed after signing, in the payload or the header, or a broken signature.
    provider.tweakFrontChannelTokens(nullptr);
    const test::FakeBrowser::Form form = browser.open(startAuth());
    const std::string token = form.fields.at("id_token");
    // The two dots separate header, payload and signature. The header is [0, first), the payload
    // [first + 1, second), and the signature is the rest.
    const size_t first = token.find('.');
    const size_t second = token.find('.', first + 1);
    apis::Crypto crypto;
    // Decodes one part of the token, replaces a piece of its text and encodes it again, leaving
    // the other parts as they were. The piece must occur in that part, as replace would throw on
    // the npos of a failed find.
    const auto edit = [&](size_t begin, size_t end, const std::string& from, const std::string& to) {
        std::vector<uint8_t> bytes = crypto.base64URLDecode(token.substr(begin, end - begin));
        std::string text(bytes.begin(), bytes.end());
        text.replace(text.find(from), from.size(), to);
        return token.substr(0, begin) + crypto.base64URLEncode({text.begin(), text.end()}) + token.substr(end);
    };
    std::string signature = token.substr(second + 1);
    // The choice between A and B guarantees that the character really changes. One near the start
    // is used because the last base64url character can hold unused bits, where a change might
    // leave the decoded bytes alike.
    signature[10] = signature[10] == 'A' ? 'B' : 'A';
    const std::vector<std::pair<std::string, std::string>> forged = {
        {edit(first + 1, second, test::FakeOpenIDProvider::ACCOUNT_NAME, "Intruder"), "Invalid RS256 signature"},
        {edit(0, first, "JWT", "jwt"), "Invalid RS256 signature"},
        {token.substr(0, second + 1) + signature, "Invalid RS256 signature"},
        {token.substr(0, second), "Invalid signature size"},
        {"no-dots-at-all", "Invalid signature size"},
    };
    for (const auto& [changed, message] : forged) {
        test::FakeBrowser::Form tampered = form;
        tampered.fields["id_token"] = changed;
        EXPECT_EQ(browser.submit(tampered).body, ERROR_PAGE + message) << changed;
    }
    EXPECT_FALSE(client->canRelogin());
    EXPECT_FALSE(platform::fileExists(loginFile()));

    // The untouched reply still completes the login.
    EXPECT_EQ(browser.submit(form).body, SUCCESS_PAGE);
}

// Here the token in the browser's form is good and the one from the code exchange is changed. Its
// subject has to match the account of the first token, which the "other account" row breaks.
TEST_F(OIDCClientTest, TokenEndpointTokensMustBeCurrentAndForTheSameAccount) {
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    struct Case {
        std::string name;
        test::FakeOpenIDProvider::Tweak tweak;
        std::string message;
    };
    // The "no account" row expects the JSON library's own message, because the exception for the
    // missing key reaches the error page with its text unchanged.
    const std::vector<Case> cases = {
        {"other account", [](json&, json& c) { c["sub"] = "someone-else"; }, "Invalid subject in ID token"},
        {"no account", [](json&, json& c) { c.erase("sub"); }, "[json.exception.out_of_range.403] key 'sub' not found"},
        {"alg", [](json& h, json&) { h["alg"] = "RS512"; }, "Invalid algorithm in ID token"},
        {"audience", [](json&, json& c) { c["aud"] = "another-client"; }, "Invalid audience in ID token"},
        {"issuer", [](json&, json& c) { c["iss"] = "https://127.0.0.1"; }, "Invalid issuer in ID token"},
        {"expired", [now](json&, json& c) { c["exp"] = now - 3600; }, "Expired ID token"},
        {"stale", [now](json&, json& c) { c["iat"] = now - 3600; }, "Invalid issue time in ID token"},
    };
    for (const Case& c : cases) {
        provider.tweakTokenEndpointTokens(c.tweak);
        EXPECT_EQ(browser.login(startAuth()).body, ERROR_PAGE + c.message) << c.name;
        EXPECT_FALSE(client->canRelogin()) << c.name;
    }
    EXPECT_FALSE(platform::fileExists(loginFile()));

    // A refresh that names another account is not taken either; the login stays as it was.
    provider.tweakTokenEndpointTokens(nullptr);
    ASSERT_NO_FATAL_FAILURE(login());
    // The order matters: the login above needs unchanged tokens from the same endpoint, so the
    // tweak is set again only after it, and it then meets the refresh.
    provider.expireAccessTokens();
    provider.tweakTokenEndpointTokens([](json&, json& c) { c["sub"] = "someone-else"; });
    EXPECT_THROW(client->get(chartsUrl()), navigraph::LoginException);
    EXPECT_EQ(log.count("Relogin failed: Invalid subject in ID token"), 1);
    EXPECT_TRUE(client->canRelogin());
}

// The stored token was valid for one hour (1500003600 - 1500000000 = 3600 seconds), long ago. A
// fresh token with such times would be refused, but here it tells who the account is, and the
// refresh token beside it is what gets a new access token.
TEST_F(OIDCClientTest, StoredTokensAreCheckedButMayHaveExpired) {
    json old = provider.standardClaims();
    old["iat"] = 1500000000;
    old["exp"] = 1500003600;
    writeLogin(provider.signToken({{"alg", "RS256"}}, old),
               std::string(test::FakeOpenIDProvider::CLIENT_SECRET) + platform::getMachineID());
    client = makeClient();
    EXPECT_TRUE(client->canRelogin());
    EXPECT_EQ(client->getAccountName(), test::FakeOpenIDProvider::ACCOUNT_NAME);

    // An old token without "preferred_username" gives its "name".
    old.erase("preferred_username");
    writeLogin(provider.signToken({{"alg", "RS256"}}, old),
               std::string(test::FakeOpenIDProvider::CLIENT_SECRET) + platform::getMachineID());
    client = makeClient();
    EXPECT_EQ(client->getAccountName(), "Test Pilot");
    EXPECT_EQ(log.count("Falling back to name instead of preferred_usnername due to old token"), 1);
}

TEST_F(OIDCClientTest, AnUnreadableLoginFileMeansNoLogin) {
    const std::string secret = test::FakeOpenIDProvider::CLIENT_SECRET;
    const std::string token = provider.signToken({{"alg", "RS256"}}, provider.standardClaims());
    // This token is signed by the provider like the good one, so the issuer is what gives it away
    // and not the signature.
    json foreign = provider.standardClaims();
    foreign["iss"] = "https://identity.elsewhere.test";
    struct Case {
        std::string name;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"another machine", [&] { writeLogin(token, secret + "another-machine-id"); }},
        {"another client secret", [&] { writeLogin(token, "another-secret" + platform::getMachineID()); }},
        {"edited by hand", [&] { platform::writeFileAtomically(loginFile(), "{\"refresh_token\": \"x\"}"); }},
        {"empty", [&] { platform::writeFileAtomically(loginFile(), ""); }},
        {"token of another provider",
         [&] { writeLogin(provider.signToken({{"alg", "RS256"}}, foreign), secret + platform::getMachineID()); }},
        {"token with a bad signature", [&] { writeLogin(token + "A", secret + platform::getMachineID()); }},
    };
    // Some rows write the file directly, without writeLogin, and need the folder to exist.
    platform::mkpath(folder);
    for (const Case& c : cases) {
        c.write();
        const std::string content = test::readFile(loginFile());
        // The log gathers lines over the whole test, so each row compares with the count just
        // before its own client is made.
        const int errors = log.count("Couldn't decrypt login");
        client = makeClient();
        EXPECT_FALSE(client->canRelogin()) << c.name;
        EXPECT_EQ(log.count("Couldn't decrypt login"), errors + 1) << c.name;
        EXPECT_EQ(test::readFile(loginFile()), content) << c.name << ": the file stays";
        EXPECT_THROW(client->get(chartsUrl()), navigraph::LoginException);
    }
    // No row led to a refresh, so nothing from a rejected file was sent to the provider.
    EXPECT_EQ(provider.testServer().requestCount(), 0u);
}

TEST_F(OIDCClientTest, LogoutForgetsTheLoginButNotTheName) {
    ASSERT_NO_FATAL_FAILURE(login());
    client->logout();
    EXPECT_FALSE(client->canRelogin());
    EXPECT_FALSE(platform::fileExists(loginFile()));
    // The name stays in memory after the logout, although the file it came from is gone.
    EXPECT_EQ(client->getAccountName(), test::FakeOpenIDProvider::ACCOUNT_NAME);
    EXPECT_THROW(client->get(chartsUrl()), navigraph::LoginException);
    client->logout(); // a missing file is no error
}

TEST_F(OIDCClientTest, TheGuiNeverWaitsForARefreshAndALogoutDuringOneWins) {
    ASSERT_NO_FATAL_FAILURE(login());
    provider.expireAccessTokens();
    // The provider holds the refresh back for six seconds and the calls below may take less than
    // three together. One call that waited for the refresh would exceed that, while a slow machine
    // still has room.
    const auto slowness = 6s;
    provider.failTokenRequests(Failure::Slow, slowness);
    auto request = std::async(std::launch::async, [&] { return test::thrown<std::exception>([&] { client->get(chartsUrl()); }); });
    // Starts the timing only once the refresh is under way; before that, the calls would have
    // nothing to wait for.
    ASSERT_TRUE(test::eventually([&] { return provider.tokenRequests("refresh_token") == 1; }));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(client->canRelogin());
    EXPECT_EQ(client->getAccountName(), test::FakeOpenIDProvider::ACCOUNT_NAME);
    client->logout();
    const std::string url = startAuth();
    client->cancelAuth();
    EXPECT_LT(std::chrono::steady_clock::now() - start, slowness / 2);

    // The refresh answered after the logout is dropped.
    EXPECT_EQ(request.get(), "Login required");
    EXPECT_FALSE(client->canRelogin());
    EXPECT_FALSE(platform::fileExists(loginFile()));
}

// A hanging chart request keeps the login in use, and a browser reply waits behind it. Starting
// over must still return quickly and make the waiting reply invalid.
TEST_F(OIDCClientTest, ANewLoginDoesNotWaitForARequestUnderWay) {
    ASSERT_NO_FATAL_FAILURE(login());
    charts.on("GET", "/1/stuck", test::HttpReply::hang());
    auto request = std::async(std::launch::async,
                              [&] { return test::thrown<std::exception>([&] { client->get(charts.url("/1/stuck")); }); });
    ASSERT_TRUE(test::eventually([&] { return charts.requestCount() == 1; }));

    // A reply arrives while the worker holds the login; the user then starts over.
    const test::FakeBrowser::Form form = browser.open(startAuth());
    auto reply = std::async(std::launch::async, [&] { return browser.submit(form); });
    // The first of the two lines comes from login() and the second from this reply, so the
    // receiver is now past its first checks.
    ASSERT_TRUE(test::eventually([&] { return log.count("Checking phase 1 tokens") == 2; }));
    const auto start = std::chrono::steady_clock::now();
    const std::string second = startAuth();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // The second startAuth replaced the state while this reply waited, so the reply is refused
    // although its state was right when it arrived.
    EXPECT_EQ(reply.get().body, ERROR_PAGE + "Invalid state, the link only works once!");

    // Stopping the server ends the hanging request. It comes after the timed part, or startAuth
    // would have had nothing to wait for.
    charts.stop();
    EXPECT_THAT(request.get(), StartsWith("GET_BIN error: "));
    EXPECT_EQ(browser.login(second).body, SUCCESS_PAGE);
}

// The address asked for just redirects, and the time comes from the file behind it. 1 December
// 2026 is 334 days after 1 January (1767225600), so 1767225600 + 334 * 86400 + 10 * 3600 =
// 1796119200. Without a Last-Modified header the result is -1.
TEST_F(OIDCClientTest, TimestampIsTheLastModifiedTimeOfTheRedirectTarget) {
    ASSERT_NO_FATAL_FAILURE(login());
    charts.on("GET", "/1/airports", test::HttpReply::redirect(charts.url("/files/airports.json")));
    charts.on("*", "/files/airports.json", test::HttpReply::ok("[]", {{"Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT"}}));
    charts.on("GET", "/1/plain", test::HttpReply::redirect(charts.url("/files/plain.json")));
    charts.on("*", "/files/plain.json", test::HttpReply::ok("[]"));
    EXPECT_EQ(client->getTimestamp(charts.url("/1/airports")), 1796119200);
    EXPECT_EQ(client->getTimestamp(charts.url("/1/plain")), -1);
}

TEST_F(OIDCClientTest, NoSecretReachesTheLog) {
    ASSERT_NO_FATAL_FAILURE(login());
    // This second login is opened but not submitted, so its code, state and token are in the
    // test's hands for the search below.
    const test::FakeBrowser::Form form = browser.open(startAuth());
    const json first = storedLogin();
    provider.expireAccessTokens();
    EXPECT_EQ(client->get(chartsUrl()), "chart data");
    // The refresh replaced the stored tokens, so both generations are collected.
    const json second = storedLogin();
    provider.expireAccessTokens();
    provider.failTokenRequests(Failure::Garbage); // its body quotes the refresh token
    EXPECT_THROW(client->get(chartsUrl()), navigraph::LoginException);
    EXPECT_EQ(log.count("Relogin failed: Invalid token reply"), 1);

    // For the ID tokens the first 40 characters are enough to search for, so a log line that held
    // a shortened token would be found as well.
    std::vector<std::string> secrets = {test::FakeOpenIDProvider::CLIENT_SECRET,
                                        form.fields.at("code"),
                                        form.fields.at("state"),
                                        form.fields.at("id_token").substr(0, 40),
                                        first["refresh_token"],
                                        second["refresh_token"],
                                        second["id_token"].get<std::string>().substr(0, 40)};
    // The access tokens are not in the login file, so they are taken from what the charts server
    // received, without the seven characters of "Bearer ".
    for (const test::HttpRequest& request : charts.requests()) {
        secrets.push_back(request.header("Authorization").substr(7));
    }
    const auto authorization = provider.lastAuthorization();
    secrets.push_back(authorization.at("nonce"));
    secrets.push_back(authorization.at("code_challenge"));
    for (const std::string& line : log.lines()) {
        for (const std::string& secret : secrets) {
            EXPECT_THAT(line, testing::Not(HasSubstr(secret)));
        }
    }
}

// A real browser: headless chromium started by xdg-open through BROWSER.
TEST_F(OIDCClientTest, EndToEndWithARealBrowser) {
    // Skipped, not failed, where the tools are missing, so the other tests remain usable on such a
    // machine.
    if (!test::HeadlessBrowser::isInstalled()) {
        GTEST_SKIP() << "chromium and xdg-open are installed by scripts/setup";
    }
    // Hides the fixture's fake browser within this test. It has to exist before openBrowser is
    // called, since it prepares what xdg-open will start.
    test::HeadlessBrowser browser;
    platform::openBrowser(startAuth());
    // The result is kept and the browser ended before the ASSERT, because a failed ASSERT leaves
    // the test at once and would skip the check that the browser ended properly.
    const bool linked = test::eventually([&] { return successes > 0; });
    EXPECT_TRUE(browser.end());
    ASSERT_TRUE(linked) << "the browser did not complete the login";
    EXPECT_TRUE(platform::fileExists(loginFile()));
    EXPECT_EQ(client->getAccountName(), test::FakeOpenIDProvider::ACCOUNT_NAME);
    EXPECT_EQ(provider.tokenRequests("authorization_code"), 1);
}

} // namespace
