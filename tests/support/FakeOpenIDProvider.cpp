/*
 * Plays both ends of an OpenID Connect sign-in: a provider that issues codes and signed tokens,
 * and a browser made of libcurl that opens the authorize page and posts its form on. authorize()
 * stores the PKCE challenge with a fresh code; token() redeems that code or a refresh token, and
 * issueTokens() records the new tokens for later requests to a protected resource. Codes, tokens,
 * counters, tweaks and the failure mode are shared between the server's handlers and the test, so
 * the mutex guards them. Each provider generates its own key and hands the modulus to the client
 * through onlineConfig().
 */
#include "support/FakeOpenIDProvider.h"

#include "support/Process.h"

#include <curl/curl.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <stdexcept>
#include <vector>

namespace test {

namespace {

using json = nlohmann::json;

std::string base64Url(const unsigned char* data, size_t size) {
    // EVP_EncodeBlock writes 4 characters for every 3 bytes begun, and a zero: 32 bytes need 4 *
    // 11 + 1 = 45. The resize drops the zero, leaving 44, and cutting the padding at the end
    // leaves 43.
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, static_cast<int>(size));
    text.resize(static_cast<size_t>(length));
    for (char& c : text) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    // Without padding, find() gives npos and substr() keeps everything.
    return text.substr(0, text.find('='));
}

std::string base64Url(const std::string& bytes) {
    return base64Url(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string sha256(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    // The size is given explicitly, as a digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), sizeof(digest));
}

std::string percentDecode(const std::string& text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            result += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string htmlEscape(const std::string& text) {
    std::string result;
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '"': result += "&quot;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        default: result += c;
        }
    }
    return result;
}

std::string htmlUnescape(std::string text) {
    // "&amp;" must come last: "&amp;lt;" stands for the text "&lt;" and would otherwise end up as
    // "<".
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        // The search goes on behind the inserted character, so a new "&" is not read again:
        // "&amp;amp;" gives "&amp;".
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, entity.size(), c);
        }
    }
    return text;
}

HttpReply jsonReply(int status, const json& body) {
    HttpReply reply = HttpReply::withStatus(status, body.dump());
    reply.headers = {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}};
    return reply;
}

HttpReply oauthError(int status, const std::string& error) {
    return jsonReply(status, {{"error", error}});
}

int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key loadKey(const std::string& file) {
    // The pointer closes the file on every way out, including the exceptions, and does not call
    // fclose for a null file.
    std::unique_ptr<FILE, int (*)(FILE*)> pem(std::fopen(file.c_str(), "r"), std::fclose);
    if (!pem) {
        throw std::runtime_error("Couldn't open the provider's key");
    }
    Key key(PEM_read_PrivateKey(pem.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    if (!key) {
        throw std::runtime_error("Couldn't read the provider's key");
    }
    return key;
}

} // namespace

std::map<std::string, std::string> decodeForm(const std::string& text) {
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // start may equal the size, so "a=1&" also yields an entry with an empty name. The second
    // condition keeps an empty text from yielding one.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string entry = text.substr(start, end - start);
        const size_t equals = entry.find('=');
        // Decoding comes after splitting, so a "%26" in a value does not end the entry. Without
        // "=", equals is npos and the whole entry is the name. The last of several equal names
        // wins.
        fields[percentDecode(entry.substr(0, equals))] =
            equals == std::string::npos ? "" : percentDecode(entry.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

FakeOpenIDProvider::FakeOpenIDProvider() {
    keyFile = keyDir.path() + "provider.pem";
    // onlineConfig() passes on only the modulus, so the exponent is fixed here to the customary
    // 65537.
    openssl(keyDir.path(), {"genpkey", "-quiet", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-pkeyopt",
                            "rsa_keygen_pubexp:65537", "-out", keyFile});
    const Key key = loadKey(keyFile);
    // Given a null pointer, the getter allocates the number, and the caller has to free it.
    BIGNUM* n = nullptr;
    if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n) != 1) {
        throw std::runtime_error("Couldn't read the provider's modulus");
    }
    // The number is written big-endian without leading zeros, the form a JSON Web Key uses: 2048
    // bits are 256 bytes, or 342 characters in the url alphabet.
    std::vector<unsigned char> bytes(static_cast<size_t>(BN_num_bytes(n)));
    BN_bn2bin(n, bytes.data());
    BN_free(n);
    modulus = base64Url(bytes.data(), bytes.size());

    // The routes come last, when key file and modulus are ready. They capture this, so the object
    // must not move while the server runs.
    server.on("GET", "/connect/authorize", [this](const HttpRequest& request) { return authorize(request); });
    server.on("POST", "/connect/token", [this](const HttpRequest& request) { return token(request); });
}

platform::OnlineConfig FakeOpenIDProvider::onlineConfig() const {
    // The namespace is needed: the plain name would find this method and recurse.
    platform::OnlineConfig online = test::onlineConfig();
    online.navigraphIdentityUrl = issuer();
    online.navigraphClientId = CLIENT_ID;
    online.navigraphClientSecret = CLIENT_SECRET;
    online.navigraphKeyModulus = modulus;
    return online;
}

// Both values change under one lock, so a request never sees half of a setting. The failure stays
// in force until the next call; the slowness counts only for TokenFailure::Slow.
void FakeOpenIDProvider::failTokenRequests(TokenFailure newFailure, std::chrono::milliseconds newSlowness) {
    std::lock_guard<std::mutex> lock(mutex);
    failure = newFailure;
    slowness = newSlowness;
}

// The tweak runs after the claims are filled in and before signing, so a changed token still has a
// valid signature. It runs with the mutex held and must not call a method that locks, such as
// expireAccessTokens().
void FakeOpenIDProvider::tweakFrontChannelTokens(Tweak tweak) {
    std::lock_guard<std::mutex> lock(mutex);
    frontTweak = std::move(tweak);
}

void FakeOpenIDProvider::tweakTokenEndpointTokens(Tweak tweak) {
    std::lock_guard<std::mutex> lock(mutex);
    backTweak = std::move(tweak);
}

// Builds "header.claims.signature", where the signature covers the first two parts and the dot
// between them. It is RSA with SHA-256 whatever "alg" the header names, so a tweaked "alg" changes
// only the label. It takes no lock, because the handlers call it while they hold the mutex.
std::string FakeOpenIDProvider::signToken(const json& header, const json& claims) const {
    const std::string data = base64Url(header.dump()) + "." + base64Url(claims.dump());
    // The key is read anew for each token, so no key object is shared between threads.
    const Key key = loadKey(keyFile);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t size = 0;
    // Without a buffer, EVP_DigestSign only reports the largest size, 256 bytes for this key. The
    // second call signs and sets the real size, which is why size is used at the end.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1) {
        throw std::runtime_error("Couldn't sign a token");
    }
    std::vector<unsigned char> signature(size);
    if (EVP_DigestSign(context.get(), signature.data(), &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1) {
        throw std::runtime_error("Couldn't sign a token");
    }
    return data + "." + base64Url(signature.data(), size);
}

// The times come from one reading of the clock, so "exp" is exactly 3600 seconds after "iat".
// Claims that depend on the request, "nonce" and "c_hash", are added by the callers.
json FakeOpenIDProvider::standardClaims() const {
    const int64_t time = now();
    return {{"iss", issuer()},          {"sub", SUBJECT},      {"aud", CLIENT_ID},
            {"iat", time},              {"nbf", time},         {"exp", time + 3600},
            {"preferred_username", ACCOUNT_NAME}, {"name", "Test Pilot"}};
}

// Refresh tokens stay valid, so a client that is refused by a protected resource can still renew
// its access.
void FakeOpenIDProvider::expireAccessTokens() {
    std::lock_guard<std::mutex> lock(mutex);
    accessTokens.clear();
}

// Access tokens already issued still pass. Only the next refresh fails, with "invalid_grant".
void FakeOpenIDProvider::revokeRefreshTokens() {
    std::lock_guard<std::mutex> lock(mutex);
    refreshTokens.clear();
}

bool FakeOpenIDProvider::isValidAccessToken(const std::string& token) const {
    std::lock_guard<std::mutex> lock(mutex);
    return accessTokens.count(token) > 0;
}

// The handler keeps a pointer to this provider, which must outlive the server that uses it. The
// token is looked up at each request, so expireAccessTokens() takes effect at once.
HttpHandler FakeOpenIDProvider::protectedResource(std::string body) const {
    return [this, body](const HttpRequest& request) {
        const std::string authorization = request.header("Authorization");
        const std::string prefix = "Bearer ";
        if (authorization.rfind(prefix, 0) == 0 && isValidAccessToken(authorization.substr(prefix.size()))) {
            return HttpReply::ok(body);
        }
        return HttpReply::withStatus(401, "Unauthorized");
    };
}

std::map<std::string, std::string> FakeOpenIDProvider::lastAuthorization() const {
    std::lock_guard<std::mutex> lock(mutex);
    return authorization;
}

int FakeOpenIDProvider::tokenRequests(const std::string& grantType) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto count = tokenRequestCounts.find(grantType);
    return count == tokenRequestCounts.end() ? 0 : count->second;
}

std::string FakeOpenIDProvider::randomText(size_t bytes) const {
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("No random bytes");
    }
    return base64Url(random.data(), random.size());
}

HttpReply FakeOpenIDProvider::authorize(const HttpRequest& request) {
    const auto query = decodeForm(request.query);
    auto value = [&](const std::string& name) {
        const auto found = query.find(name);
        return found == query.end() ? std::string() : found->second;
    };
    std::lock_guard<std::mutex> lock(mutex);
    // Stored before the checks, so lastAuthorization() also shows a request that was refused.
    authorization = query;
    const std::string redirect = value("redirect_uri");
    // Asks for the hybrid flow with PKCE: code and ID token in one answer, posted as a form. The
    // redirect must begin with the loopback address, but its port is left to the client.
    if (value("client_id") != CLIENT_ID || value("response_type") != "code id_token" ||
        value("response_mode") != "form_post" || value("code_challenge_method") != "S256" ||
        value("code_challenge").empty() || value("nonce").empty() || value("state").empty() ||
        redirect.rfind("http://127.0.0.1:", 0) != 0) {
        return HttpReply::withStatus(400, "Invalid authorization request");
    }

    const std::string code = randomText(24);
    // token() compares both values when the code is redeemed.
    codes[code] = {value("code_challenge"), redirect};
    json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    json claims = standardClaims();
    claims["nonce"] = value("nonce");
    // "c_hash" ties the ID token to the code: the left half of its SHA-256, 16 of 32 bytes, which
    // makes 22 characters.
    const std::string codeHash = sha256(code);
    claims["c_hash"] = base64Url(codeHash.substr(0, codeHash.size() / 2));
    if (frontTweak) {
        frontTweak(header, claims);
    }
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"code", code}, {"id_token", signToken(header, claims)}, {"scope", value("scope")}, {"state", value("state")}};

    // The page submits itself in a real browser. FakeBrowser::open() finds the form and its fields
    // by this exact markup, so its expressions must change together with it.
    std::string page = "<!DOCTYPE html>\n<html><head><title>Signing in</title></head>"
                       "<body onload=\"document.forms[0].submit()\">\n<form method=\"post\" action=\"" +
                       htmlEscape(redirect) + "\">\n";
    for (const auto& [name, text] : fields) {
        page += "<input type=\"hidden\" name=\"" + htmlEscape(name) + "\" value=\"" + htmlEscape(text) + "\">\n";
    }
    page += "</form>\n</body></html>\n";
    return HttpReply::ok(page, {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}});
}

// Checks the client's credentials first, then the failure set by the test, then the grant. A
// failure answered from the switch therefore needs a client with the right credentials, and uses
// up neither code nor refresh token.
HttpReply FakeOpenIDProvider::token(const HttpRequest& request) {
    const auto form = decodeForm(request.body);
    auto value = [&](const std::string& name) {
        const auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    };
    const std::string grantType = value("grant_type");

    std::unique_lock<std::mutex> lock(mutex);
    // Counted before anything is checked, so refused attempts count too.
    ++tokenRequestCounts[grantType];
    const std::string credentials = std::string(CLIENT_ID) + ":" + CLIENT_SECRET;
    const std::string expected = "Basic " + base64Url(credentials);
    std::string given = request.header("Authorization");
    // Standard Base64 with padding on the wire; compare in the url alphabet without it.
    for (char& c : given) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    given = given.substr(0, given.find('='));
    if (given != expected) {
        return oauthError(401, "invalid_client");
    }

    switch (failure) {
    case TokenFailure::InvalidGrant: return oauthError(400, "invalid_grant");
    case TokenFailure::Unauthorized: return oauthError(401, "invalid_grant");
    case TokenFailure::InvalidClient: return oauthError(401, "invalid_client");
    case TokenFailure::TooManyRequests: return oauthError(429, "slow_down");
    case TokenFailure::Unavailable: return HttpReply::withStatus(503, "Service Unavailable");
    // A success status with a body that is no JSON. As it repeats the client's refresh token, the
    // token turns up wherever the client copies the body.
    case TokenFailure::Garbage: return HttpReply::ok("<html>refresh_token=" + value("refresh_token") + " {");
    case TokenFailure::Hang: return HttpReply::hang();
    // Slow, MissingMember and BadSignature go on from here and alter an otherwise regular answer.
    default: break;
    }

    bool fromCode = false;
    if (grantType == "authorization_code") {
        const auto grant = codes.find(value("code"));
        // A code works once, with the verifier of its challenge and the address it was issued for.
        if (grant == codes.end() || base64Url(sha256(value("code_verifier"))) != grant->second.challenge ||
            value("redirect_uri") != grant->second.redirectUri) {
            return oauthError(400, "invalid_grant");
        }
        codes.erase(grant);
        fromCode = true;
    } else if (grantType == "refresh_token") {
        if (refreshTokens.count(value("refresh_token")) == 0) {
            return oauthError(400, "invalid_grant");
        }
        // Rotated, unless the answer is broken anyway and the client must keep the old one.
        if (failure != TokenFailure::MissingMember && failure != TokenFailure::BadSignature) {
            refreshTokens.erase(value("refresh_token"));
        }
    } else {
        return oauthError(400, "unsupported_grant_type");
    }
    HttpReply reply = issueTokens(fromCode);
    // The delay is handed over with the reply instead of being waited for here, so the mutex is
    // not held meanwhile.
    reply.delay = failure == TokenFailure::Slow ? slowness : std::chrono::milliseconds(0);
    return reply;
}

// The caller must hold the mutex, since this reads the tweak and the failure and adds to both
// token sets.
HttpReply FakeOpenIDProvider::issueTokens(bool fromCode) {
    json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    json claims = standardClaims();
    // Only the answer to a code carries a nonce, and it is not the client's. After a refresh the
    // claim is absent.
    if (fromCode) {
        claims["nonce"] = "not-checked-on-this-channel";
    }
    if (backTweak) {
        backTweak(header, claims);
    }
    std::string idToken = signToken(header, claims);
    if (failure == TokenFailure::BadSignature) {
        // Exchanges one character and keeps length and alphabet, so only verification can notice.
        // The very last character would not do: some of its bits are unused, and the bytes might
        // stay the same.
        idToken[idToken.size() - 5] = idToken[idToken.size() - 5] == 'A' ? 'B' : 'A';
    }
    const std::string access = randomText(32);
    const std::string refresh = randomText(32);
    // Earlier access tokens are not removed, so they stay valid beside the new one until
    // expireAccessTokens().
    accessTokens.insert(access);
    refreshTokens.insert(refresh);
    json body = {{"id_token", idToken}, {"access_token", access}, {"refresh_token", refresh},
                 {"token_type", "Bearer"}, {"expires_in", 3600}, {"scope", "openid userinfo charts offline_access"}};
    if (failure == TokenFailure::MissingMember) {
        // The client never learns the new refresh token; token() has kept the old one valid for
        // this case.
        body.erase("refresh_token");
    }
    return jsonReply(200, body);
}

FakeBrowser::FakeBrowser(const platform::OnlineConfig& online) : caFile(online.caFile) {
}

namespace {

// libcurl treats a result other than the number of bytes offered as a failed write. The data has
// no terminating zero, so the length is passed on.
size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Sends a GET when form is null, else a POST. A failed transfer throws, but an HTTP error is
// returned as the status. Redirects are not followed, which is libcurl's default, so the caller
// sees them.
FakeBrowser::Answer transfer(const std::string& url, const std::string& caFile, const std::string* form) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        throw std::runtime_error("No curl handle");
    }
    FakeBrowser::Answer answer;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, caFile.c_str());
    // Keeps libcurl from using signals for its timeouts, which does not go well with several
    // threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, static_cast<long>(PATIENCE.count()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer.body);
    if (form) {
        // libcurl does not copy the text of POSTFIELDS, so form has to live until the transfer has
        // ended. The size is given as a long, as this variadic call demands.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form->c_str());
    }
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("Browser: ") + curl_easy_strerror(result));
    }
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

std::string formEncode(const std::string& text) {
    std::string result;
    // Room for "%", two digits and the terminating zero.
    char hex[4];
    // Unsigned, because isalnum is undefined for negative values and "%02X" would print too many
    // digits for them. "ü" becomes "%C3%BC".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '*') {
            result += static_cast<char>(c);
        } else if (c == ' ') {
            result += '+';
        } else {
            std::snprintf(hex, sizeof(hex), "%%%02X", c);
            result += hex;
        }
    }
    return result;
}

} // namespace

// Loads the page and reads its form without sending it, so a caller can look at the fields or
// change them before submit().
FakeBrowser::Form FakeBrowser::open(const std::string& authorizeUrl) const {
    const Answer page = transfer(authorizeUrl, caFile, nullptr);
    if (page.status != 200) {
        throw std::runtime_error("Browser: the authorize page answered " + std::to_string(page.status));
    }
    Form form;
    std::smatch match;
    if (!std::regex_search(page.body, match, std::regex("<form method=\"post\" action=\"([^\"]*)\""))) {
        throw std::runtime_error("Browser: no form on the authorize page");
    }
    form.action = htmlUnescape(match[1]);
    // A value ends at the next quote, because authorize() writes quotes inside it as "&quot;".
    // Names and values are unescaped only after the match.
    const std::regex input("<input type=\"hidden\" name=\"([^\"]*)\" value=\"([^\"]*)\">");
    for (auto it = std::sregex_iterator(page.body.begin(), page.body.end(), input); it != std::sregex_iterator();
         ++it) {
        form.fields[htmlUnescape((*it)[1])] = htmlUnescape((*it)[2]);
    }
    return form;
}

FakeBrowser::Answer FakeBrowser::submit(const Form& form) const {
    std::string body;
    for (const auto& [name, value] : form.fields) {
        // The "&" goes between fields only, as the body is still empty at the first. A field
        // "state" with the value "a b&c" becomes "state=a+b%26c", which decodeForm() turns back.
        body += (body.empty() ? "" : "&") + formEncode(name) + "=" + formEncode(value);
    }
    return transfer(form.action, caFile, &body);
}

} // namespace test
