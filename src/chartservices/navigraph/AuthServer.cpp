#include "chartservices/navigraph/AuthServer.h"

#include "platform/CrashHandler.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
constexpr const char* LENGTH_REQUIRED =
    "HTTP/1.1 411 Length Required\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\n"
    "Orvix: 411 Length Required";

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A key or value of an url-encoded form: "+" is a blank and "%" with two hexadecimal digits a
// byte. A "%" without two such digits stays as written, as browsers read forms.
std::string formDecode(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

} // namespace

class AuthServer::Client {
public:
    using Clock = std::chrono::steady_clock;

    Client(int socket, Clock::time_point now) : socket(socket), accepted(now), lastData(now) {}
    ~Client() {
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Feeds received bytes to the request parser: true while more are needed, false once the
    // request is complete or refused.
    bool handleData(const char* data, size_t size);

    const int socket;
    const Clock::time_point accepted;
    Clock::time_point lastData;

    int parseState = 0;
    std::string method;
    std::string path;
    std::string httpVersion;
    std::string headerName;
    std::string headerValue;
    std::string formKey;
    std::string formValue;
    std::map<std::string, std::string> formFields;
    size_t contentLeft = 0;
    // The digits of the first length given; every further one must repeat them.
    std::string lengthText;
    size_t headerBytes = 0;
    bool bodyEncoded = false;
    bool requestComplete = false;
    // The answer to a request refused while it was read; null while none was.
    const char* rejection = nullptr;

private:
    bool endHeaderLine();
    bool endHeader();
    bool readContentLength();
    void storeField(bool withValue);
};

AuthServer::AuthServer() : AuthServer(Limits{}) {}

AuthServer::AuthServer(const Limits& limits) : limits(limits) {}

AuthServer::~AuthServer() {
    stopAndWait();
    closeServerSocket();
}

void AuthServer::setAuthCallback(AuthCallback callback) {
    authCallback = std::move(callback);
}

int AuthServer::start() {
    stopAndWait();

    logger::verbose("Starting auth server");
    // Close-on-exec, so that the browser the program starts does not inherit the socket;
    // non-blocking, so that a connection gone before it is accepted cannot stall the listener.
    serverSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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

void AuthServer::stopAndWait() {
    keepAlive.exchange(false);
    if (serverThread && serverThread->joinable()) {
        serverThread->join();
    }
    serverThread.reset();
}

void AuthServer::closeServerSocket() {
    if (serverSocket >= 0) {
        ::close(serverSocket);
        serverSocket = -1;
    }
}

void AuthServer::loop() {
    crash::ThreadRegistration registration;
    std::vector<std::unique_ptr<Client>> clients;
    try {
        serve(clients);
        // Whoever is still connected is answered as far as it was read.
        for (const auto& client : clients) {
            finish(*client);
        }
    } catch (const std::exception& e) {
        logger::error("Auth server failed: %s", e.what());
    }
    clients.clear();
    closeServerSocket();
    logger::verbose("Shutdown auth server");
}

void AuthServer::serve(std::vector<std::unique_ptr<Client>>& clients) {
    std::vector<pollfd> entries;
    while (keepAlive) {
        entries.clear();
        for (const auto& client : clients) {
            entries.push_back({client->socket, POLLIN, 0});
        }
        // At the cap the listening socket is left out, so new connections wait in its queue.
        const bool accepting = clients.size() < limits.maxConnections;
        entries.push_back({accepting ? serverSocket : -1, POLLIN, 0});

        if (::poll(entries.data(), entries.size(), WAIT_MS) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }

        const auto now = Client::Clock::now();
        for (size_t i = 0; i < clients.size() && keepAlive; i++) {
            Client& client = *clients[i];
            bool open = entries[i].revents == 0 || receive(client);
            if (open && now - client.lastData >= limits.idleTimeout) {
                logger::verbose("Closing idle auth client");
                open = false;
            } else if (open && now - client.accepted >= limits.deadline) {
                logger::verbose("Closing slow auth client");
                open = false;
            }
            if (!open) {
                finish(client);
                clients[i].reset();
            }
        }
        clients.erase(std::remove(clients.begin(), clients.end(), nullptr), clients.end());

        const short listening = entries.back().revents;
        if (!accepting || !keepAlive || listening == 0) {
            continue;
        }
        if (!(listening & POLLIN)) {
            break;
        }
        logger::verbose("Accepting auth client");
        const int socket = ::accept4(serverSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket >= 0) {
            try {
                clients.push_back(std::make_unique<Client>(socket, Client::Clock::now()));
            } catch (...) {
                ::close(socket);
                throw;
            }
        }
    }
}

bool AuthServer::receive(Client& client) {
    char buffer[RECEIVE_SIZE];
    const ssize_t received = ::recv(client.socket, buffer, sizeof(buffer), 0);
    if (received < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return true;
    }
    if (received <= 0) {
        return false;
    }
    client.lastData = Client::Clock::now();
    return client.handleData(buffer, static_cast<size_t>(received));
}

void AuthServer::finish(Client& client) {
    const std::string reply = answer(client);
    if (!reply.empty()) {
        ::send(client.socket, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
}

std::string AuthServer::answer(Client& client) {
    if (client.rejection) {
        logger::verbose("Refused a malformed or oversized auth request");
        return client.rejection;
    }
    if (client.method != "POST") {
        return NOT_FOUND;
    }
    if (!client.requestComplete) {
        // A form cut short by the client or by a time-out must not pass as a login reply.
        return BAD_REQUEST;
    }
    if (!authCallback) {
        keepAlive.exchange(false);
        return {};
    }
    try {
        authCallback(client.formFields);
        keepAlive.exchange(false);
        return SUCCESS;
    } catch (const std::exception& e) {
        return std::string(FAILED) + e.what();
    }
}

bool AuthServer::Client::readContentLength() {
    // Several lengths, in one header as a list or in repeated headers, frame the body only when
    // they are the same: taking any one of differing values could read another body than a
    // proxy or the browser meant. Only blanks may surround the digits: a value read only in part
    // would frame the body wrongly.
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = headerValue.find(',', start);
        const std::string element =
            headerValue.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::string::size_type begin = element.find_first_not_of(" \t");
        if (begin == std::string::npos) {
            rejection = BAD_REQUEST;
            return false;
        }
        const std::string digits = element.substr(begin, element.find_last_not_of(" \t") - begin + 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos ||
            (!lengthText.empty() && digits != lengthText)) {
            rejection = BAD_REQUEST;
            return false;
        }
        lengthText = digits;
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }

    size_t length = 0;
    for (const char c : lengthText) {
        length = length * 10 + static_cast<size_t>(c - '0');
        if (length > MAX_BODY_BYTES) {
            rejection = BODY_TOO_LARGE;
            return false;
        }
    }
    contentLeft = length;
    return true;
}

bool AuthServer::Client::endHeaderLine() {
    // Header names are case-insensitive; a browser may send either case.
    const std::string name = platform::lower(headerName);
    if (name == "content-length" && !readContentLength()) {
        return false;
    }
    if (name == "transfer-encoding") {
        bodyEncoded = true;
    }
    headerName.clear();
    return true;
}

bool AuthServer::Client::endHeader() {
    if (bodyEncoded && method == "POST") {
        // Only a body framed by its length is read.
        rejection = LENGTH_REQUIRED;
        return false;
    }
    if (contentLeft == 0) {
        requestComplete = true;
        return false;
    }
    return true;
}

void AuthServer::Client::storeField(bool withValue) {
    formFields[formDecode(formKey)] = withValue ? formDecode(formValue) : std::string();
}

bool AuthServer::Client::handleData(const char* data, size_t size) {
    for (size_t i = 0; i < size; i++) {
        const char c = data[i];
        if (parseState >= 5) {
            if (parseState == 5) {
                if (c == '=') {
                    parseState = 6;
                } else if (c == '&') {
                    storeField(false);
                    formKey.clear();
                } else {
                    formKey += c;
                }
            } else if (c == '&') {
                storeField(true);
                formKey.clear();
                formValue.clear();
                parseState = 5;
            } else {
                formValue += c;
            }
            if (--contentLeft == 0) {
                storeField(parseState == 6);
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
                // No blank may stand between a field's name and its colon (RFC 9112, 5.1): a proxy
                // in front could take the field for another one than this receiver would.
                if (!headerName.empty() && (headerName.back() == ' ' || headerName.back() == '\t')) {
                    rejection = BAD_REQUEST;
                    return false;
                }
                headerValue.clear();
                parseState = 4;
            } else if (c == '\n') {
                if (!endHeader()) {
                    return false;
                }
                parseState = 5;
            } else if (c != '\r') {
                headerName += c;
            }
            break;
        default:
            if (c == '\n') {
                if (!endHeaderLine()) {
                    return false;
                }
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
