#pragma once
// An HTTP server of the tests' own on 127.0.0.1: a fresh port for every instance, one connection at
// a time on its own thread. It records every request and answers as the test's handler says.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace quenx::test {

// A Winsock SOCKET, kept without the Winsock headers so users may include windows.h first.
using SocketHandle = std::uintptr_t;

struct SeenRequest {
    std::string method;
    std::string target;
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order they came
    std::string body;
    std::string raw;  // every byte read from the connection

    // How often the header `name` came (names compared without regard to letter case).
    int HeaderCount(std::string_view name) const;
    // The value of the first header `name`; empty when it is absent.
    std::string Header(std::string_view name) const;
};

// The bytes the server sends back, in pieces with a pause before each.
struct ServerAnswer {
    struct Piece {
        std::chrono::milliseconds pause{0};
        std::string bytes;
    };
    std::vector<Piece> pieces;
};

// A complete reply with Content-Length and "Connection: close", the body sent in `bodyPieces`
// with `pause` before each one.
ServerAnswer HttpAnswer(int status, const std::vector<std::string>& bodyPieces = {},
                        std::chrono::milliseconds pause = std::chrono::milliseconds(0));
ServerAnswer HttpAnswer(int status, const std::string& body);

class CLoopbackServer {
public:
    using Handler = std::function<ServerAnswer(const SeenRequest&)>;

    explicit CLoopbackServer(Handler handler);
    ~CLoopbackServer();
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    unsigned short Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::wstring BaseUrl() const;
    std::vector<SeenRequest> Requests() const;

private:
    void Serve();
    void Answer(SocketHandle client);
    bool Pause(std::chrono::milliseconds pause) const;

    Handler handler_;
    SocketHandle listener_ = ~SocketHandle(0);
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<SeenRequest> requests_;
    std::thread thread_;
};

// A listening port whose queue of pending connections is full and never accepted: a connect to it
// does not complete.
class CStalledListener {
public:
    CStalledListener();
    ~CStalledListener();
    CStalledListener(const CStalledListener&) = delete;
    CStalledListener& operator=(const CStalledListener&) = delete;
    unsigned short Port() const { return port_; }

private:
    SocketHandle listener_ = ~SocketHandle(0);
    std::vector<SocketHandle> fillers_;
    unsigned short port_ = 0;
};

// A loopback port nobody listens on: a connect to it is refused.
unsigned short RefusedPort();

} // namespace quenx::test
