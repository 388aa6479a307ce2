/*
 * Drives the login receiver over real loopback sockets and compares its replies byte for byte or
 * by status line. A test starts a server, writes a request through RawClient and reads until the
 * connection closes, while Forms collects what the callback was given on the listener thread. A
 * form the callback accepts ends the listener, whereas refused requests and throwing callbacks
 * leave it running, so many tests finish with a good POST to prove it still serves. Time limits
 * are shortened through Limits where a test has to wait for them.
 */
#include "chartservices/navigraph/AuthServer.h"

#include "support/LogCapture.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Form = std::map<std::string, std::string>;

// This and NOT_FOUND are whole replies, compared for equality, so a changed header or an extra
// byte fails the tests.
const std::string SUCCESS = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\n"
                            "Orvix: Success, you can close this tab now!";
const std::string NOT_FOUND =
    "HTTP/1.1 404 NOT FOUND\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\nOrvix: 404 Not Found";
// A whole reply except for its end: the message of the exception the callback threw is appended
// before comparing.
const std::string FAILED =
    "HTTP/1.1 500 Internal Error\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\nOrvix Error: ";
// From here on only status lines. Tests match them as a prefix, mostly with "\r\n" added so that
// the line has to end there.
const std::string BAD_REQUEST = "HTTP/1.1 400 Bad Request";
const std::string BODY_TOO_LARGE = "HTTP/1.1 413 Payload Too Large";
const std::string HEADER_TOO_LARGE = "HTTP/1.1 431 Request Header Fields Too Large";
const std::string LENGTH_REQUIRED = "HTTP/1.1 411 Length Required";

// The length line is free text and comes last in the header. It may hold several fields joined by
// "\r\n", a wrong length, or no length at all.
std::string post(const std::string& body, const std::string& lengthLine) {
    return "POST /any/path HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           lengthLine + "\r\n\r\n" + body;
}

std::string post(const std::string& body) {
    // The length is the exact size of the body, so post("a=1") announces 3.
    return post(body, "Content-Length: " + std::to_string(body.size()));
}

// A plain TCP client, so that the receiver sees exactly the bytes a test writes.
class RawClient {
public:
    explicit RawClient(int port) {
        if (!connectTo(AF_INET, "127.0.0.1", port)) {
            throw std::runtime_error("Couldn't connect to the receiver");
        }
    }
    ~RawClient() {
        // The descriptor stays -1 when no socket could be made, and closing is skipped then.
        if (socket >= 0) {
            ::close(socket);
        }
    }
    // The object owns its descriptor, and a copy would close it a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Whether anything accepts a connection at this address and port.
    static bool canConnect(int family, const std::string& address, int port) {
        // The probe's connection is closed on return by its destructor. To a live receiver it
        // looks like a client that connects and leaves without a byte.
        RawClient client;
        return client.connectTo(family, address, port);
    }

    void send(const std::string& bytes) const {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it
            // SIGPIPE would end the whole test process.
            const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return; // the receiver may refuse before reading everything
            }
            sent += static_cast<size_t>(n);
        }
    }

    // One segment per byte, paced, so that the receiver reads the request in many pieces.
    void sendByteByByte(const std::string& bytes, std::chrono::milliseconds pause = 1ms) const {
        // Without TCP_NODELAY the kernel may gather small writes into one segment, and the
        // receiver would see fewer, larger pieces.
        const int one = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        for (char c : bytes) {
            send(std::string(1, c));
            std::this_thread::sleep_for(pause);
        }
    }

    // Closes only the sending half: the receiver reads an end of stream, while its reply can still
    // be read here.
    void finishSending() const { ::shutdown(socket, SHUT_WR); }

    // Everything the receiver sends until it closes the connection, or until the patience ends.
    std::string readAll(std::chrono::milliseconds patience = test::PATIENCE) const {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        char buffer[4096];
        // Polling in slices of 100 ms lets the deadline be checked even when nothing arrives. A
        // slice without data just goes round again; a recv of 0 or less means closed or failed and
        // ends the loop. Text that arrived before the patience ran out is returned as it is, so a
        // caller may get a partial reply.
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{socket, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) {
                continue;
            }
            const ssize_t n = ::recv(socket, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    // True when the receiver neither answers nor closes for the whole time.
    bool quietFor(std::chrono::milliseconds time) const {
        pollfd entry{socket, POLLIN, 0};
        // poll returns 0 only when the time ran out. Data makes the socket readable, and so does a
        // close by the peer, so both give false.
        return ::poll(&entry, 1, static_cast<int>(time.count())) == 0;
    }

private:
    RawClient() = default;

    // Any family other than AF_INET is treated as IPv6. The result is just whether connect
    // succeeded; the descriptor is kept either way and closed by the destructor.
    bool connectTo(int family, const std::string& address, int port) {
        socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0) {
            return false;
        }
        // Zeroed and large enough for both address kinds, so fields not set below, such as the
        // IPv6 scope, are 0.
        sockaddr_storage storage{};
        socklen_t length = 0;
        if (family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&storage);
            in->sin_family = AF_INET;
            in->sin_port = htons(static_cast<uint16_t>(port));
            inet_pton(AF_INET, address.c_str(), &in->sin_addr);
            length = sizeof(sockaddr_in);
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(static_cast<uint16_t>(port));
            inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr);
            length = sizeof(sockaddr_in6);
        }
        return ::connect(socket, reinterpret_cast<sockaddr*>(&storage), length) == 0;
    }

    int socket = -1;
};

std::string roundTrip(int port, const std::string& request) {
    RawClient client(port);
    client.send(request);
    // Ending the stream makes a request that is shorter than it claims fail at once, instead of at
    // the idle timeout.
    client.finishSending();
    return client.readAll();
}

bool listenerEnded(int port) {
    // The listener may close shortly after the reply was read, so the port is probed repeatedly
    // rather than once.
    return test::eventually([&] { return !RawClient::canConnect(AF_INET, "127.0.0.1", port); });
}

// Keeps the forms the callback received; the callback runs on the listener thread.
class Forms {
public:
    // A callback that records each form and then runs the reaction, which may throw.
    navigraph::AuthServer::AuthCallback callback(std::function<void(const Form&)> reaction = {}) {
        // The lambda keeps a pointer to this object, so a Forms has to outlive the server that
        // holds the callback.
        return [this, reaction](const Form& form) {
            {
                // The form is stored before the reaction runs, so one whose reaction throws is
                // still recorded. The lock is released first, which keeps all() from waiting for
                // the reaction.
                std::lock_guard<std::mutex> lock(mutex);
                received.push_back(form);
            }
            if (reaction) {
                reaction(form);
            }
        };
    }

    std::vector<Form> all() const {
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy made under the lock, so the caller can examine it while the listener
        // thread adds more.
        return received;
    }

private:
    mutable std::mutex mutex;
    std::vector<Form> received;
};

using Limits = navigraph::AuthServer::Limits;

// Changes the idle timeout alone; the other limits keep their defaults.
Limits idleAfter(std::chrono::milliseconds idleTimeout) {
    Limits limits;
    limits.idleTimeout = idleTimeout;
    return limits;
}

// A started receiver whose callback records every form.
class Receiver {
public:
    explicit Receiver(const Limits& limits = {}) : server(limits) {
        // The callback has to be in place before start, which returns the port that clients
        // connect to.
        server.setAuthCallback(forms.callback());
        port = server.start();
    }

    // Declared before the server so that it is destroyed after it: the server's callback writes
    // into these forms.
    Forms forms;
    navigraph::AuthServer server;
    int port = 0;
};

std::vector<std::string> nonLoopbackAddresses() {
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    // If the interfaces can't be listed, the result is empty and a loop over it checks nothing.
    if (getifaddrs(&list) != 0) {
        return addresses;
    }
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, which has to be tested before the
        // family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
        // rfind with position 0 can only match at the start, so this is a prefix test that drops
        // the whole 127.x.x.x range.
        if (std::string(text).rfind("127.", 0) != 0) {
            addresses.emplace_back(text);
        }
    }
    freeifaddrs(list);
    return addresses;
}

} // namespace

TEST(AuthServer, AGetIsAnswered404AndTheReceiverKeepsListening) {
    Receiver receiver;
    ASSERT_GT(receiver.port, 0);

    // The query has the look of a reply, but fields in the address of a GET don't count as a form:
    // nothing is recorded, and the following POST is served on the same port.
    EXPECT_EQ(roundTrip(receiver.port, "GET /?code=x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"), NOT_FOUND);
    EXPECT_TRUE(receiver.forms.all().empty());

    EXPECT_EQ(roundTrip(receiver.port, post("a=1")), SUCCESS);
    EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(Form{{"a", "1"}}));
}

TEST(AuthServer, AFailingCallbackIsAnswered500WithItsMessageAndTheReceiverKeepsListening) {
    Forms forms;
    navigraph::AuthServer server;
    bool first = true;
    server.setAuthCallback(forms.callback([&](const Form&) {
        // std::exchange yields true the first time and false from then on, so the first form fails
        // and the second succeeds. Both appear in the record, since a form is stored before its
        // reaction runs.
        if (std::exchange(first, false)) {
            throw std::runtime_error("No state");
        }
    }));
    const int port = server.start();

    EXPECT_EQ(roundTrip(port, post("code=1")), FAILED + "No state");
    EXPECT_EQ(roundTrip(port, post("state=2")), SUCCESS);
    EXPECT_THAT(forms.all(), testing::ElementsAre(Form{{"code", "1"}}, Form{{"state", "2"}}));
}

TEST(AuthServer, ASuccessfulCallbackEndsTheListenerAndClosesItsSocket) {
    Receiver receiver;

    EXPECT_EQ(roundTrip(receiver.port, post("a=1&b=2")), SUCCESS);
    EXPECT_TRUE(listenerEnded(receiver.port));
    EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(Form{{"a", "1"}, {"b", "2"}}));
}

TEST(AuthServer, ACallbackThatStopsTheReceiverAndFailsIsAnsweredAndEndsIt) {
    navigraph::AuthServer server;
    server.setAuthCallback([&](const Form&) {
        // The stop comes from inside the callback, on the listener's own thread, so it must not
        // wait for that thread to finish. A throwing callback normally leaves the receiver
        // listening; here the stop wins, yet the client still gets the 500 with the message.
        server.stop();
        throw std::runtime_error("Login stored, but the app failed");
    });
    const int port = server.start();

    EXPECT_EQ(roundTrip(port, post("a=1")), FAILED + "Login stored, but the app failed");
    EXPECT_TRUE(listenerEnded(port));
}

TEST(AuthServer, APostWithoutCallbackEndsTheReceiverWithoutAnswer) {
    navigraph::AuthServer server;
    const int port = server.start();

    // An empty string means the connection was closed without a single byte of reply.
    EXPECT_EQ(roundTrip(port, post("a=1")), "");
    EXPECT_TRUE(listenerEnded(port));
}

// One request with the form it should produce. The request is complete bytes, so a case can give a
// length that differs from its body.
struct BodyCase {
    std::string name;
    std::string request;
    Form form;
};

class AuthServerForms : public testing::TestWithParam<std::tuple<BodyCase, bool>> {};

// The sending side stays open here, unlike in roundTrip, so the receiver has to find the end of
// the body from the header and not from an end of stream.
TEST_P(AuthServerForms, TheCallbackGetsTheFieldsAsSentWhetherReadAtOnceOrByteByByte) {
    const auto& [body, byteByByte] = GetParam();
    Receiver receiver;

    RawClient client(receiver.port);
    if (byteByByte) {
        client.sendByteByByte(body.request);
    } else {
        client.send(body.request);
    }
    EXPECT_EQ(client.readAll(), SUCCESS);
    EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(body.form));
}

// Thirteen bodies, each sent in both ways, give 26 tests. Fields are split before they are
// decoded, so "a%20b%26=1%262%3d3" is the single key "a b&" with the value "1&2=3". In "%%41" the
// first percent sign has no two hex digits after it and stays, then "%41" becomes "A", giving
// "%A". With a length of 3, "a=1&b=2" is read as "a=1". Without any length the callback still
// runs, with an empty form.
INSTANTIATE_TEST_SUITE_P(
    AuthServer, AuthServerForms,
    testing::Combine(
        testing::Values(
            BodyCase{"TwoFields", post("a=1&b=2"), {{"a", "1"}, {"b", "2"}}},
            BodyCase{"BodyEndsAfterAKey", post("a=1&b"), {{"a", "1"}, {"b", ""}}},
            BodyCase{"BytesAfterTheBodyAreIgnored", post("a=1&b=2", "Content-Length: 3"), {{"a", "1"}}},
            BodyCase{"PercentAndPlusDecoded", post("v=a%2Bb%3D&w=x+y&u=x=y"), {{"v", "a+b="}, {"w", "x y"}, {"u", "x=y"}}},
            BodyCase{"KeysDecodedAndEncodedSeparatorsKept", post("a%20b%26=1%262%3d3"), {{"a b&", "1&2=3"}}},
            BodyCase{"MalformedEscapesStayAsWritten", post("a=%4&b=%zz1&c=100%&d=%%41"),
                     {{"a", "%4"}, {"b", "%zz1"}, {"c", "100%"}, {"d", "%A"}}},
            BodyCase{"KeyWithoutValueAndRepeatedKey", post("k&a=1&a=2"), {{"k", ""}, {"a", "2"}}},
            BodyCase{"TrailingAmpersand", post("a=1&"), {{"a", "1"}, {"", ""}}},
            BodyCase{"BlanksAroundTheLength", post("a=1", "Content-Length: \t3 "), {{"a", "1"}}},
            BodyCase{"LowerCaseLengthHeader", post("a=1", "content-length: 3"), {{"a", "1"}}},
            BodyCase{"MixedCaseLengthHeader", post("a=1", "CONTENT-length: 3"), {{"a", "1"}}},
            BodyCase{"NoLengthHeaderGivesNoBody", post("a=1", "X-Other: 1"), {}},
            BodyCase{"SameLengthRepeatedAndListed", post("a=1&b=2", "Content-Length: 3\r\ncontent-length: 3 ,\t3"),
                     {{"a", "1"}}}),
        testing::Bool()),
    [](const testing::TestParamInfo<AuthServerForms::ParamType>& info) {
        // Joins the case name and the way of sending, for example "TwoFieldsByteByByte". Test
        // names have to be unique and free of spaces.
        return std::get<0>(info.param).name + (std::get<1>(info.param) ? "ByteByByte" : "AtOnce");
    });

TEST(AuthServer, TheLimitsThemselvesAreAccepted) {
    Receiver receiver;

    // The key and "=" take 2 bytes, so the body is exactly 64 * 1024 = 65536 bytes. One byte more
    // is refused in the BodyOverLimit case.
    const std::string value(64 * 1024 - 2, 'v');
    const std::string body = "a=" + value;
    const std::string end = "\r\n\r\n";
    std::string header = "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\nX-Pad: ";
    // The padding fills what the fields so far and the closing blank line leave free, so the
    // header is exactly 8192 bytes with the blank line counted.
    header += std::string(8 * 1024 - header.size() - end.size(), 'p') + end;
    ASSERT_EQ(header.size(), 8u * 1024);
    ASSERT_EQ(body.size(), 64u * 1024);
    const std::string request = header + body;

    EXPECT_EQ(roundTrip(receiver.port, request), SUCCESS);
    ASSERT_EQ(receiver.forms.all().size(), 1u);
    EXPECT_EQ(receiver.forms.all()[0].at("a"), value);
}

// One request to refuse, with the status line expected for it, without its line break.
struct RefusedCase {
    std::string name;
    std::string request;
    std::string status;
};

class AuthServerRefuses : public testing::TestWithParam<RefusedCase> {};

// The second request matters as much as the first: a refusal must neither reach the callback nor
// use up the receiver.
TEST_P(AuthServerRefuses, TheRequestWithoutCallingBackAndKeepsListening) {
    Receiver receiver;

    EXPECT_THAT(roundTrip(receiver.port, GetParam().request), testing::StartsWith(GetParam().status + "\r\n"));
    EXPECT_TRUE(receiver.forms.all().empty());

    EXPECT_EQ(roundTrip(receiver.port, post("a=1")), SUCCESS);
    EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(Form{{"a", "1"}}));
}

// An enormous number counts as too large rather than malformed, so it gets 413 and not 400. A body
// of 7 bytes announced as 20 is recognised by the end of stream that roundTrip sends. A chunked
// POST gets 411 even with a length beside it, because the two would frame the body differently.
INSTANTIATE_TEST_SUITE_P(
    AuthServer, AuthServerRefuses,
    testing::Values(
        RefusedCase{"HeaderOverLimit", post("a=1", "X-Pad: " + std::string(8 * 1024, 'p') + "\r\nContent-Length: 3"),
                    HEADER_TOO_LARGE},
        RefusedCase{"RequestLineOverLimit", "GET /" + std::string(9000, 'p') + " HTTP/1.1\r\n\r\n", HEADER_TOO_LARGE},
        RefusedCase{"BodyOverLimit", post(std::string(64 * 1024 + 1, 'a')), BODY_TOO_LARGE},
        RefusedCase{"LengthBeyond32Bits", post("a=1", "Content-Length: 99999999999999999999999"), BODY_TOO_LARGE},
        RefusedCase{"LengthNotANumber", post("a=1", "Content-Length: abc"), BAD_REQUEST},
        RefusedCase{"LengthEmpty", post("a=1", "Content-Length:"), BAD_REQUEST},
        RefusedCase{"LengthNegative", post("a=1", "Content-Length: -1"), BAD_REQUEST},
        RefusedCase{"LengthWithSign", post("a=1", "Content-Length: +3"), BAD_REQUEST},
        RefusedCase{"LengthWithTrailingText", post("a=1", "Content-Length: 3x"), BAD_REQUEST},
        RefusedCase{"LengthOfTwoNumbers", post("a=1", "Content-Length: 1 2"), BAD_REQUEST},
        RefusedCase{"BlankBeforeTheLengthsColon", post("a=1", "Content-Length : 3"), BAD_REQUEST},
        RefusedCase{"TabBeforeTheLengthsColon", post("a=1", "Content-Length\t: 3"), BAD_REQUEST},
        RefusedCase{"BlankBeforeAnotherFieldsColon", post("a=1", "Content-Length: 3\r\nX-Note : 1"), BAD_REQUEST},
        RefusedCase{"BodyShorterThanLength", post("a=1&b=2", "Content-Length: 20"), BAD_REQUEST},
        RefusedCase{"TwoDifferentLengths", post("a=1&b=2", "Content-Length: 3\r\nContent-Length: 7"), BAD_REQUEST},
        RefusedCase{"ALaterLengthDiffers",
                    post("a=1&b=2", "Content-Length: 7\r\ncontent-length: 7\r\nContent-Length: 3"), BAD_REQUEST},
        RefusedCase{"HeaderCutShort", "POST / HTTP/1.1\r\nContent-Length: 3\r\n", BAD_REQUEST},
        RefusedCase{"ChunkedPost", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n\r\n",
                    LENGTH_REQUIRED},
        RefusedCase{"ChunkedPostWithALength", post("3\r\na=1\r\n0\r\n\r\n", "transfer-encoding: chunked\r\nContent-Length: 3"),
                    LENGTH_REQUIRED}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The body has 7 bytes, so both 3 and 7 would be plausible lengths and the reply shows which rule
// applied. Agreeing values of 3 yield just "a=1"; an empty list item is refused as firmly as a
// differing number.
TEST(AuthServer, ALengthListFramesTheBodyOnlyWhenAllItsValuesAgree) {
    const struct {
        const char* lengthLine;
        bool taken;
    } cases[] = {
        {"Content-Length: 3, 3", true},
        {"Content-Length: 3,3,3", true},
        {"Content-Length: 3, 7", false},
        {"Content-Length: 7, 3", false},
        {"Content-Length: 3\r\nContent-Length: 3, 7", false},
        {"Content-Length: 3,", false},
        {"Content-Length: , 3", false},
        {"Content-Length: 3,,3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lengthLine);
        // Each case needs a fresh receiver, because an accepted form ends the listener.
        Receiver receiver;
        const std::string reply = roundTrip(receiver.port, post("a=1&b=2", c.lengthLine));
        if (c.taken) {
            EXPECT_EQ(reply, SUCCESS);
            EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(Form{{"a", "1"}}));
        } else {
            EXPECT_THAT(reply, testing::StartsWith(BAD_REQUEST + "\r\n"));
            EXPECT_TRUE(receiver.forms.all().empty());
        }
    }
}

// Sends one byte of a request that never ends every pause, on a thread of its own, until destroyed.
class Trickler {
public:
    // The thread starts during construction and uses the other members at once, which is why it is
    // declared last.
    Trickler(int port, std::chrono::milliseconds pause) : client(port), thread([this, pause] { run(pause); }) {}
    ~Trickler() {
        {
            // The flag is set under the lock so that the sender can't miss it between testing it
            // and going to sleep. The join has to follow before the members are destroyed.
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }
    Trickler(const Trickler&) = delete;
    Trickler& operator=(const Trickler&) = delete;

    // True once it has sent this many bytes.
    bool hasSent(size_t count) const {
        std::lock_guard<std::mutex> lock(mutex);
        return sent >= count;
    }

private:
    void run(std::chrono::milliseconds pause) {
        // The text is 17 + 8 + 8000 = 8025 bytes, below the header limit of 8192, and has no blank
        // line. At 100 ms a byte it would take over 13 minutes, so the receiver can neither finish
        // nor refuse it for its size.
        const std::string request = "POST / HTTP/1.1\r\nX-Slow: " + std::string(8000, 's');
        std::unique_lock<std::mutex> lock(mutex);
        for (size_t i = 0; i < request.size() && !done; i++) {
            // The lock is not held while sending, so hasSent and the destructor don't wait for the
            // network. It is taken again before the count and the flag are touched.
            lock.unlock();
            client.send(std::string(1, request[i]));
            lock.lock();
            sent++;
            // Sleeps for the pause but wakes as soon as done is set, so destruction doesn't wait
            // for a long pause to end.
            wake.wait_for(lock, pause, [this] { return done; });
        }
    }

    RawClient client;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    size_t sent = 0;
    std::thread thread;
};

TEST(AuthServer, TheBrowsersReplyIsAnsweredAtOnceWhileOtherClientsTrickleOrStaySilent) {
    Receiver receiver;

    Trickler trickler(receiver.port, 100ms);
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 5; i++) {
        silent.push_back(std::make_unique<RawClient>(receiver.port));
    }
    // Makes sure the trickle is really under way before the browser connects. With it, five silent
    // clients and the browser, seven connections are open at once, which the default cap has to
    // allow.
    ASSERT_TRUE(test::eventually([&] { return trickler.hasSent(3); }));

    RawClient browser(receiver.port);
    browser.send(post("code=1&state=2"));
    // The others are served side by side, so nothing they do holds the reply back for long; a
    // receiver that served one connection at a time would wait for them for tens of seconds.
    EXPECT_EQ(browser.readAll(2s), SUCCESS);
    EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(Form{{"code", "1"}, {"state", "2"}}));
    EXPECT_TRUE(listenerEnded(receiver.port));
}

TEST(AuthServer, StopAnswersTheOpenConnectionsAndEndsTheListener) {
    navigraph::AuthServer server;
    const int port = server.start();

    RawClient idle(port);
    RawClient partial(port);
    // The header is complete but only 1 of the 3 body bytes is sent, so at the stop this
    // connection counts as a broken request, while those that sent nothing get the 404.
    partial.send("POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\na");
    RawClient other(port);
    // Connections are taken in the order they arrived, so an answer to this later one shows that
    // the three before it were accepted.
    EXPECT_EQ(roundTrip(port, "GET / HTTP/1.1\r\n\r\n"), NOT_FOUND);
    EXPECT_TRUE(idle.quietFor(300ms));

    const auto stopped = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_EQ(idle.readAll(), NOT_FOUND);
    EXPECT_THAT(partial.readAll(), testing::StartsWith(BAD_REQUEST + "\r\n"));
    // Well within the idle timeout, so it was the stop that ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 5s);
    EXPECT_EQ(other.readAll(), NOT_FOUND);
    EXPECT_TRUE(listenerEnded(port));
}

TEST(AuthServer, AClientTricklingBytesIsCutOffAtItsDeadline) {
    Limits limits;
    limits.deadline = 500ms;
    Receiver receiver(limits);

    RawClient slow(receiver.port);
    const std::string request = post("a=1&b=2");
    // The request has 119 bytes, nearly 6 s at 50 ms each, far beyond the deadline of 500 ms. Each
    // byte restarts the idle timeout, so only the deadline for the whole connection can end this.
    ASSERT_GT(request.size() * 50ms, 4 * limits.deadline);
    std::string reply;
    for (char c : request) {
        slow.send(std::string(1, c));
        // Serves as the pause between bytes too: it takes the full 50 ms while the receiver is
        // quiet and returns early once a reply or a close arrives.
        if (!slow.quietFor(50ms)) {
            reply = slow.readAll();
            break;
        }
    }
    EXPECT_THAT(reply, testing::StartsWith(BAD_REQUEST + "\r\n"));
    EXPECT_TRUE(receiver.forms.all().empty());

    EXPECT_EQ(roundTrip(receiver.port, post("a=1")), SUCCESS);
}

TEST(AuthServer, ConnectionsOverTheCapWaitUntilOneEnds) {
    Limits limits;
    limits.maxConnections = 2;
    Receiver receiver(limits);

    // Held by pointer so that it can be closed in the middle of the test, which frees a place.
    auto first = std::make_unique<RawClient>(receiver.port);
    RawClient second(receiver.port);
    RawClient third(receiver.port);
    third.send(post("a=1"));
    // The kernel completes the connection and takes the bytes, so connecting and sending work
    // although the receiver isn't serving this client yet.
    EXPECT_TRUE(third.quietFor(500ms));
    EXPECT_TRUE(receiver.forms.all().empty());

    first.reset();
    EXPECT_EQ(third.readAll(), SUCCESS);
    EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(Form{{"a", "1"}}));
}

TEST(AuthServer, AnIdleConnectionIsClosedAfterTheTimeoutAndTheNextOneServed) {
    Receiver receiver(idleAfter(200ms));

    {
        // None of the three clients in this test ends its stream, so the timeout alone can bring
        // the answer. Silence gets the 404, an unfinished request the 400.
        RawClient silent(receiver.port);
        EXPECT_EQ(silent.readAll(), NOT_FOUND);
    }
    {
        RawClient partial(receiver.port);
        // The first 60 bytes end inside the Content-Type line, so the receiver never sees the end
        // of the header.
        partial.send(post("a=1&b=2", "Content-Length: 7").substr(0, 60));
        EXPECT_THAT(partial.readAll(), testing::StartsWith(BAD_REQUEST + "\r\n"));
    }
    {
        RawClient shortBody(receiver.port);
        // Sends 5 of the 7 announced bytes, so here the wait is cut off in the body.
        shortBody.send(post("a=1&b", "Content-Length: 7"));
        EXPECT_THAT(shortBody.readAll(), testing::StartsWith(BAD_REQUEST + "\r\n"));
    }
    EXPECT_TRUE(receiver.forms.all().empty());

    EXPECT_EQ(roundTrip(receiver.port, post("a=1")), SUCCESS);
}

TEST(AuthServer, TheIdleTimeoutCountsFromTheLastByte) {
    Receiver receiver(idleAfter(500ms));

    RawClient slow(receiver.port);
    const std::string request = "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1";
    // 41 bytes at 50 ms take 2050 ms, four times the timeout, while each gap is a tenth of it. A
    // timeout counted from the start of the connection would fail this.
    ASSERT_GT(request.size() * 50ms, 2 * 500ms);
    slow.sendByteByByte(request, 50ms);
    EXPECT_EQ(slow.readAll(), SUCCESS);
    EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(Form{{"a", "1"}}));
}

TEST(AuthServer, ListensOnTheLoopbackAddressOnly) {
    navigraph::AuthServer server;
    const int port = server.start();

    EXPECT_FALSE(RawClient::canConnect(AF_INET, "127.0.0.2", port));
    EXPECT_FALSE(RawClient::canConnect(AF_INET6, "::1", port));
    for (const std::string& address : nonLoopbackAddresses()) {
        EXPECT_FALSE(RawClient::canConnect(AF_INET, address, port)) << address;
    }
    // Comes last to show that the refusals above were not due to a listener that had already
    // ended.
    EXPECT_TRUE(RawClient::canConnect(AF_INET, "127.0.0.1", port));
}

TEST(AuthServer, ItsSocketsAreNotInheritedByStartedPrograms) {
    navigraph::AuthServer server;
    const int port = server.start();
    RawClient client(port);

    auto sockets = [] {
        std::vector<int> found;
        // Each entry is named after a descriptor and links to what it refers to, with
        // "socket:[...]" for sockets. A descriptor may be closed between listing and reading, so a
        // failed read is skipped.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const auto target = std::filesystem::read_symlink(entry.path(), error);
            if (!error && target.string().rfind("socket:", 0) == 0) {
                found.push_back(std::stoi(entry.path().filename().string()));
            }
        }
        return found;
    };
    // The listening socket, the test's client and the accepted connection.
    ASSERT_TRUE(test::eventually([&] { return sockets().size() >= 3; }));
    for (int socket : sockets()) {
        EXPECT_TRUE(fcntl(socket, F_GETFD) & FD_CLOEXEC) << "socket " << socket;
    }
}

TEST(AuthServer, StartingAgainReplacesTheEarlierListener) {
    Receiver receiver;
    const int first = receiver.port;
    // Returns a new port, and the callback set before the first start stays in force, as the
    // recorded form shows.
    const int second = receiver.server.start();

    EXPECT_NE(first, second);
    EXPECT_FALSE(RawClient::canConnect(AF_INET, "127.0.0.1", first));
    EXPECT_EQ(roundTrip(second, post("a=1")), SUCCESS);
    EXPECT_THAT(receiver.forms.all(), testing::ElementsAre(Form{{"a", "1"}}));
}

TEST(AuthServer, LogsItsStepsButNoFormField) {
    test::LogCapture log;
    {
        navigraph::AuthServer server;
        server.setAuthCallback([](const Form&) { throw std::runtime_error("No state"); });
        const int port = server.start();
        roundTrip(port, post("code=secret-code&state=secret-state&id_token=secret-token"));
        // The value of a malformed length is text from the client as well and must not be quoted
        // in the log. The second connection is possible because the throwing callback left the
        // receiver listening.
        roundTrip(port, post("x=1", "Content-Length: secret-length"));
    }
    EXPECT_TRUE(log.hasInOrder({"v: Starting auth server", "v: Accepting auth client", "v: Accepting auth client",
                                "v: Shutdown auth server"}));
    EXPECT_EQ(log.count("secret"), 0);
}
