#include "chartservices/navigraph/AuthServer.h"

#include "platform/CrashHandler.h"
#include "platform/Logger.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace navigraph {

namespace {

constexpr int WAIT_MS = 100;
constexpr size_t RECEIVE_SIZE = 255;
constexpr size_t MAX_HEADER_BYTES = 8 * 1024;
constexpr size_t MAX_BODY_BYTES = 64 * 1024;

constexpr const char* SUCCESS =
    "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\n"
    "Orvix: Success, you can close this tab now!";
constexpr const char* NOT_FOUND =
    "HTTP/1.1 404 NOT FOUND\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\nOrvix: 404 Not Found";
constexpr const char* FAILED =
    "HTTP/1.1 500 Internal Error\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\nOrvix Error: ";
constexpr const char* BAD_REQUEST =
    "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\nOrvix: 400 Bad Request";
constexpr const char* BODY_TOO_LARGE =
    "HTTP/1.1 413 Payload Too Large\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\n"
    "Orvix: 413 Payload Too Large";
constexpr const char* HEADER_TOO_LARGE =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\n"
    "Orvix: 431 Request Header Fields Too Large";

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Waits at most one wait step for the socket to become readable: 1 readable, 0 not yet, -1 failed.
int waitReadable(int socket) {
    pollfd entry{socket, POLLIN, 0};
    const int ready = ::poll(&entry, 1, WAIT_MS);
    if (ready < 0) {
        return errno == EINTR ? 0 : -1;
    }
    if (ready == 0) {
        return 0;
    }
    return (entry.revents & POLLIN) ? 1 : -1;
}

// An accepted connection, shut down in both directions and closed on every way out.
class Connection {
public:
    explicit Connection(int socket) : socket(socket) {}
    ~Connection() {
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int get() const { return socket; }

private:
    int socket;
};

} // namespace

AuthServer::AuthServer(std::chrono::milliseconds idleTimeout) : idleTimeout(idleTimeout) {}

AuthServer::~AuthServer() {
    keepAlive.exchange(false);
    if (serverThread && serverThread->joinable()) {
        serverThread->join();
    }
    closeServerSocket();
}

void AuthServer::setAuthCallback(AuthCallback callback) {
    authCallback = std::move(callback);
}

int AuthServer::start() {
    if (serverThread) {
        keepAlive.exchange(false);
        if (serverThread->joinable()) {
            serverThread->join();
        }
        serverThread.reset();
    }

    logger::verbose("Starting auth server");
    // Close-on-exec, so that the browser the program starts does not inherit the socket.
    serverSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (serverSocket < 0) {
        throw std::runtime_error("Couldn't create server socket");
    }
    const int one = 1;
    ::setsockopt(serverSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(serverSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        closeServerSocket();
        throw std::runtime_error("Couldn't bind server socket");
    }
    if (::listen(serverSocket, 5) != 0) {
        closeServerSocket();
        throw std::runtime_error("Couldn't listen on server socket");
    }
    socklen_t length = sizeof(address);
    if (::getsockname(serverSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closeServerSocket();
        throw std::runtime_error("Couldn't get server socket port");
    }

    keepAlive.exchange(true);
    try {
        serverThread = std::make_unique<std::thread>(&AuthServer::loop, this);
    } catch (...) {
        keepAlive.exchange(false);
        closeServerSocket();
        throw;
    }
    return ntohs(address.sin_port);
}

void AuthServer::stop() {
    keepAlive.exchange(false);
}

void AuthServer::closeServerSocket() {
    if (serverSocket >= 0) {
        ::close(serverSocket);
        serverSocket = -1;
    }
}

void AuthServer::loop() {
    crash::ThreadRegistration registration;
    try {
        while (keepAlive) {
            const int ready = waitReadable(serverSocket);
            if (ready < 0) {
                break;
            }
            if (ready == 0) {
                continue;
            }
            logger::verbose("Accepting auth client");
            const int client = ::accept4(serverSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            Connection connection(client);
            handleClient(connection.get());
        }
    } catch (const std::exception& e) {
        logger::error("Auth server failed: %s", e.what());
    }
    closeServerSocket();
    logger::verbose("Shutdown auth server");
}

void AuthServer::resetParser() {
    method.clear();
    path.clear();
    httpVersion.clear();
    headerName.clear();
    headerValue.clear();
    formKey.clear();
    formValue.clear();
    formFields.clear();
    contentLeft = 0;
    parseState = 0;
    headerBytes = 0;
    requestComplete = false;
    rejection = nullptr;
}

void AuthServer::handleClient(int socket) {
    resetParser();

    auto lastData = std::chrono::steady_clock::now();
    char buffer[RECEIVE_SIZE];
    while (keepAlive) {
        const int ready = waitReadable(socket);
        if (ready < 0) {
            break;
        }
        if (ready == 0) {
            if (std::chrono::steady_clock::now() - lastData >= idleTimeout) {
                logger::verbose("Closing idle auth client");
                break;
            }
            continue;
        }
        const ssize_t received = ::recv(socket, buffer, sizeof(buffer), 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            break;
        }
        lastData = std::chrono::steady_clock::now();
        if (!handleData(std::string(buffer, static_cast<size_t>(received)))) {
            break;
        }
    }

    const std::string reply = answer();
    if (!reply.empty()) {
        ::send(socket, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
}

std::string AuthServer::answer() {
    if (rejection) {
        logger::verbose("Refused a malformed or oversized auth request");
        return rejection;
    }
    if (method != "POST") {
        return NOT_FOUND;
    }
    if (!requestComplete) {
        // A form cut short by the client or by the idle timeout must not pass as a login reply.
        return BAD_REQUEST;
    }
    if (!authCallback) {
        keepAlive.exchange(false);
        return {};
    }
    try {
        authCallback(formFields);
        keepAlive.exchange(false);
        return SUCCESS;
    } catch (const std::exception& e) {
        return std::string(FAILED) + e.what();
    }
}

bool AuthServer::readContentLength() {
    // Only blanks may surround the digits: a value read only in part would frame the body wrongly.
    const std::string::size_type begin = headerValue.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        rejection = BAD_REQUEST;
        return false;
    }
    const std::string::size_type end = headerValue.find_last_not_of(" \t");
    size_t length = 0;
    for (std::string::size_type i = begin; i <= end; i++) {
        const char c = headerValue[i];
        if (c < '0' || c > '9') {
            rejection = BAD_REQUEST;
            return false;
        }
        length = length * 10 + static_cast<size_t>(c - '0');
        if (length > MAX_BODY_BYTES) {
            rejection = BODY_TOO_LARGE;
            return false;
        }
    }
    contentLeft = length;
    return true;
}

bool AuthServer::handleData(const std::string& chunk) {
    for (const char c : chunk) {
        if (parseState >= 5) {
            if (parseState == 5) {
                if (c == '=') {
                    parseState = 6;
                } else if (c == '&') {
                    formFields[formKey].clear();
                    formKey.clear();
                } else {
                    formKey += c;
                }
            } else if (c == '&') {
                formFields[formKey] = formValue;
                formKey.clear();
                formValue.clear();
                parseState = 5;
            } else {
                formValue += c;
            }
            if (--contentLeft == 0) {
                formFields[formKey] = parseState == 6 ? formValue : std::string();
                requestComplete = true;
                return false;
            }
            continue;
        }

        if (++headerBytes > MAX_HEADER_BYTES) {
            rejection = HEADER_TOO_LARGE;
            return false;
        }
        switch (parseState) {
        case 0:
            if (isWhite(c)) {
                parseState = 1;
            } else {
                method += c;
            }
            break;
        case 1:
            if (isWhite(c)) {
                parseState = 2;
            } else {
                path += c;
            }
            break;
        case 2:
            if (c == '\n') {
                headerName.clear();
                parseState = 3;
            } else if (c != '\r') {
                httpVersion += c;
            }
            break;
        case 3:
            if (c == ':') {
                headerValue.clear();
                parseState = 4;
            } else if (c == '\n') {
                if (contentLeft == 0) {
                    requestComplete = true;
                    return false;
                }
                parseState = 5;
            } else if (c != '\r') {
                headerName += c;
            }
            break;
        default:
            if (c == '\n') {
                if (headerName == "Content-Length" && !readContentLength()) {
                    return false;
                }
                headerName.clear();
                parseState = 3;
            } else if (c != '\r') {
                headerValue += c;
            }
            break;
        }
    }
    return true;
}

} // namespace navigraph
