// A fake OpenID Connect provider on the local HTTPS test server, for the login tests: the
// authorize page (an auto-submitting form post to the loopback redirect address, as real
// providers answer with response_mode form_post), and the token endpoint with the code and
// refresh grants, Basic client credentials, PKCE S256 and the redirect address checked. ID
// tokens are RS256-signed with a key made at test time by the openssl command.
//
//     test::FakeOpenIDProvider provider;
//     navigraph::OIDCClient client(provider.onlineConfig());
//     test::FakeBrowser(provider.onlineConfig()).login(client.startAuth(...));
//
// Handlers run on the server's threads; every operation is safe from the test's thread.
#pragma once

#include "platform/OnlineConfig.h"
#include "support/TestServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace test {

// "a=1&b=x+y%21" as the form or query it is, decoded.
std::map<std::string, std::string> decodeForm(const std::string& text);

class FakeOpenIDProvider {
public:
    // What the token endpoint answers instead of tokens, until told otherwise.
    enum class TokenFailure {
        None,
        InvalidGrant,   // 400 {"error":"invalid_grant"}
        Unauthorized,   // 401 {"error":"invalid_grant"}
        InvalidClient,  // 401 {"error":"invalid_client"}
        TooManyRequests, // 429
        Unavailable,    // 503
        Garbage,        // 200 with a body that is no JSON (and quotes a secret)
        MissingMember,  // 200 without "refresh_token"
        BadSignature,   // 200 with an ID token whose signature is broken
        Slow,           // the right answer, after the slowness
        Hang,           // no answer at all, until the server stops
    };
    // Changes the header and claims of an ID token before it is signed.
    using Tweak = std::function<void(nlohmann::json& header, nlohmann::json& claims)>;

    static constexpr const char* CLIENT_ID = "orvix-test-client";
    static constexpr const char* CLIENT_SECRET = "dummy-client-secret";
    static constexpr const char* SUBJECT = "a1b2c3-test-subject";
    static constexpr const char* ACCOUNT_NAME = "TestPilot";

    FakeOpenIDProvider();

    // "https://127.0.0.1:PORT", the issuer of the tokens.
    std::string issuer() const { return server.url(""); }
    // Trusts the test authority; names this provider, its client and its key.
    platform::OnlineConfig onlineConfig() const;
    TestServer& testServer() { return server; }

    void failTokenRequests(TokenFailure failure, std::chrono::milliseconds slowness = std::chrono::seconds(2));
    // Applied to every ID token issued from then on: by the authorize page, by the token endpoint.
    void tweakFrontChannelTokens(Tweak tweak);
    void tweakTokenEndpointTokens(Tweak tweak);

    // A token signed by the provider's key (base64url of the JSON texts as given).
    std::string signToken(const nlohmann::json& header, const nlohmann::json& claims) const;
    // The claims of a token issued now for this provider's client and account.
    nlohmann::json standardClaims() const;

    // Access tokens die, as they do after an hour; refresh tokens are revoked.
    void expireAccessTokens();
    void revokeRefreshTokens();
    bool isValidAccessToken(const std::string& token) const;
    // A resource that answers 200 with the body to a valid bearer token and 401 otherwise.
    HttpHandler protectedResource(std::string body) const;

    // The query of the last authorize request, decoded; empty before the first.
    std::map<std::string, std::string> lastAuthorization() const;
    // POSTs to the token endpoint with this grant_type so far, answered or not.
    int tokenRequests(const std::string& grantType) const;

private:
    struct Grant {
        std::string challenge;
        std::string redirectUri;
    };

    HttpReply authorize(const HttpRequest& request);
    HttpReply token(const HttpRequest& request);
    // Under mutex.
    HttpReply issueTokens(bool fromCode);
    std::string randomText(size_t bytes) const;

    TempDir keyDir;
    std::string keyFile;
    std::string modulus;
    TestServer server;

    mutable std::mutex mutex;
    TokenFailure failure = TokenFailure::None;
    std::chrono::milliseconds slowness{0};
    Tweak frontTweak;
    Tweak backTweak;
    std::map<std::string, Grant> codes;
    std::set<std::string> refreshTokens;
    std::set<std::string> accessTokens;
    std::map<std::string, std::string> authorization;
    std::map<std::string, int> tokenRequestCounts;
};

// What a browser does with the provider's pages, without a browser: follows the authorize
// address, reads the form the page would submit, and posts it to the receiver.
class FakeBrowser {
public:
    struct Form {
        std::string action;
        std::map<std::string, std::string> fields;
    };
    struct Answer {
        long status = 0;
        std::string body;
    };

    // Trusts the authority the configuration names.
    explicit FakeBrowser(const platform::OnlineConfig& online);

    Form open(const std::string& authorizeUrl) const;
    // Posts the fields url-encoded, as browsers send forms.
    Answer submit(const Form& form) const;
    Answer login(const std::string& authorizeUrl) const { return submit(open(authorizeUrl)); }

private:
    std::string caFile;
};

} // namespace test
