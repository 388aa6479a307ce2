// The HTTP client of the online chart services: one blocking transfer per call, the whole reply
// body returned. The only code of the chart services that touches the HTTP library.
#pragma once

#include "platform/OnlineConfig.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace apis {

// A GET or POST answered with any status but 200.
class HTTPException : public std::exception {
public:
    explicit HTTPException(int status, std::string body = "");
    ~HTTPException() override = default;
    const char* what() const noexcept override;
    int getStatusCode() const { return status; }
    // The start of a POST's reply body, where OAuth servers name their error; never logged.
    const std::string& getBody() const { return body; }

private:
    std::string message;
    int status;
    std::string body;
};

// Every request takes the caller's cancel flag, clears it as it starts and ends with
// std::out_of_range "Cancelled" once it reads true. abort() is the owner's stop: it is never
// cleared, ends the request under way within a fraction of a second and refuses all later ones.
// cancelRequests() does the same for one job of several requests, until resumeRequests().
// Addresses must be https, or http to a loopback host where the configuration allows it; the
// same holds for every redirect, of which at most five are followed. Credentials never follow a
// redirect to another origin, and a form POST answered 307 or 308 from another origin fails
// rather than take its body there.
class RESTClient {
public:
    // Bounds that keep a stalled or hostile server from holding a thread or memory forever.
    struct Limits {
        std::chrono::seconds connectTimeout{15};
        // A transfer slower than lowSpeedBytes a second for lowSpeedTime has stalled and ends
        // with "<operation> error: Transfer stalled". There is no limit on the whole transfer.
        long lowSpeedBytes = 100;
        std::chrono::seconds lowSpeedTime{30};
        std::size_t maxBodySize = 64 * 1024 * 1024;
    };

    explicit RESTClient(const platform::OnlineConfig& online);
    RESTClient(const platform::OnlineConfig& online, const Limits& limits);
    RESTClient(const RESTClient&) = delete;
    RESTClient& operator=(const RESTClient&) = delete;

    std::string get(const std::string& url, std::atomic<bool>& cancel);
    std::vector<uint8_t> getBinary(const std::string& url, std::atomic<bool>& cancel);
    // A form POST: the values are percent-encoded, the keys sent as they are.
    std::string post(const std::string& url, std::map<std::string, std::string> fields, std::atomic<bool>& cancel);
    // The address a reply redirects to without following it, "" when it does not.
    std::string getRedirect(const std::string& url, std::atomic<bool>& cancel);
    // Last-Modified as seconds since 1970 UTC, -1 when the reply has none.
    int32_t head(const std::string& url, std::atomic<bool>& cancel);

    // Sent as the Referer of every GET and POST.
    void setReferrer(const std::string& referrer);
    // One-shot credentials for the next GET or POST; each clears the other.
    void setBearer(const std::string& token);
    void setBasicAuth(const std::string& credentials);

    // Safe from any thread.
    void abort();
    // Unlike the cancel flag, no request clears this, so a cancel that comes between two requests
    // of a job is not lost. Safe from any thread.
    void cancelRequests();
    void resumeRequests();

private:
    enum class Method { Get, Post, Head };
    struct Request;

    // Set-up common to every transfer; returns the library's easy handle.
    void* createCURL(const std::string& url, std::atomic<bool>& cancel);
    static std::string toPOSTString(const std::map<std::string, std::string>& fields);
    static size_t onData(char* data, size_t size, size_t count, void* client);
    static int onProgress(void* client, int64_t, int64_t, int64_t, int64_t);

    // Runs the request, following allowed redirects; throws "<operation> error: ..." or
    // "Cancelled". Returns the final status. Clears the one-shot credentials.
    long run(Request& request);
    // One transfer on the handle, cut short by the cancel flag, a cancel of the requests or abort.
    int perform(void* curl);
    bool stopped() const;
    [[noreturn]] void fail(const Request& request, const std::string& text);

    std::vector<uint8_t> downloadBuffer;
    std::string referrer;
    std::string bearerToken;
    std::string basicAuth;

    platform::OnlineConfig online;
    Limits limits;
    std::atomic<bool> aborted{false};
    std::atomic<bool> requestsCancelled{false};
    std::atomic<bool>* cancelFlag = nullptr;
    bool bodyTooLarge = false;
};

} // namespace apis
