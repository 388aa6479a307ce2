// A local HTTP or HTTPS server for online tests: scripted answers per method and path, every
// request logged, on 127.0.0.1 with a port chosen by the system.
//
//     test::TestServer server;                                   // HTTPS, test authority
//     server.on("GET", "/a.png", test::HttpReply::ok(png, {{"Content-Type", "image/png"}}));
//     server.on("POST", "/token", [](const test::HttpRequest& r) { return ...; });
//     platform::OnlineConfig online = test::onlineConfig();      // trusts the test authority
//     client.get(server.url("/a.png"), ...);
//     EXPECT_EQ(server.requests().at(0).header("User-Agent"), "...");
//
// Unscripted paths answer 404 "Not found". Connections are kept alive as HTTP/1.1 asks.
// Handlers run on the server's connection threads. stop() (also run by the destructor) ends
// every connection, hanging, delayed and trickling answers included, and returns promptly.
#pragma once

#include "platform/OnlineConfig.h"
#include "support/Files.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One request as the server read it.
struct HttpRequest {
    std::string method;
    std::string path;  // without the query
    std::string query; // after "?", still encoded; "" when there is none
    HttpHeaders headers; // as sent, in order
    std::string body;

    // The first header of this name (any case), "" when there is none.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

// What the server answers.
struct HttpReply {
    enum class Kind {
        Normal,  // status, headers and body at once
        Hang,    // read the request, never answer (until stop)
        Trickle, // status and headers, then the body a few bytes a second
    };

    int status = 200;
    std::string body;
    // Sent after the status line. Content-Length is added unless given here.
    HttpHeaders headers;
    // False: no Content-Length; the body ends when the server closes the connection.
    bool withLength = true;
    // Waited before anything is sent; cut short by stop.
    std::chrono::milliseconds delay{0};
    Kind kind = Kind::Normal;
    // Of a trickling body, sent at once and then after every second.
    std::size_t bytesPerSecond = 1;

    static HttpReply ok(std::string body, HttpHeaders headers = {});
    static HttpReply withStatus(int status, std::string body = "");
    // A redirect to the address, 302 unless told otherwise.
    static HttpReply redirect(const std::string& location, int status = 302);
    static HttpReply hang();
    static HttpReply trickle(std::string body, std::size_t bytesPerSecond = 1);
};

using HttpHandler = std::function<HttpReply(const HttpRequest&)>;

// The test certificate authorities, generated with the openssl command once per test process
// into a temporary folder that goes away with the process. Each server certificate names
// 127.0.0.1, localhost, *.localhost, a.localhost, b.localhost and c.localhost.
struct TestCertificates {
    std::string caFile;    // PEM of the authority tests trust
    std::string certFile;  // server certificate signed by it
    std::string keyFile;
    std::string otherCaFile;   // an unrelated authority
    std::string otherCertFile; // server certificate signed by the unrelated authority
    std::string otherKeyFile;
};
const TestCertificates& testCertificates();

class TestServer {
public:
    enum class Scheme { Http, Https };
    enum class Authority {
        Test,  // certificate signed by the authority of testCertificates().caFile
        Other, // certificate signed by the unrelated authority
    };

    explicit TestServer(Scheme scheme = Scheme::Https, Authority authority = Authority::Test);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Scripts the answer for a method ("GET", "POST", ..., or "*" for any) and a path without
    // query. A later call for the same pair replaces the earlier one; an exact method wins
    // over "*".
    void on(const std::string& method, const std::string& path, HttpReply reply);
    void on(const std::string& method, const std::string& path, HttpHandler handler);

    // Accepts connections and holds them without reading a byte (no TLS handshake either),
    // until switched off or stopped.
    void setSilent(bool silent);

    int port() const { return listenPort; }
    // "https://127.0.0.1:PORT" + path (or "http://"); host may be "localhost", "a.localhost"...
    std::string url(const std::string& path = "/", const std::string& host = "127.0.0.1") const;
    // "host:PORT", for settings that take a host and port.
    std::string hostAndPort(const std::string& host = "localhost") const;

    // Every request read so far, in arrival order (logged before its answer starts).
    std::vector<HttpRequest> requests() const;
    std::size_t requestCount() const;
    // Connections accepted so far.
    int connectionCount() const { return connections.load(); }

    // Ends every connection and joins every thread. Safe to call more than once.
    void stop();

private:
    struct Connection;
    class Stream;

    void acceptLoop();
    void serve(Connection& connection);
    // False when the connection is to end.
    bool answer(Stream& stream, const HttpRequest& request, bool keepAlive);
    HttpHandler handlerFor(const std::string& method, const std::string& path) const;
    // Waits up to the duration; false when stop cut it short.
    bool pause(std::chrono::milliseconds duration);

    Scheme scheme;
    void* tls = nullptr; // SSL_CTX
    int listenFd = -1;
    int wakeFds[2] = {-1, -1};
    int listenPort = 0;
    std::thread acceptor;

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool silent = false;
    std::map<std::pair<std::string, std::string>, HttpHandler> handlers;
    std::vector<HttpRequest> log;
    std::list<std::unique_ptr<Connection>> open;
    std::atomic<int> connections{0};
};

// Online settings that trust the test authority; allowLoopbackHttp as asked.
platform::OnlineConfig onlineConfig(bool allowLoopbackHttp = false);

// Writes dir/config.json holding these online settings (under their usual keys) and returns
// its path.
std::string writeConfigJson(const TempDir& dir, const platform::OnlineConfig& online);

} // namespace test
