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
#include <vector>

namespace navigraph {

class AuthServer {
public:
    using AuthCallback = std::function<void(const std::map<std::string, std::string>&)>;

    // Connections are served side by side on the listener thread; these bounds keep slow or
    // silent local clients from piling up or holding a connection for long.
    struct Limits {
        // A connection that sends nothing for this long is answered as far as it was read and closed.
        std::chrono::milliseconds idleTimeout{std::chrono::seconds(10)};
        // The same for a connection whose request is not complete this long after it was accepted,
        // however steadily it trickles.
        std::chrono::milliseconds deadline{std::chrono::seconds(20)};
        // Further connections wait in the listen queue until one of these ends.
        size_t maxConnections = 16;
    };

    AuthServer();
    explicit AuthServer(const Limits& limits);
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
    // Stops the listener and waits until its thread has ended: the callback no longer runs once
    // this returns. Not from the callback.
    void stopAndWait();

private:
    // One accepted connection with the parser of its request.
    class Client;

    void loop();
    void serve(std::vector<std::unique_ptr<Client>>& clients);
    // Reads what the connection has ready; false once its request is complete, refused or cut off.
    bool receive(Client& client);
    void finish(Client& client);
    std::string answer(Client& client);
    void closeServerSocket();

    AuthCallback authCallback;
    int serverSocket = -1;
    std::atomic<bool> keepAlive{false};
    std::unique_ptr<std::thread> serverThread;
    Limits limits;
};

} // namespace navigraph
