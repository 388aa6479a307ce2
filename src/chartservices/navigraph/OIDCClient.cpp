#include "chartservices/navigraph/OIDCClient.h"

#include "platform/Logger.h"
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace navigraph {

namespace {

using json = nlohmann::json;

const char* const SCOPE = "openid userinfo charts offline_access";
const char* const LOGIN_FILE_NAME = "/login.orvixcrypt";
const char* const KEY_EXPONENT = "AQAB";
// How far the clocks of the provider and of this machine may differ.
constexpr int64_t CLOCK_SKEW_SECONDS = 5 * 60;

// The library quotes the text it failed on, and token texts must not reach a log or a page.
json parseSecret(const std::string& text, const char* what) {
    try {
        return json::parse(text);
    } catch (const json::parse_error&) {
        throw std::runtime_error(what);
    }
}

json parseSecret(const std::vector<uint8_t>& bytes, const char* what) {
    return parseSecret(std::string(bytes.begin(), bytes.end()), what);
}

int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The end of the year 9999: later than any real token time, and far enough from the limits of
// int64_t that adding the skew cannot overflow.
constexpr int64_t LATEST_TIME = 253402300799;

// Seconds since 1970; a time no clock reaches is refused before anything is computed with it.
int64_t timeClaim(const json& payload, const char* name) {
    const json& value = payload.at(name);
    bool sane = false;
    if (value.is_number_unsigned()) {
        sane = value.get<uint64_t>() <= static_cast<uint64_t>(LATEST_TIME);
    } else if (value.is_number_integer()) {
        const int64_t time = value.get<int64_t>();
        sane = time >= 0 && time <= LATEST_TIME;
    } else if (value.is_number_float()) {
        const double time = value.get<double>();
        sane = time >= 0 && time <= static_cast<double>(LATEST_TIME);
    }
    if (!sane) {
        throw std::runtime_error("Invalid time in ID token");
    }
    return value.get<int64_t>();
}

bool audienceHolds(const json& audience, const std::string& clientId) {
    if (audience.is_string()) {
        return audience.get<std::string>() == clientId;
    }
    if (audience.is_array()) {
        for (const json& entry : audience) {
            if (entry.is_string() && entry.get<std::string>() == clientId) {
                return true;
            }
        }
    }
    return false;
}

// A refresh the provider refused for good, as opposed to an outage or a fault of ours.
bool refusesGrant(const apis::HTTPException& e) {
    if (e.getStatusCode() != 400 && e.getStatusCode() != 401) {
        return false;
    }
    const json reply = json::parse(e.getBody(), nullptr, false);
    return reply.is_object() && reply.value("error", json()).is_string() &&
           reply["error"].get<std::string>() == "invalid_grant";
}

template <typename Value> void wipe(Value& value) {
    value = Value();
}

} // namespace

const char* LoginException::what() const noexcept {
    return "Login required";
}

OIDCClient::OIDCClient(const platform::OnlineConfig& online)
    : identityUrl(online.navigraphIdentityUrl),
      keyModulus(online.navigraphKeyModulus),
      clientId(online.navigraphClientId),
      clientSecret(online.navigraphClientSecret),
      restClient(online),
      serviceClient(online) {
    authServer.setAuthCallback([this](const std::map<std::string, std::string>& form) { onAuthReply(form); });
}

OIDCClient::~OIDCClient() {
    // A transfer under way on another thread ends now; the listener is joined by the receiver's
    // destructor, which runs first among the fields.
    restClient.abort();
    serviceClient.abort();
    cancelToken = true;
    authServer.stop();
}

void OIDCClient::setCacheDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(stateMutex);
    loginFile = directory + LOGIN_FILE_NAME;
    if (platform::fileExists(loginFile)) {
        loadTokens();
    }
}

std::string OIDCClient::startAuth(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure) {
    std::lock_guard<std::mutex> receiver(receiverMutex);
    // The secrets exist before the receiver does, so no reply can meet a half-made login. They
    // count only once the receiver of an earlier attempt has been joined: a reply it still serves
    // meanwhile fails as a stale one, and its failure is not taken for one of this attempt.
    Pending attempt;
    std::string challenge;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (stopped) {
            throw std::out_of_range("Cancelled");
        }
        successCallback = std::move(onSuccess);
        failureCallback = nullptr;
        wipe(pending);
        attempt.codeVerifier = crypto.base64URLEncode(crypto.generateRandom(32));
        attempt.state = crypto.base64URLEncode(crypto.generateRandom(8));
        attempt.nonce = crypto.base64URLEncode(crypto.generateRandom(8));
        challenge = crypto.base64URLEncode(crypto.sha256(attempt.codeVerifier));
    }

    // Joins the listener of an earlier attempt, which may be waiting for a lock: none it takes is held.
    attempt.port = authServer.start();

    std::lock_guard<std::mutex> lock(stateMutex);
    failureCallback = std::move(onFailure);
    pending = std::move(attempt);
    return identityUrl + "/connect/authorize" + "?scope=" + crypto.urlEncode(SCOPE) +
           "&response_type=" + crypto.urlEncode("code id_token") + "&client_id=" + crypto.urlEncode(clientId) +
           "&redirect_uri=" + crypto.urlEncode(redirectAddress(pending.port)) + "&response_mode=form_post" +
           "&state=" + pending.state + "&nonce=" + pending.nonce + "&code_challenge_method=S256" +
           "&code_challenge=" + challenge;
}

void OIDCClient::cancelAuth() {
    authServer.stop();
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        wipe(pending);
    }
    // An exchange under way holds the login, and with it the next login job, for as long as the
    // provider keeps it waiting.
    exchangeCancel = true;
}

bool OIDCClient::canRelogin() const {
    std::lock_guard<std::mutex> lock(stateMutex);
    return !refreshToken.empty();
}

std::string OIDCClient::getAccountName() const {
    std::lock_guard<std::mutex> lock(stateMutex);
    return accountName;
}

void OIDCClient::logout() {
    std::lock_guard<std::mutex> lock(stateMutex);
    ++generation;
    forgetTokens();
    if (!loginFile.empty()) {
        try {
            platform::removeFile(loginFile);
        } catch (const std::exception& e) {
            logger::warn("Couldn't delete login: %s", e.what());
        }
    }
}

std::string OIDCClient::get(const std::string& url) {
    std::string result;
    tryWithRelogin([&] { result = serviceClient.get(url, cancelToken); });
    return result;
}

std::vector<uint8_t> OIDCClient::getBinary(const std::string& url) {
    std::vector<uint8_t> result;
    tryWithRelogin([&] { result = serviceClient.getBinary(url, cancelToken); });
    return result;
}

int32_t OIDCClient::getTimestamp(const std::string& url) {
    int32_t result = -1;
    tryWithRelogin([&] {
        const std::string target = serviceClient.getRedirect(url, cancelToken);
        // An address that doesn't redirect is the file itself.
        result = serviceClient.head(target.empty() ? url : target, cancelToken);
    });
    return result;
}

void OIDCClient::tryWithRelogin(const std::function<void()>& request) {
    // A code exchange holds the login for as long as the provider keeps it waiting; a cancelled
    // job need not wait that long.
    std::unique_lock<std::timed_mutex> login(loginMutex, std::defer_lock);
    while (!login.try_lock_for(std::chrono::milliseconds(100))) {
        if (requestsCancelled) {
            throw std::out_of_range("Cancelled");
        }
    }
    auto currentAccessToken = [this] {
        std::lock_guard<std::mutex> lock(stateMutex);
        return accessToken;
    };

    std::string token = currentAccessToken();
    if (token.empty()) {
        if (!relogin()) {
            throw LoginException();
        }
        token = currentAccessToken();
    }

    try {
        serviceClient.setBearer(token);
        request();
    } catch (const apis::HTTPException& e) {
        if (e.getStatusCode() != 401) {
            throw;
        }
        logger::info("Access token expired, trying refresh_token");
        if (!relogin()) {
            throw LoginException();
        }
        serviceClient.setBearer(currentAccessToken());
        request();
    }
}

void OIDCClient::onAuthReply(const std::map<std::string, std::string>& form) {
    std::function<void()> onSuccess;
    try {
        onSuccess = acceptAuthReply(form);
    } catch (const std::exception& e) {
        // Only a login that still waits hears of it: after a cancel or a completed login the
        // reply is a stale one, answered in the browser alone.
        std::function<void(const std::string&)> onFailure;
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            if (!pending.state.empty()) {
                onFailure = failureCallback;
            }
        }
        if (onFailure) {
            onFailure(e.what());
        }
        throw;
    }
    if (onSuccess) {
        onSuccess();
    }
}

std::function<void()> OIDCClient::acceptAuthReply(const std::map<std::string, std::string>& form) {
    logger::verbose("Checking phase 1 tokens");
    const auto state = form.find("state");
    if (state == form.end()) {
        throw std::runtime_error("No state");
    }
    Pending attempt;
    // Refuses a reply whose login no longer waits: used up, replaced, cancelled or stopped.
    auto requirePending = [&] {
        std::lock_guard<std::mutex> lock(stateMutex);
        attempt = pending;
        if (attempt.state.empty() || !apis::Crypto::secretsEqual(state->second, attempt.state)) {
            throw std::runtime_error("Invalid state, the link only works once!");
        }
    };
    // A worker's request may hold the login for a while; a new login started by the GUI
    // meanwhile joins this thread, so it must not wait that long.
    std::unique_lock<std::timed_mutex> login(loginMutex, std::defer_lock);
    do {
        requirePending();
    } while (!login.try_lock_for(std::chrono::milliseconds(100)));
    requirePending();
    logger::verbose("State: Check");

    const auto token = form.find("id_token");
    if (token == form.end()) {
        throw std::runtime_error("No ID token");
    }
    const IDToken frontChannel = loadIDToken(token->second, true, &attempt.nonce);

    const auto code = form.find("code");
    if (code == form.end()) {
        throw std::runtime_error("No auth code");
    }
    // The ID token names the code it came with, so a code swapped in on the way is refused.
    const std::vector<uint8_t> codeHash = crypto.sha256(code->second);
    const std::string expectedHash =
        crypto.base64URLEncode(std::vector<uint8_t>(codeHash.begin(), codeHash.begin() + codeHash.size() / 2));
    if (frontChannel.codeHash.empty() || !apis::Crypto::secretsEqual(frontChannel.codeHash, expectedHash)) {
        throw std::runtime_error("Invalid c_hash in ID token");
    }

    // A cancel while the reply was checked came before the exchange could hear of it.
    requirePending();
    restClient.setBasicAuth(crypto.base64BasicAuthEncode(clientId, clientSecret));
    const std::string reply = restClient.post(identityUrl + "/connect/token",
                                              {{"code", code->second},
                                               {"grant_type", "authorization_code"},
                                               {"code_verifier", attempt.codeVerifier},
                                               {"redirect_uri", redirectAddress(attempt.port)}},
                                              exchangeCancel);
    uint64_t current = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        current = generation;
    }
    handleToken(reply, frontChannel.subject, current);

    authServer.stop();
    std::function<void()> onSuccess;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        // Used once; a new attempt started meanwhile keeps its own.
        if (pending.state == attempt.state) {
            wipe(pending);
        }
        onSuccess = successCallback;
    }
    wipe(attempt);
    return onSuccess;
}

bool OIDCClient::relogin() {
    std::string refresh;
    std::string expectedSubject;
    uint64_t current = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        refresh = refreshToken;
        expectedSubject = subject;
        current = generation;
    }
    if (refresh.empty()) {
        return false;
    }

    std::string reply;
    try {
        restClient.setBasicAuth(crypto.base64BasicAuthEncode(clientId, clientSecret));
        reply = restClient.post(identityUrl + "/connect/token",
                                {{"grant_type", "refresh_token"}, {"refresh_token", refresh}}, cancelToken);
    } catch (const apis::HTTPException& e) {
        if (!refusesGrant(e)) {
            // An outage or a fault of ours: the account stays linked.
            logger::warn("Couldn't refresh login: %s", e.what());
            throw;
        }
        logger::verbose("Refresh token no longer valid");
        std::lock_guard<std::mutex> lock(stateMutex);
        if (generation == current) {
            ++generation;
            forgetTokens();
            try {
                platform::removeFile(loginFile);
            } catch (const std::exception& removal) {
                logger::warn("Couldn't delete login: %s", removal.what());
            }
        }
        return false;
    }

    try {
        return handleToken(reply, expectedSubject, current);
    } catch (const std::exception& e) {
        logger::error("Relogin failed: %s", e.what());
        return false;
    }
}

bool OIDCClient::handleToken(const std::string& reply, const std::string& expectedSubject, uint64_t expectedGeneration) {
    const json answer = parseSecret(reply, "Invalid token reply");
    if (!answer.is_object()) {
        throw std::runtime_error("Invalid token reply");
    }
    std::string newIdToken = answer.at("id_token").get<std::string>();
    std::string newAccessToken = answer.at("access_token").get<std::string>();
    std::string newRefreshToken = answer.at("refresh_token").get<std::string>();
    logger::verbose("Checking phase 2 token");
    const IDToken verified = loadIDToken(newIdToken, true, nullptr);
    if (!expectedSubject.empty() && verified.subject != expectedSubject) {
        throw std::runtime_error("Invalid subject in ID token");
    }

    std::lock_guard<std::mutex> lock(stateMutex);
    if (generation != expectedGeneration) {
        // Logged out while the provider answered: the user's choice wins.
        return false;
    }
    idToken = std::move(newIdToken);
    accessToken = std::move(newAccessToken);
    refreshToken = std::move(newRefreshToken);
    subject = verified.subject;
    accountName = verified.accountName;
    storeTokens();
    return true;
}

OIDCClient::IDToken OIDCClient::loadIDToken(const std::string& token, bool fresh, const std::string* nonce) const {
    const size_t first = token.find('.');
    const size_t second = first == std::string::npos ? std::string::npos : token.find('.', first + 1);
    const std::string signedData = token.substr(0, second);
    const std::string header = token.substr(0, first);
    const std::string payloadText =
        first == std::string::npos ? "" : token.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    const std::string signature = second == std::string::npos ? "" : token.substr(second + 1);

    if (!crypto.RSASHA256(signedData, signature, keyModulus, KEY_EXPONENT)) {
        throw std::runtime_error("Invalid RS256 signature");
    }
    logger::verbose("RSA-SHA256 signature: Check");

    // Only a signature of the provider's key counts, whatever else the header offers.
    const json head = parseSecret(crypto.base64URLDecode(header), "Invalid ID token");
    if (!head.is_object() || head.value("alg", json()) != json("RS256")) {
        throw std::runtime_error("Invalid algorithm in ID token");
    }

    const json payload = parseSecret(crypto.base64URLDecode(payloadText), "Invalid ID token");
    if (!payload.is_object()) {
        throw std::runtime_error("Invalid ID token");
    }
    if (nonce) {
        const json& value = payload.at("nonce");
        if (!value.is_string() || nonce->empty() || !apis::Crypto::secretsEqual(value.get<std::string>(), *nonce)) {
            throw std::runtime_error("Invalid nonce");
        }
        logger::verbose("Nonce: Check");
    }
    const json& issuer = payload.at("iss");
    if (!issuer.is_string() || issuer.get<std::string>() != identityUrl) {
        throw std::runtime_error("Invalid issuer in ID token");
    }
    if (!audienceHolds(payload.at("aud"), clientId)) {
        throw std::runtime_error("Invalid audience in ID token");
    }
    // A stored token is checked long after it expired; one just issued must be current.
    if (fresh) {
        const int64_t time = now();
        if (timeClaim(payload, "exp") + CLOCK_SKEW_SECONDS < time) {
            throw std::runtime_error("Expired ID token");
        }
        const int64_t issued = timeClaim(payload, "iat");
        if (issued > time + CLOCK_SKEW_SECONDS || issued < time - CLOCK_SKEW_SECONDS) {
            throw std::runtime_error("Invalid issue time in ID token");
        }
    }

    IDToken result;
    result.subject = payload.at("sub").get<std::string>();
    const json codeHash = payload.value("c_hash", json());
    if (codeHash.is_string()) {
        result.codeHash = codeHash.get<std::string>();
    }
    const json name = payload.value("preferred_username", json());
    if (name.is_string()) {
        result.accountName = name.get<std::string>();
    } else {
        logger::info("Falling back to name instead of preferred_usnername due to old token");
        result.accountName = payload.at("name").get<std::string>();
    }
    return result;
}

void OIDCClient::loadTokens() {
    try {
        std::ifstream file(platform::UTF8ToACP(loginFile), std::ios::binary);
        std::string line;
        if (!std::getline(file, line)) {
            throw std::runtime_error("No login");
        }
        const json stored = parseSecret(crypto.aesDecrypt(line, passPhrase()), "Not a login");
        std::string refresh = stored.at("refresh_token").get<std::string>();
        std::string id = stored.at("id_token").get<std::string>();
        logger::verbose("Checking stored token");
        const IDToken verified = loadIDToken(id, false, nullptr);
        refreshToken = std::move(refresh);
        idToken = std::move(id);
        accessToken.clear();
        subject = verified.subject;
        accountName = verified.accountName;
    } catch (const std::exception&) {
        // The reason could quote the file's content.
        logger::error("Couldn't decrypt login");
        forgetTokens();
    }
}

void OIDCClient::storeTokens() {
    if (loginFile.empty()) {
        return;
    }
    // Compact, "id_token" first: the form earlier versions wrote and read.
    const std::string text = "{\"id_token\":" + json(idToken).dump() + ",\"refresh_token\":" + json(refreshToken).dump() + "}";
    try {
        platform::mkdirPrivate(platform::getDirNameFromPath(loginFile));
        platform::writeFileAtomically(loginFile, crypto.aesEncrypt(text, passPhrase()), true);
    } catch (const std::exception& e) {
        // The login still holds for this run.
        logger::warn("Couldn't store login: %s", e.what());
    }
}

void OIDCClient::forgetTokens() {
    wipe(accessToken);
    wipe(idToken);
    wipe(refreshToken);
    wipe(subject);
}

std::string OIDCClient::redirectAddress(int port) const {
    return "http://127.0.0.1:" + std::to_string(port);
}

std::string OIDCClient::passPhrase() const {
    return clientSecret + platform::getMachineID();
}

void OIDCClient::abort() {
    std::lock_guard<std::mutex> receiver(receiverMutex);
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        stopped = true;
        // They reach into whoever started the login, which may be gone once this returns.
        successCallback = nullptr;
        failureCallback = nullptr;
        // A reply under way fails rather than wait for the login.
        wipe(pending);
    }
    restClient.abort();
    serviceClient.abort();
    authServer.stopAndWait();
}

void OIDCClient::cancelRequests() {
    requestsCancelled = true;
    serviceClient.cancelRequests();
}

void OIDCClient::resumeRequests() {
    requestsCancelled = false;
    serviceClient.resumeRequests();
}

} // namespace navigraph
