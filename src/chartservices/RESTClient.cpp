/*
 * Performs HTTP requests over libcurl and returns a body, a redirect address or a file time. Each
 * operation fills a Request and hands it to run(), which checks the address, sets up the handle
 * with createCURL() and follows redirects itself, one perform() per hop. The body gathers in
 * downloadBuffer, which belongs to the client, so one object can carry only one request at a time.
 * The abort, the cancel of the requests and the caller's flag meet in stopped(), which is asked
 * before and during a transfer. Credentials are set beforehand and used up by the next request
 * that takes them.
 */
#include "chartservices/RESTClient.h"

#include "platform/Logger.h"
#include "platform/Network.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace apis {

namespace {

// curl_easy_setopt is variadic, so the compiler would not notice if onProgress, declared with
// int64_t, differed from the type libcurl calls.
static_assert(std::is_same<curl_off_t, int64_t>::value, "the progress callback's counters are curl_off_t");

const char* const USER_AGENT = "Orvix 0.4.7";
constexpr int MAX_REDIRECTS = 5;
// Enough for an OAuth error object.
constexpr size_t MAX_ERROR_BODY = 4096;
// How often a waiting transfer looks at its cancel flag, a cancel of the requests and the abort.
constexpr int POLL_MS = 50;

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Other 3xx replies, such as 304, are not followed and reach the caller as the final status.
bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Without an overall limit, a time-out once the request went out can only be the low-speed one.
std::string failureText(CURL* curl, CURLcode code) {
    // This time stays 0 until the connection is ready to send, so a time-out while connecting
    // keeps libcurl's own text.
    curl_off_t sent = 0;
    if (code == CURLE_OPERATION_TIMEDOUT && curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &sent) == CURLE_OK &&
        sent > 0) {
        return "Transfer stalled";
    }
    return curl_easy_strerror(code);
}

} // namespace

HTTPException::HTTPException(int status, std::string body)
    : message("HTTP status " + std::to_string(status)), status(status), body(std::move(body)) {
}

const char* HTTPException::what() const noexcept {
    // Points into the message member, so the text lives as long as the exception.
    return message.c_str();
}

// Carries what an operation wants into run() and, in its last three fields, what came of it back
// out.
struct RESTClient::Request {
    Request(Method method, const std::string& url, const char* operation, std::atomic<bool>& cancel)
        : method(method), url(url), operation(operation), cancel(&cancel) {}

    Method method;
    std::string url;
    // Starts the message of a failed transfer: "GET_BIN", "POST", "GET_REDIRECT" or "HEAD".
    std::string operation;
    // Belongs to the caller and must outlive the request; createCURL() sets it to false at the
    // start.
    std::atomic<bool>* cancel;
    bool follow = true;
    // Lets the request use and clear the stored credentials and send the referrer. Without it,
    // credentials stay stored for a later request.
    bool withCredentials = false;
    // Only the GET operations write their failures to the log.
    bool logged = false;
    std::string body;

    long status = 0;
    std::string redirect;
    // The value for "unknown", as libcurl reports it.
    int64_t fileTime = -1;
};

RESTClient::RESTClient(const platform::OnlineConfig& online) : RESTClient(online, Limits()) {
}

RESTClient::RESTClient(const platform::OnlineConfig& online, const Limits& limits) : online(online), limits(limits) {
}

void RESTClient::setReferrer(const std::string& value) {
    referrer = value;
}

void RESTClient::setBearer(const std::string& token) {
    bearerToken = token;
    // Bearer and basic credentials exclude each other: the one set last wins.
    basicAuth.clear();
}

void RESTClient::setBasicAuth(const std::string& credentials) {
    basicAuth = credentials;
    bearerToken.clear();
}

void RESTClient::abort() {
    // No function here takes this back, so later requests end as cancelled too, whereas
    // cancelRequests() lasts only until resumeRequests().
    aborted = true;
}

void RESTClient::cancelRequests() {
    requestsCancelled = true;
}

void RESTClient::resumeRequests() {
    requestsCancelled = false;
}

std::string RESTClient::get(const std::string& url, std::atomic<bool>& cancel) {
    const std::vector<uint8_t> body = getBinary(url, cancel);
    return std::string(body.begin(), body.end());
}

std::vector<uint8_t> RESTClient::getBinary(const std::string& url, std::atomic<bool>& cancel) {
    logger::verbose("GET '%s'", platform::withoutQuery(url).c_str());
    Request request(Method::Get, url, "GET_BIN", cancel);
    request.withCredentials = true;
    request.logged = true;
    run(request);
    // Anything but 200 is an error, also other 2xx codes. Redirects have been followed by now, so
    // this is the status of the last reply.
    if (request.status != 200) {
        logger::verbose("HTTP request: Status %ld", request.status);
        throw HTTPException(static_cast<int>(request.status));
    }
    logger::verbose("HTTP request: Done, %zu bytes", downloadBuffer.size());
    // Hands out a copy; the buffer itself is cleared when the next request starts.
    return downloadBuffer;
}

std::string RESTClient::post(const std::string& url, std::map<std::string, std::string> fields,
                             std::atomic<bool>& cancel) {
    logger::verbose("POST '%s'", platform::withoutQuery(url).c_str());
    Request request(Method::Post, url, "POST", cancel);
    request.withCredentials = true;
    request.body = toPOSTString(fields);
    run(request);
    if (request.status != 200) {
        // The caller gets the start of the error reply, to read the server's reason: of 10000
        // bytes, the first 4096.
        const size_t kept = std::min<size_t>(downloadBuffer.size(), MAX_ERROR_BODY);
        throw HTTPException(static_cast<int>(request.status), std::string(downloadBuffer.begin(), downloadBuffer.begin() + kept));
    }
    return std::string(downloadBuffer.begin(), downloadBuffer.end());
}

std::string RESTClient::getRedirect(const std::string& url, std::atomic<bool>& cancel) {
    logger::verbose("GET_REDIRECT '%s'", platform::withoutQuery(url).c_str());
    Request request(Method::Get, url, "GET_REDIRECT", cancel);
    request.follow = false;
    run(request);
    // The status is not checked: a reply that redirects nowhere gives an empty string.
    return request.redirect;
}

// Yields the modification time the server states, or -1 when it states none.
int32_t RESTClient::head(const std::string& url, std::atomic<bool>& cancel) {
    logger::verbose("HEAD '%s'", platform::withoutQuery(url).c_str());
    Request request(Method::Head, url, "HEAD", cancel);
    run(request);
    return static_cast<int32_t>(request.fileTime);
}

void* RESTClient::createCURL(const std::string& url, std::atomic<bool>& cancel) {
    // Clears a cancel left over from an earlier use of the flag. An abort or a cancel of the
    // requests is not cleared and still ends this one.
    cancel = false;
    cancelFlag = &cancel;
    downloadBuffer.clear();
    bodyTooLarge = false;

    CURL* curl = curl_easy_init();
    if (!curl) {
        return nullptr;
    }
    const std::string protocols = online.allowLoopbackHttp ? "http,https" : "https";
    // libcurl copies string options, so the local strings may go out of scope before the transfer.
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, USER_AGENT);
    // Redirects are followed by run(), which checks every address before it is asked.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols.c_str());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!online.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, online.caFile.c_str());
    }
    // Keeps libcurl from using signals for its time-outs, which would not go with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectTimeout.count()));
    // A transfer ends when it stays below this many bytes per second for the time set next. A
    // large download that keeps moving may take as long as it needs.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    // Works on the length the server announces; onData() enforces the same limit on the bytes that
    // arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodySize));
    // Without this, libcurl would not call onProgress at all.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    return curl;
}

std::string RESTClient::toPOSTString(const std::map<std::string, std::string>& fields) {
    std::string body;
    // The map orders the fields by key, and only the values are escaped: code "a b" and state
    // "x&y" become "code=a%20b&state=x%26y".
    for (const auto& [key, value] : fields) {
        char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        if (!escaped) {
            throw std::runtime_error("POST error: " + std::string(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
        }
        if (!body.empty()) {
            body += '&';
        }
        body += key + "=" + escaped;
        curl_free(escaped);
    }
    return body;
}

size_t RESTClient::onData(char* data, size_t size, size_t count, void* client) {
    auto* self = static_cast<RESTClient*>(client);
    if (!self) {
        return 0;
    }
    const size_t bytes = size * count;
    // Compares with the room left instead of adding up, which could overflow. With a limit of 100
    // and 90 bytes held, a block of 10 is taken and one of 11 refused; the min keeps the
    // subtraction from going below zero.
    if (bytes > self->limits.maxBodySize - std::min(self->limits.maxBodySize, self->downloadBuffer.size())) {
        // A reply without a length, or one that lied about it.
        self->bodyTooLarge = true;
        // Taking fewer bytes than offered makes libcurl end the transfer with a write error, which
        // run() reports as a file size exceeded because of bodyTooLarge.
        return 0;
    }
    self->downloadBuffer.insert(self->downloadBuffer.end(), data, data + bytes);
    return bytes;
}

int RESTClient::onProgress(void* client, int64_t, int64_t, int64_t, int64_t) {
    // A value other than 0 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<RESTClient*>(client)->stopped() ? 1 : 0;
}

bool RESTClient::stopped() const {
    // cancelFlag is null between requests, hence the test before it is read.
    return aborted || requestsCancelled || (cancelFlag && *cancelFlag);
}

long RESTClient::run(Request& request) {
    // One-shot: gone after this request, whatever becomes of it.
    std::string authorization;
    if (request.withCredentials) {
        if (!bearerToken.empty()) {
            authorization = "Authorization: Bearer " + bearerToken;
        } else if (!basicAuth.empty()) {
            authorization = "Authorization: Basic " + basicAuth;
        }
        // Cleared before the address check, so that a refused request uses them up as well.
        bearerToken.clear();
        basicAuth.clear();
    }

    if (!platform::isAllowedAddress(request.url, online)) {
        fail(request, "Address refused");
    }
    Easy curl(static_cast<CURL*>(createCURL(request.url, *request.cancel)), curl_easy_cleanup);
    // The caller's flag is only known for the length of its request.
    const std::unique_ptr<std::atomic<bool>*, void (*)(std::atomic<bool>**)> forget(
        &cancelFlag, [](std::atomic<bool>** flag) { *flag = nullptr; });
    if (!curl) {
        fail(request, curl_easy_strerror(CURLE_FAILED_INIT));
    }
    HeaderList headers(nullptr, curl_slist_free_all);
    if (!authorization.empty()) {
        headers.reset(curl_slist_append(nullptr, authorization.c_str()));
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    }
    // Unlike the credentials, the referrer stays set for later requests.
    if (request.withCredentials && !referrer.empty()) {
        curl_easy_setopt(curl.get(), CURLOPT_REFERER, referrer.c_str());
    }
    if (request.method == Method::Post) {
        // The size must be set before the body: COPYPOSTFIELDS copies that many bytes, and would
        // otherwise stop at the first NUL.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl.get(), CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    } else if (request.method == Method::Head) {
        curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_FILETIME, 1L);
    }

    std::string current = request.url;
    bool sendsForm = request.method == Method::Post;
    for (int redirects = 0;; ++redirects) {
        const CURLcode code = static_cast<CURLcode>(perform(curl.get()));
        if (code != CURLE_OK) {
            // The second test covers a transfer that failed in another way just as a cancel came
            // in; that counts as cancelled too.
            if (code == CURLE_ABORTED_BY_CALLBACK || stopped()) {
                if (request.logged) {
                    logger::verbose("HTTP request: Cancelled");
                }
                // std::out_of_range is no std::runtime_error, so callers can tell a cancel from
                // the failures thrown by fail().
                throw std::out_of_range("Cancelled");
            }
            fail(request, failureText(curl.get(), bodyTooLarge ? CURLE_FILESIZE_EXCEEDED : code));
        }
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &request.status);
        char* location = nullptr;
        // libcurl gives the absolute address here, also for a relative Location header, and leaves
        // it null when there is no redirect.
        curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &location);
        if (!request.follow) {
            request.redirect = location ? location : "";
        }
        // A redirect status without an address ends the loop like any final reply, so a GET or
        // POST then fails with that status.
        if (!request.follow || !isRedirect(request.status) || !location) {
            break;
        }
        // Five redirects are followed, which makes six requests at most; a sixth redirect fails.
        if (redirects == MAX_REDIRECTS) {
            fail(request, curl_easy_strerror(CURLE_TOO_MANY_REDIRECTS));
        }
        // Copied at once, because the pointer belongs to the handle, which gets a new URL below.
        const std::string next = location;
        if (!platform::isAllowedAddress(next, online)) {
            fail(request, "Redirect refused");
        }
        // Credentials and forms go only where they were meant to go.
        const bool sameOrigin = platform::originOf(next) == platform::originOf(current);
        // 307 and 308 ask for the same method and body again; the other redirects turn the POST
        // into a GET.
        const bool resendsForm = request.status == 307 || request.status == 308;
        if (sendsForm && resendsForm && !sameOrigin) {
            // The form carries codes, verifiers and tokens for the server it was posted to.
            fail(request, "Redirect to another origin refused");
        }
        // Once dropped, the header is not set again, even if a later hop leads back to the first
        // origin. The handle lets go of the list before it is freed.
        if (headers && !sameOrigin) {
            curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, nullptr);
            headers.reset();
        }
        if (sendsForm && !resendsForm) {
            // As browsers do: the form is not sent again to the new address.
            curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
            sendsForm = false;
        }
        current = next;
        curl_easy_setopt(curl.get(), CURLOPT_URL, current.c_str());
        // Discards the body of the redirect reply, so that the caller receives only that of the
        // last one.
        downloadBuffer.clear();
    }
    if (request.method == Method::Head) {
        curl_off_t fileTime = -1;
        if (curl_easy_getinfo(curl.get(), CURLINFO_FILETIME_T, &fileTime) != CURLE_OK) {
            fileTime = -1;
        }
        request.fileTime = fileTime;
    }
    return request.status;
}

int RESTClient::perform(void* handle) {
    // A cancel before the start or between two hops ends the request without opening a connection.
    if (stopped()) {
        return CURLE_ABORTED_BY_CALLBACK;
    }
    CURL* curl = static_cast<CURL*>(handle);
    using Multi = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;
    Multi multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    // The multi interface, unlike a blocking perform, lets a wait end at once on cancel.
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            // The multi handle holds a single transfer, so the first message is its result; if
            // none says it is done, that counts as a failure.
            int left = 0;
            CURLMsg* message = curl_multi_info_read(multi.get(), &left);
            result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            break;
        }
        // Looked at only after the check for completion, so a transfer that has just finished
        // keeps its result.
        if (stopped()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early when a socket has something to do, otherwise after 50 ms, so a silent
        // server cannot delay a cancel for longer than about that.
        curl_multi_poll(multi.get(), nullptr, 0, POLL_MS, nullptr);
    }
    // The handle must leave this multi handle before run() can use it for the next hop or clean it
    // up.
    curl_multi_remove_handle(multi.get(), curl);
    return result;
}

// Does not return, and run() relies on that: the code after each call assumes that the check has
// passed. Messages read like "POST error: Redirect refused".
void RESTClient::fail(const Request& request, const std::string& text) {
    if (request.logged) {
        logger::verbose("HTTP request: Error %s", text.c_str());
    }
    throw std::runtime_error(request.operation + " error: " + text);
}

} // namespace apis
