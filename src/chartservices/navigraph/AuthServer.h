// The loopback HTTP receiver that takes the identity provider's login reply from the user's
// browser: one form POST, handed to a callback, answered with a short plain-text page.
// It listens on 127.0.0.1 only and refuses requests over 8 KiB of header or 64 KiB of body.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace navigraph {

class AuthServer {
public:
    using AuthCallback = std::function<void(const std::map<std::string, std::string>&)>;

    // A connection that sends nothing for the idle timeout is closed, so that one silent client
    // cannot hold the receiver for the whole login.
    explicit AuthServer(std::chrono::milliseconds idleTimeout = std::chrono::seconds(10));
    virtual ~AuthServer();
    AuthServer(const AuthServer&) = delete;
    AuthServer& operator=(const AuthServer&) = delete;

    // Runs on the listener thread. Returning normally completes the login and ends the receiver;
    // an exception's message is sent back to the browser and the receiver keeps listening.
    void setAuthCallback(AuthCallback callback);

    // Listens on 127.0.0.1 at a port the system chooses and returns that port. An earlier
    // listener is stopped and joined first. Throws std::runtime_error when the socket fails.
    int start();

    // Asks the listener thread to end (within about 100 ms) without waiting for it.
    void stop();

private:
    void loop();
    void handleClient(int socket);
    bool handleData(const std::string& chunk);

    void resetParser();
    bool readContentLength();
    std::string answer();
    void closeServerSocket();

    AuthCallback authCallback;
    int serverSocket = -1;
    std::atomic<bool> keepAlive{false};
    std::unique_ptr<std::thread> serverThread;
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

    std::chrono::milliseconds idleTimeout;
    size_t headerBytes = 0;
    bool requestComplete = false;
    // The answer to a request refused while it was read; null while none was.
    const char* rejection = nullptr;
};

} // namespace navigraph
