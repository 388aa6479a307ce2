// The Navigraph account login: OpenID Connect with PKCE through the user's browser and the
// loopback receiver, ID token checks, silent refresh, and the encrypted login file. Every
// authorized request of the Navigraph charts client goes through it.
#pragma once

#include "chartservices/Crypto.h"
#include "chartservices/RESTClient.h"
#include "chartservices/navigraph/AuthServer.h"
#include "platform/OnlineConfig.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace navigraph {

// No usable login: the account must be linked again.
class LoginException : public std::exception {
public:
    ~LoginException() override = default;
    const char* what() const noexcept override;
};

class OIDCClient {
public:
    // Takes the identity provider's address, the client id and secret and the provider's key
    // modulus ("/Navigraph/..." of the configuration). Reads no file and sends nothing.
    explicit OIDCClient(const platform::OnlineConfig& online);
    virtual ~OIDCClient();
    OIDCClient(const OIDCClient&) = delete;
    OIDCClient& operator=(const OIDCClient&) = delete;

    // The login file lives in this folder; a stored login there is loaded at once.
    void setCacheDirectory(const std::string& directory);

    // Starts the receiver and returns the address to open in the user's browser. GUI thread.
    // onSuccess runs on the listener thread once the login completed; onFailure runs there with
    // the message of each reply that fails while this login waits (the receiver keeps waiting,
    // and the browser is shown the same message, which holds no secret).
    std::string startAuth(std::function<void()> onSuccess,
                          std::function<void(const std::string&)> onFailure = {});
    // Stops waiting for the browser; a late reply is refused, and the exchange of a reply's code
    // under way ends at once.
    void cancelAuth();

    // These never wait for the network.
    bool canRelogin() const;
    std::string getAccountName() const;
    // Deletes the login file and forgets the tokens; the account name stays.
    void logout();

    // Authorized requests with the access token, refreshed once on 401. Throw LoginException
    // when no usable login exists. Chart-service worker thread.
    std::string get(const std::string& url);
    std::vector<uint8_t> getBinary(const std::string& url);
    // The last-modified time of the address's redirect target, -1 when it gives none.
    int32_t getTimestamp(const std::string& url);
    void tryWithRelogin(const std::function<void()>& request);
    // The owner's stop: ends a request under way and refuses every later one, and ends the
    // browser login. Once it returns the receiver's thread has ended and neither function given
    // to startAuth runs again, nor does startAuth start another. Any thread but the receiver's.
    void abort();
    // The chart service's cancel of the job it runs: the authorized requests, and their wait for
    // a code exchange under way, end with "Cancelled" until resumeRequests(). A refresh and a code
    // exchange go on: a refresh token may be good for one use only. Any thread.
    void cancelRequests();
    void resumeRequests();

private:
    // What a verified ID token tells.
    struct IDToken {
        std::string subject;
        std::string accountName;
        std::string codeHash; // "" when the token names no code
    };
    // The browser login under way, or all empty.
    struct Pending {
        std::string codeVerifier;
        std::string state;
        std::string nonce;
        int port = 0;
    };

    void onAuthReply(const std::map<std::string, std::string>& form);
    // Checks the reply and takes its tokens; returns the success function to run, unlocked.
    std::function<void()> acceptAuthReply(const std::map<std::string, std::string>& form);
    bool relogin();
    // Checks a token endpoint reply and makes its tokens the login; false when a logout came
    // between (generation). Throws when the subject is not the expected one ("" for any).
    bool handleToken(const std::string& reply, const std::string& expectedSubject, uint64_t generation);
    // Fresh tokens were just issued: their times must be current. The nonce is checked when given.
    IDToken loadIDToken(const std::string& token, bool fresh, const std::string* nonce) const;
    void loadTokens();
    // Under stateMutex.
    void storeTokens();
    void forgetTokens();
    std::string redirectAddress(int port) const;
    std::string passPhrase() const;

    std::string identityUrl;
    std::string keyModulus;
    std::string clientId;
    std::string clientSecret;
    // The token endpoint's: the refresh and the code exchange.
    apis::RESTClient restClient;
    // The authorized requests to the charts service, apart, so that a job's cancel ends them alone.
    apis::RESTClient serviceClient;
    std::atomic<bool> cancelToken{false};
    // Between cancelRequests and resumeRequests.
    std::atomic<bool> requestsCancelled{false};
    // The code exchange's own, so that a Cancel ends an exchange under way and no request of the
    // worker.
    std::atomic<bool> exchangeCancel{false};

    // Serialises everything that talks to the provider or the charts service: the worker's
    // requests with their refresh, and the code exchange of a browser reply. The GUI thread
    // never takes it.
    std::timed_mutex loginMutex;
    // Held by startAuth and abort, which come from different threads: a receiver is either
    // started before abort ends it, or not at all. The listener thread never takes it.
    std::mutex receiverMutex;

    // Short lock of the login state: tokens, account, pending login, file and random
    // generator. Never held across a network call.
    mutable std::mutex stateMutex;
    std::string loginFile;
    std::string accountName;
    std::string subject;
    std::string accessToken;
    std::string idToken;
    std::string refreshToken;
    // Counts logouts and refused refreshes, so that a reply that arrives later is dropped.
    uint64_t generation = 0;
    Pending pending;
    // Set by abort, for good.
    bool stopped = false;
    std::function<void()> successCallback;
    std::function<void(const std::string&)> failureCallback;
    apis::Crypto crypto;

    // Last, so that it is destroyed first: its listener thread is joined while every other
    // field it may touch still exists.
    AuthServer authServer;
};

} // namespace navigraph
