/*
 * Runs a small HTTP server on the loopback address for tests, together with a listener that never
 * accepts and a port with no listener. CLoopbackServer binds to a port the system picks, listens,
 * and serves connections one at a time on its own thread. Each request is read, recorded under the
 * mutex and passed to the handler, and the handler's ServerAnswer is sent piece by piece with its
 * pauses. HttpAnswer builds such answers, with a head that states the full body length. The
 * destructor sets stopping_ and joins, and both the select timeout in Serve and Pause check that
 * flag.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "tests/support/LoopbackServer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <type_traits>

namespace quenx::test {

// Answer takes a SocketHandle while it is passed SOCKET values, so the two types must be the same.
static_assert(std::is_same_v<SOCKET, SocketHandle>);
namespace {

// Reading stops once more than this has arrived, which bounds a client that never ends its head.
constexpr size_t kMaxRequestBytes = 4 * 1024 * 1024;
// The receive timeout makes recv on a quiet client fail after three seconds instead of blocking
// the serving thread.
constexpr DWORD kReceiveTimeoutMs = 3000;

void StartWinsock()
{
    // The function-local static runs WSAStartup once per process, even across threads; a failure
    // is remembered, and every later call throws.
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw std::runtime_error("Winsock does not start");
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Compares bytes case-insensitively through std::tolower, so "content-length" matches
    // "Content-Length".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string TrimBlanks(std::string_view text)
{
    // Only spaces and tabs are trimmed, from both ends.
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return std::string(text.substr(first, last - first));
}

// A socket on 127.0.0.1 with a port the system picks; the port is returned in `port`.
SOCKET BindLoopback(unsigned short& port)
{
    StartWinsock();
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose the port, and getsockname then reads the chosen one back.
    address.sin_port = 0;
    int size = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::closesocket(s);
        // The socket is closed before the throw, so a failed bind or lookup does not leave it
        // open.
        throw std::runtime_error("cannot bind to the loopback address");
    }
    port = ntohs(address.sin_port);
    return s;
}

// Splits the request line at its first two spaces, so "GET /a HTTP/1.1" gives "GET", "/a" and
// "HTTP/1.1". Each later line with a colon becomes a header with a trimmed value, duplicates kept
// in order, and lines without a colon are skipped.
void ParseHead(SeenRequest& request, std::string_view head)
{
    size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const size_t space1 = requestLine.find(' ');
    // With no first space, the search from npos finds nothing, and the method becomes the whole
    // line.
    const size_t space2 = requestLine.find(' ', space1 == std::string_view::npos ? space1 : space1 + 1);
    request.method = std::string(requestLine.substr(0, space1));
    if (space1 != std::string_view::npos) {
        request.target = std::string(requestLine.substr(space1 + 1, space2 - space1 - 1));
        if (space2 != std::string_view::npos) request.version = std::string(requestLine.substr(space2 + 1));
    }
    // The head passed in excludes the blank line, so the last header has no CRLF after it and is
    // taken up to the end.
    while (lineEnd != std::string_view::npos && lineEnd + 2 < head.size()) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view line = head.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        request.headers.emplace_back(std::string(line.substr(0, colon)), TrimBlanks(line.substr(colon + 1)));
    }
}

// Reads one request: the head up to its blank line, then Content-Length bytes of body. Stops early
// on a connection that does not speak HTTP (the first byte is not a letter) or goes quiet.
SeenRequest ReadRequest(SOCKET client)
{
    SeenRequest request;
    std::string& raw = request.raw;
    char buffer[8192];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = raw.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                ParseHead(request, std::string_view(raw).substr(0, headEnd));
                const std::string length = request.Header("Content-Length");
                // wanted is the full length of head, blank line and body: a 100-byte head and a
                // Content-Length of 5 give 100 + 4 + 5 = 109.
                wanted = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
            }
        }
        if (headEnd != std::string::npos && raw.size() >= wanted) break;
        // A first byte that is not a letter cannot start an HTTP method, so reading stops.
        if (!raw.empty() && !std::isalpha(static_cast<unsigned char>(raw[0]))) break;
        if (raw.size() > kMaxRequestBytes) break;
        const int got = ::recv(client, buffer, sizeof buffer, 0);
        // Zero means an orderly close and a negative value an error such as the receive timeout;
        // either one keeps what has arrived so far.
        if (got <= 0) break;
        raw.append(buffer, static_cast<size_t>(got));
    }
    // Without a complete head, the body and the method stay empty, and Answer then sends no reply.
    if (headEnd != std::string::npos) request.body = raw.substr(headEnd + 4);
    return request;
}

} // namespace

// Counts repeated headers too, matching names without regard to case.
int SeenRequest::HeaderCount(std::string_view name) const
{
    return static_cast<int>(std::count_if(headers.begin(), headers.end(),
                                          [&](const auto& header) { return EqualsNoCase(header.first, name); }));
}

// Returns the first match; an absent header and an empty value both give an empty string.
std::string SeenRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return {};
}

// The head goes out at once, and each body piece goes out after waiting `pause`. Content-Length is
// the sum of the pieces, so "ab" and "cde" give 5.
ServerAnswer HttpAnswer(int status, const std::vector<std::string>& bodyPieces, std::chrono::milliseconds pause)
{
    size_t length = 0;
    for (const auto& piece : bodyPieces) length += piece.size();
    ServerAnswer answer;
    answer.pieces.push_back({std::chrono::milliseconds(0),
                             "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: application/json\r\n" +
                                 "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n"});
    for (const auto& piece : bodyPieces) answer.pieces.push_back({pause, piece});
    return answer;
}

ServerAnswer HttpAnswer(int status, const std::string& body)
{
    return HttpAnswer(status, std::vector<std::string>{body});
}

CLoopbackServer::CLoopbackServer(Handler handler) : handler_(std::move(handler))
{
    listener_ = BindLoopback(port_);
    if (::listen(listener_, SOMAXCONN) != 0) {
        ::closesocket(listener_);
        throw std::runtime_error("cannot listen");
    }
    // The thread starts only after the socket listens, so Serve never selects on a socket that is
    // not yet listening.
    thread_ = std::thread([this] { Serve(); });
}

CLoopbackServer::~CLoopbackServer()
{
    // Serve checks the flag at least every 20 ms and Pause every 10 ms, so join returns once the
    // connection in hand is done.
    stopping_ = true;
    // The listener is closed only after the join, so Serve never uses a closed socket.
    thread_.join();
    ::closesocket(listener_);
}

std::wstring CLoopbackServer::BaseUrl() const
{
    return L"http://127.0.0.1:" + std::to_wstring(port_);
}

std::vector<SeenRequest> CLoopbackServer::Requests() const
{
    // Returns a copy taken under the lock, so a test can read it while serving goes on.
    std::lock_guard lock(mutex_);
    return requests_;
}

void CLoopbackServer::Serve()
{
    while (!stopping_) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener_, &ready);
        timeval wait{0, 20000};
        // Winsock ignores select's first argument; on a timeout or an error the loop goes back to
        // check stopping_.
        if (::select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
        const SOCKET client = ::accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        // Connections are answered one at a time on this thread, so a slow answer delays the next
        // accept.
        Answer(client);
        ::closesocket(client);
    }
}

void CLoopbackServer::Answer(SocketHandle client)
{
    const DWORD timeout = kReceiveTimeoutMs;
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    SeenRequest request = ReadRequest(client);
    {
        std::lock_guard lock(mutex_);
        // Every accepted connection is recorded, even one that sent nothing or no complete head.
        requests_.push_back(request);
    }
    // An empty method means no head was read; the connection is closed without a reply.
    if (request.method.empty()) return;
    const ServerAnswer answer = handler_(request);
    for (const auto& piece : answer.pieces) {
        // Stopping during a pause drops the rest of the reply.
        if (!Pause(piece.pause)) return;
        if (::send(client, piece.bytes.data(), static_cast<int>(piece.bytes.size()), 0) < 0) return;
    }
    // Let the client read everything and close first, so no reset cuts the reply short.
    ::shutdown(client, SD_SEND);
    // Drains until the client closes or the receive timeout ends recv.
    char sink[4096];
    while (::recv(client, sink, sizeof sink, 0) > 0) {
    }
}

// Sleeps in 10 ms slices and returns false as soon as the server is stopping.
bool CLoopbackServer::Pause(std::chrono::milliseconds pause) const
{
    const auto until = std::chrono::steady_clock::now() + pause;
    while (std::chrono::steady_clock::now() < until) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

CStalledListener::CStalledListener()
{
    listener_ = BindLoopback(port_);
    // With a backlog of 0 and nothing that ever accepts, the pending connections below occupy the
    // queue.
    if (::listen(listener_, 0) != 0) {
        ::closesocket(listener_);
        throw std::runtime_error("cannot listen");
    }
    // Pending connections fill the queue; the system then drops further connection requests.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    for (int i = 0; i < 4; ++i) {
        SOCKET filler = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // Non-blocking sockets make connect return at once, instead of waiting for a connection
        // that is never accepted.
        u_long nonBlocking = 1;
        ::ioctlsocket(filler, FIONBIO, &nonBlocking);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers_.push_back(filler);
    }
    ::Sleep(100);
}

CStalledListener::~CStalledListener()
{
    for (SOCKET filler : fillers_) ::closesocket(filler);
    ::closesocket(listener_);
}

// Binds to get a free port and closes the socket at once, so nothing listens on the port that is
// returned.
unsigned short RefusedPort()
{
    unsigned short port = 0;
    ::closesocket(BindLoopback(port));
    return port;
}

} // namespace quenx::test
