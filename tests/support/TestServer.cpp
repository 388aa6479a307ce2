/*
 * Runs a small HTTP/1.1 server inside the test process, plain or over TLS with certificates that
 * the openssl command makes on first use. One acceptor thread polls the listening socket and a
 * wake pipe and gives each connection its own thread, which parses a request, logs it, sends the
 * scripted answer and repeats while the connection is kept alive. One mutex guards the handlers,
 * the log, the connection list and the stopping and silent flags, and one condition variable lets
 * stop() cut waits short. The destructor closes the listening socket and the pipe after stop() has
 * joined the threads.
 */
#include "support/TestServer.h"

#include "support/Process.h"

#include <nlohmann/json.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace test {

namespace {

// Compared before each further read, so a head may pass it by up to one 16384-byte chunk before
// the connection is dropped.
constexpr std::size_t MAX_HEAD = 64 * 1024;
// A Content-Length of exactly this many bytes is still accepted; one more gets a 400.
constexpr std::size_t MAX_BODY = 64 * 1024 * 1024;

// The size check comes first because std::equal reads as many characters of b as a has. The lambda
// takes unsigned char because std::tolower is undefined for negative values.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string trim(const std::string& text) {
    // " one \t" gives begin 1 and a last kept index of 3, so 3 characters from 1: "one". Text of
    // blanks alone has no begin, and substr would throw on npos, hence the early return.
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        return "";
    }
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

const char* reason(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// P-256 keys: generated in milliseconds, so every test process can afford its own.
void makeAuthority(const std::string& dir, const std::string& name, const std::string& subject) {
    // With -nodes the key is written unencrypted, so signing with it later never asks for a
    // passphrase. File names are appended straight to dir, which therefore has to end in a slash.
    openssl(dir, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-keyout", dir + name + ".key", "-out", dir + name + ".pem", "-days", "3", "-subj", subject,
                  "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

// Works in two steps: a key with a signing request, then a certificate signed with the authority's
// key. The authority's files and server.ext must already be in dir. The host names come from
// server.ext, as the request itself carries just the subject.
void makeServerCertificate(const std::string& dir, const std::string& authority, const std::string& name,
                           const std::string& serial) {
    openssl(dir, {"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                  dir + name + ".key", "-out", dir + name + ".csr", "-subj", "/CN=localhost"});
    openssl(dir, {"x509", "-req", "-in", dir + name + ".csr", "-CA", dir + authority + ".pem", "-CAkey",
                  dir + authority + ".key", "-set_serial", serial, "-days", "3", "-extfile", dir + "server.ext",
                  "-out", dir + name + ".pem"});
}

TestCertificates generateCertificates(const TempDir& dir) {
    // curl honours a wildcard only below two labels, so the tile hosts are named one by one too.
    dir.write("server.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:*.localhost,"
                            "DNS:a.localhost,DNS:b.localhost,DNS:c.localhost\n"
                            "basicConstraints=CA:FALSE\n"
                            "keyUsage=critical,digitalSignature\n"
                            "extendedKeyUsage=serverAuth\n");
    const std::string& d = dir.path();
    makeAuthority(d, "ca", "/CN=Orvix Test Authority");
    makeAuthority(d, "otherca", "/CN=Unrelated Test Authority");
    makeServerCertificate(d, "ca", "server", "1001");
    makeServerCertificate(d, "otherca", "otherserver", "2002");
    return {d + "ca.pem", d + "server.pem", d + "server.key", d + "otherca.pem", d + "otherserver.pem",
            d + "otherserver.key"};
}

// Takes the oldest error off this thread's OpenSSL queue, so a second call describes the next one.
std::string tlsError() {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return text;
}

} // namespace

// A header sent with an empty value also gives ""; hasHeader() tells that apart from a missing
// one.
std::string HttpRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) {
            return value;
        }
    }
    return "";
}

bool HttpRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

HttpReply HttpReply::ok(std::string body, HttpHeaders headers) {
    HttpReply reply;
    reply.body = std::move(body);
    reply.headers = std::move(headers);
    return reply;
}

HttpReply HttpReply::withStatus(int status, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// The location is sent exactly as given, so a relative one such as "/new" is left for the client
// to resolve. The body stays empty and is announced as Content-Length: 0.
HttpReply HttpReply::redirect(const std::string& location, int status) {
    HttpReply reply;
    reply.status = status;
    reply.headers = {{"Location", location}};
    return reply;
}

HttpReply HttpReply::hang() {
    HttpReply reply;
    reply.kind = Kind::Hang;
    return reply;
}

HttpReply HttpReply::trickle(std::string body, std::size_t bytesPerSecond) {
    HttpReply reply;
    reply.body = std::move(body);
    reply.kind = Kind::Trickle;
    // answer() steps through the body by this amount, so a zero would leave its loop at the first
    // byte for ever.
    reply.bytesPerSecond = std::max<std::size_t>(1, bytesPerSecond);
    return reply;
}

const TestCertificates& testCertificates() {
    // Declared before the certificates so that it is destroyed after them and the files exist as
    // long as the paths do. Both statics are initialised once even when several threads call
    // first; if generating throws, the next call tries again.
    static const TempDir dir;
    static const TestCertificates certificates = generateCertificates(dir);
    return certificates;
}

// Held through a unique_ptr because the connection's thread keeps a reference that must survive
// changes to the list. After the thread closes the socket, fd goes back to -1 and done becomes
// true, both under the server's mutex.
struct TestServer::Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
};

// Bytes in and out of one connection, plain or through TLS.
class TestServer::Stream {
public:
    // Owns neither argument: serve() frees the SSL object and the connection thread closes the
    // descriptor. A null ssl means plain HTTP.
    Stream(int fd, SSL* ssl) : fd(fd), ssl(ssl) {}

    // Up to size bytes; 0 at the end of the stream or on an error.
    std::size_t read(char* data, std::size_t size) {
        if (ssl) {
            // SSL_read takes an int, so the request is capped at 1 MiB to keep the cast in range.
            const int n = SSL_read(ssl, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
            return n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        ssize_t n;
        do {
            n = recv(fd, data, size, 0);
        } while (n < 0 && errno == EINTR);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    bool write(const std::string& data) {
        std::size_t sent = 0;
        // Both calls may accept just part of the data, so the loop goes on from what was sent. It
        // also keeps SSL_write from being called with a length of zero; empty data simply
        // succeeds.
        while (sent < data.size()) {
            if (ssl) {
                const int n = SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent));
                if (n <= 0) {
                    return false;
                }
                sent += static_cast<std::size_t>(n);
            } else {
                const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    return false;
                }
                sent += static_cast<std::size_t>(n);
            }
        }
        return true;
    }

    // Reads until the buffer holds at least size bytes past offset.
    bool fill(std::size_t size) {
        char chunk[16384];
        // Returns at once when the body already came in with the head. It may also read past size;
        // the surplus stays in the buffer as the start of the next request.
        while (buffer.size() < size) {
            const std::size_t n = read(chunk, sizeof chunk);
            if (n == 0) {
                return false;
            }
            buffer.append(chunk, n);
        }
        return true;
    }

    // The request head up to and without its blank line; false at the end or when too long.
    bool readHead(std::string& head) {
        char chunk[16384];
        for (;;) {
            // Searched before reading, because the buffer may already hold a whole further request
            // and a read would then block. Searching all of it also finds a blank line split
            // across two reads.
            const auto end = buffer.find("\r\n\r\n");
            if (end != std::string::npos) {
                head = buffer.substr(0, end);
                // The 4 drops "\r\n\r\n"; whatever follows is body and stays for fill() and
                // take().
                buffer.erase(0, end + 4);
                return true;
            }
            if (buffer.size() > MAX_HEAD) {
                return false;
            }
            const std::size_t n = read(chunk, sizeof chunk);
            if (n == 0) {
                return false;
            }
            buffer.append(chunk, n);
        }
    }

    // Call fill() with the same size first; with a shorter buffer this returns just what is there.
    std::string take(std::size_t size) {
        std::string taken = buffer.substr(0, size);
        buffer.erase(0, size);
        return taken;
    }

private:
    int fd;
    SSL* ssl;
    // Bytes received but not yet used. It lives as long as the connection, so nothing read ahead
    // is lost between requests.
    std::string buffer;
};

TestServer::TestServer(Scheme scheme, Authority authority) : scheme(scheme) {
    // A client that hangs up mid-answer must not end the test process.
    static const bool ignorePipe = [] {
        // The setting holds for the whole process, and the static makes it happen once. Plain
        // sends also pass MSG_NOSIGNAL, but OpenSSL writes to the socket by itself and needs this.
        signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignorePipe;

    if (scheme == Scheme::Https) {
        const TestCertificates& certificates = testCertificates();
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        if (!context) {
            throw std::runtime_error("Couldn't create a TLS context: " + tlsError());
        }
        tls = context;
        const bool other = authority == Authority::Other;
        const std::string& cert = other ? certificates.otherCertFile : certificates.certFile;
        const std::string& key = other ? certificates.otherKeyFile : certificates.keyFile;
        if (SSL_CTX_use_certificate_chain_file(context, cert.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) != 1) {
            // The destructor doesn't run when a constructor throws, so each failure path here
            // releases what it has acquired.
            SSL_CTX_free(context);
            throw std::runtime_error("Couldn't load the test certificate: " + tlsError());
        }
    }

    listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so servers can run side by side. getsockname then
    // overwrites address with the real port.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenFd < 0 || bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd, 64) != 0 || getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(wakeFds, O_CLOEXEC) != 0) {
        // Read before close(), which may change errno.
        const std::string error = std::strerror(errno);
        if (listenFd >= 0) {
            close(listenFd);
        }
        SSL_CTX_free(static_cast<SSL_CTX*>(tls));
        throw std::runtime_error("Couldn't start the test server: " + error);
    }
    listenPort = ntohs(address.sin_port);
    // Started last: acceptLoop() uses the sockets and the pipe set up above, and a throw before
    // this point leaves no thread to join.
    acceptor = std::thread([this] { acceptLoop(); });
}

TestServer::~TestServer() {
    // Joins every thread first, so none is still using the descriptors and the TLS context
    // released below. SSL_CTX_free accepts the null that a plain HTTP server holds.
    stop();
    close(listenFd);
    close(wakeFds[0]);
    close(wakeFds[1]);
    SSL_CTX_free(static_cast<SSL_CTX*>(tls));
}

void TestServer::on(const std::string& method, const std::string& path, HttpReply reply) {
    // The stored reply is copied for each request, so one script can answer any number of them.
    on(method, path, [reply = std::move(reply)](const HttpRequest&) { return reply; });
}

void TestServer::on(const std::string& method, const std::string& path, HttpHandler handler) {
    std::lock_guard<std::mutex> lock(mutex);
    handlers[{method, path}] = std::move(handler);
}

// Checked once per connection, before its first byte. Turning silence on leaves connections
// already being served alone; turning it off wakes the held ones in serve().
void TestServer::setSilent(bool value) {
    std::lock_guard<std::mutex> lock(mutex);
    silent = value;
    changed.notify_all();
}

std::string TestServer::url(const std::string& path, const std::string& host) const {
    return std::string(scheme == Scheme::Https ? "https://" : "http://") + hostAndPort(host) + path;
}

std::string TestServer::hostAndPort(const std::string& host) const {
    return host + ":" + std::to_string(listenPort);
}

std::vector<HttpRequest> TestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex);
    // A copy, so a test can walk through it while connection threads go on adding to the log.
    return log;
}

std::size_t TestServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return log.size();
}

// Must not be called from a handler, since handlers run on a connection thread and this joins all
// of those.
void TestServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) {
            return;
        }
        stopping = true;
        // Wakes threads held by silence, a delay, a hang or a trickle; those blocked on a socket
        // need the shutdown below instead.
        changed.notify_all();
        for (const auto& connection : open) {
            if (connection->fd >= 0) {
                // Wakes a thread blocked in a read or a write on it.
                shutdown(connection->fd, SHUT_RDWR);
            }
        }
    }
    // Nothing reads this byte back, so the pipe stays readable and the acceptor sees it even if it
    // was busy when it was written.
    const char wake = 1;
    (void)!write(wakeFds[1], &wake, 1);
    acceptor.join();
    // The acceptor has ended, so nothing is added to the list any more.
    for (const auto& connection : open) {
        // Done without the mutex, because each connection thread locks it to close its socket and
        // could otherwise never finish.
        connection->thread.join();
    }
    std::lock_guard<std::mutex> lock(mutex);
    open.clear();
}

void TestServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Looked at before the listening socket, so a client still queued when stop() is called
        // isn't accepted.
        if (fds[1].revents) {
            return;
        }
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Without it a small answer waits for the client's delayed acknowledgement (some 40 ms).
        const int noDelay = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        std::lock_guard<std::mutex> lock(mutex);
        // stop() may have run between the poll and this lock. It has then already gone through the
        // list, so a connection added now would miss its shutdown.
        if (stopping) {
            close(fd);
            return;
        }
        for (auto it = open.begin(); it != open.end();) {
            // done is set under the mutex held here, so the thread has already let go of it and
            // the join is brief. Clearing ended connections here keeps the list from growing with
            // every client.
            if ((*it)->done) {
                (*it)->thread.join();
                it = open.erase(it);
            } else {
                ++it;
            }
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        Connection& ref = *connection;
        open.push_back(std::move(connection));
        // Counted before any handshake, so clients that then reject the certificate are included.
        ++connections;
        ref.thread = std::thread([this, &ref] {
            serve(ref);
            // Closing and resetting fd under one lock keeps stop() from shutting down a descriptor
            // number that the system has already given to something else.
            std::lock_guard<std::mutex> lock(mutex);
            close(ref.fd);
            ref.fd = -1;
            ref.done = true;
        });
    }
}

// Returning from here ends the connection; the calling thread then closes the socket. It returns
// on a stop, a failed handshake, the end of the stream, a request it refuses, or an answer that
// ends the connection.
void TestServer::serve(Connection& connection) {
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return stopping || !silent; });
        if (stopping) {
            return;
        }
    }

    // Declared before the stream that uses it, and frees the session on every return below.
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, SSL_free);
    if (tls) {
        ssl.reset(SSL_new(static_cast<SSL_CTX*>(tls)));
        if (!ssl || SSL_set_fd(ssl.get(), connection.fd) != 1 || SSL_accept(ssl.get()) != 1) {
            // A client that refuses our certificate ends here.
            return;
        }
    }
    Stream stream(connection.fd, ssl.get());

    for (;;) {
        std::string head;
        if (!stream.readHead(head)) {
            return;
        }
        HttpRequest request;
        std::string version;
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const auto firstSpace = requestLine.find(' ');
        const auto lastSpace = requestLine.rfind(' ');
        // Two separate spaces are needed. "GET /a HTTP/1.1" has them at 3 and 6, so the target is
        // the 2 characters from 4; "GET /a" has one space, found by both searches, and gets a 400.
        if (firstSpace == std::string::npos || lastSpace == firstSpace) {
            stream.write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        request.method = requestLine.substr(0, firstSpace);
        const std::string target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
        version = requestLine.substr(lastSpace + 1);
        const auto question = target.find('?');
        request.path = target.substr(0, question);
        request.query = question == std::string::npos ? "" : target.substr(question + 1);

        // lineEnd is npos when the head is a request line alone, and becomes npos again at the
        // last header. Splitting at the first colon keeps later ones in the value: "Host:
        // localhost:80" gives "localhost:80".
        while (lineEnd != std::string::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                request.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
            }
        }

        // Chunked bodies aren't decoded. Going on would take the body's bytes for the next
        // request, so the connection is closed.
        if (!request.header("Transfer-Encoding").empty()) {
            stream.write("HTTP/1.1 411 Length Required\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        const std::string lengthText = request.header("Content-Length");
        if (!lengthText.empty()) {
            std::size_t length = 0;
            try {
                length = std::stoul(lengthText);
            } catch (const std::exception&) {
                // Text that is no number, such as "abc", or is too large for the type makes stoul
                // throw; it is turned into a length over the limit to share the 400 below.
                length = MAX_BODY + 1;
            }
            if (length > MAX_BODY) {
                stream.write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                return;
            }
            // A client that sent this header holds its body back until it gets the interim reply,
            // so that has to go out before fill() waits for the body.
            if (sameName(request.header("Expect"), "100-continue") && !stream.write("HTTP/1.1 100 Continue\r\n\r\n")) {
                return;
            }
            if (!stream.fill(length)) {
                return;
            }
            request.body = stream.take(length);
        }

        const bool keepAlive = version == "HTTP/1.1" && !sameName(request.header("Connection"), "close");
        {
            // The lock ends with this block because answer() takes the same mutex, which can't be
            // locked twice by one thread. Logging first lets a test see a request whose answer
            // hangs.
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back(request);
        }
        if (!answer(stream, request, keepAlive)) {
            if (ssl) {
                // Sends the TLS closing notice, so a client reading a body without a length can
                // tell a proper end from a cut connection.
                SSL_shutdown(ssl.get());
            }
            return;
        }
    }
}

bool TestServer::answer(Stream& stream, const HttpRequest& request, bool keepAlive) {
    HttpReply reply;
    // The handler is a copy and runs without the mutex, so it may itself script further answers or
    // read the log.
    if (const HttpHandler handler = handlerFor(request.method, request.path)) {
        try {
            reply = handler(request);
        } catch (const std::exception& e) {
            reply = HttpReply::withStatus(500, e.what());
        }
    } else {
        reply = HttpReply::withStatus(404, "Not found");
    }

    if (reply.delay.count() > 0 && !pause(reply.delay)) {
        return false;
    }
    if (reply.kind == HttpReply::Kind::Hang) {
        // The result doesn't matter: whether stop() or the time limit ends the wait, the
        // connection closes without an answer.
        pause(std::chrono::hours(24));
        return false;
    }

    // HTTP gives these statuses no body, so a scripted one is dropped and no length is added for
    // it.
    const bool bodiless = reply.status < 200 || reply.status == 204 || reply.status == 304;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
        hasLength = hasLength || sameName(name, "Content-Length");
    }
    if (!hasLength && !bodiless && reply.withLength) {
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    // The close is then the only mark of the body's end, so it overrides the client's wish to keep
    // the connection.
    if (!reply.withLength) {
        keepAlive = false;
    }
    if (!keepAlive) {
        head += "Connection: close\r\n";
    }
    head += "\r\n";

    const bool withBody = request.method != "HEAD" && !bodiless;
    if (reply.kind == HttpReply::Kind::Trickle) {
        if (!stream.write(head)) {
            return false;
        }
        // The first piece goes out at once and each later one after a second: 5 bytes at 2 a
        // second go as 2, 2 and 1 at about 0, 1 and 2 seconds. A stop during a pause leaves the
        // body incomplete.
        for (std::size_t i = 0; withBody && i < reply.body.size(); i += reply.bytesPerSecond) {
            if ((i > 0 && !pause(std::chrono::seconds(1))) || !stream.write(reply.body.substr(i, reply.bytesPerSecond))) {
                return false;
            }
        }
        return keepAlive;
    }
    // For HEAD the length header above still gives the size of the body left out here.
    return stream.write(withBody ? head + reply.body : head) && keepAlive;
}

HttpHandler TestServer::handlerFor(const std::string& method, const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = handlers.find({method, path});
    if (found == handlers.end()) {
        found = handlers.find({"*", path});
    }
    // An empty handler tests as false, which answer() turns into a 404.
    return found == handlers.end() ? HttpHandler() : found->second;
}

bool TestServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(mutex);
    // wait_for returns the predicate's value, so this is false as soon as stopping is set, even
    // before the wait. A wake-up from setSilent() leaves the predicate false and the wait carries
    // on for the time left.
    return !changed.wait_for(lock, duration, [this] { return stopping; });
}

platform::OnlineConfig onlineConfig(bool allowLoopbackHttp) {
    platform::OnlineConfig online;
    // Makes the certificates if nothing has needed them yet, so the first call may take longer.
    online.caFile = testCertificates().caFile;
    online.allowLoopbackHttp = allowLoopbackHttp;
    return online;
}

std::string writeConfigJson(const TempDir& dir, const platform::OnlineConfig& online) {
    // A braced list whose elements are all pairs starting with a string becomes a JSON object,
    // otherwise an array; each entry must keep the name and value form.
    const nlohmann::json config = {
        {"Online", {{"caFile", online.caFile}, {"allowLoopbackHttp", online.allowLoopbackHttp}}},
        {"Maps", {{"topoHost", online.topoHost}, {"enrouteUrl", online.enrouteUrl}}},
        {"ChartFox", {{"url", online.chartFoxUrl}, {"token", online.chartFoxToken}}},
        {"Navigraph",
         {{"chartsUrl", online.navigraphChartsUrl},
          {"identityUrl", online.navigraphIdentityUrl},
          {"clientId", online.navigraphClientId},
          {"clientSecret", online.navigraphClientSecret},
          {"keyModulus", online.navigraphKeyModulus}}},
    };
    return dir.write("config.json", config.dump(4));
}

} // namespace test
