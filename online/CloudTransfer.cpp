#include "online/CloudTransfer.h"

#include "framework/Handles.h"
#include "framework/Paths.h"
#include "framework/Text.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <vector>

namespace quenx {
namespace {

constexpr wchar_t kRequestHeaders[] =
    L"Accept: application/json, text/javascript, */*\r\nContent-type: application/x-www-form-urlencoded\r\n";

// Certificates are checked: a server whose certificate is out of date or names another host gives no
// reply, so nobody in the middle can choose what the setup shows.
constexpr DWORD kSecureRequestFlags =
    INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_SECURE | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP;
constexpr DWORD kPlainRequestFlags = INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
constexpr DWORD kConnectionFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
constexpr DWORD_PTR kContext = 1;

// What lastStatus holds when the reply outgrows kMaxReplyBytes.
constexpr int kReplyTooLarge = ERROR_FILE_TOO_LARGE;

struct InternetHandleTraits {
    static HINTERNET Invalid() noexcept { return nullptr; }
    static bool IsValid(HINTERNET h) noexcept { return h != nullptr; }
    static void Close(HINTERNET h) noexcept { ::InternetCloseHandle(h); }
};
using UniqueInternet = UniqueResource<HINTERNET, InternetHandleTraits>;

struct UrlParts {
    bool secure = false;
    std::wstring server;
    std::wstring object;
    INTERNET_PORT port = 0;
};

// The error of the WinINet call that just failed; never 0, so a failure never reads as "no error".
int LastInternetError()
{
    const DWORD error = ::GetLastError();
    return static_cast<int>(error != 0 ? error : ERROR_INTERNET_INTERNAL_ERROR);
}

// Splits an http or https address. The scheme decides the flag set whatever its letter case, so
// "HTTPS://" is never sent in the clear to the secure port.
bool SplitUrl(const std::wstring& url, UrlParts& parts, int& error)
{
    URL_COMPONENTSW components{};
    components.dwStructSize = sizeof components;
    components.dwHostNameLength = 1;
    components.dwUrlPathLength = 1;
    components.dwExtraInfoLength = 1;
    if (!::InternetCrackUrlW(url.c_str(), 0, 0, &components)) {
        error = LastInternetError();
        return false;
    }
    if ((components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS) ||
        components.lpszHostName == nullptr || components.dwHostNameLength == 0) {
        error = ERROR_INTERNET_UNRECOGNIZED_SCHEME;
        return false;
    }
    parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
    parts.server.assign(components.lpszHostName, components.dwHostNameLength);
    parts.port = components.nPort;
    if (components.lpszUrlPath != nullptr) parts.object.assign(components.lpszUrlPath, components.dwUrlPathLength);
    if (components.lpszExtraInfo != nullptr) parts.object.append(components.lpszExtraInfo, components.dwExtraInfoLength);
    if (parts.object.empty()) parts.object = L"/";
    return true;
}

// Sends the request with `body` as its content: initiate, write every byte, end.
bool SendBody(HINTERNET request, const std::string& body)
{
    INTERNET_BUFFERSW buffers{};
    buffers.dwStructSize = sizeof buffers;
    buffers.dwBufferTotal = static_cast<DWORD>(body.size());
    if (!::HttpSendRequestExW(request, &buffers, nullptr, HSR_INITIATE | HSR_SYNC, kContext)) return false;
    size_t sent = 0;
    while (sent < body.size()) {
        DWORD written = 0;
        if (!::InternetWriteFile(request, body.data() + sent, static_cast<DWORD>(body.size() - sent), &written))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_INTERNET_CONNECTION_ABORTED);
            return false;
        }
        sent += written;
    }
    return ::HttpEndRequestW(request, nullptr, HSR_SYNC, kContext) != FALSE;
}

// The end of an exchange. Before each call that waits for the server, the call's time-outs are set to
// what is left, and the reply is taken as it arrives, so no single wait outlives the deadline.
class ExchangeDeadline {
public:
    explicit ExchangeDeadline(int milliseconds)
        : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0)))
    {
    }
    bool Passed() const { return std::chrono::steady_clock::now() >= end_; }
    // Gives `handle` (and the handles opened from it) what is left as send and receive time-out;
    // false, with ERROR_INTERNET_TIMEOUT as the last error, when nothing is left.
    bool Arm(HINTERNET handle) const
    {
        const auto left = end_ - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            ::SetLastError(ERROR_INTERNET_TIMEOUT);
            return false;
        }
        // Rounded up, so that a call the time-out ends returns with the deadline passed.
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count() + 1;
        DWORD timeout = static_cast<DWORD>(std::min<long long>(milliseconds, MAXDWORD));
        ::InternetSetOptionW(handle, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof timeout);
        ::InternetSetOptionW(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
        return true;
    }

private:
    std::chrono::steady_clock::time_point end_;
};

// Fills `block` from the reply as far as it goes; `filled` says how far. Each read asks only for what
// has arrived, so it returns at once; the waits for more data end with the deadline, and once it has
// passed no further wait begins. False when a call fails or the deadline passes.
bool FillBlock(HINTERNET request, std::vector<char>& block, size_t& filled, const ExchangeDeadline& deadline)
{
    filled = 0;
    while (filled < block.size()) {
        DWORD available = 0;
        if (!deadline.Arm(request) || !::InternetQueryDataAvailable(request, &available, 0, 0)) return false;
        if (available == 0) return true;  // the end of the reply
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(available, block.size() - filled));
        DWORD got = 0;
        if (!::InternetReadFile(request, block.data() + filled, wanted, &got)) return false;
        if (got == 0) return true;
        filled += got;
    }
    return true;
}

// Reads the reply body block by block; each block counts up to its first zero byte.
bool ReadReply(HINTERNET request, const ExchangeDeadline& deadline, std::string& bytes, int& status)
{
    std::vector<char> block(CCloudTransfer::kReadBlockBytes);
    size_t received = 0;
    for (;;) {
        size_t filled = 0;
        if (!FillBlock(request, block, filled, deadline)) {
            status = LastInternetError();
            return false;
        }
        if (filled == 0) return true;
        received += filled;
        if (received > CCloudTransfer::kMaxReplyBytes) {
            status = kReplyTooLarge;
            return false;
        }
        const void* zero = std::memchr(block.data(), 0, filled);
        bytes.append(block.data(), zero ? static_cast<const char*>(zero) - block.data() : filled);
        if (filled < block.size()) return true;
    }
}

// One POST exchange within `deadline`. True with the raw reply body for status 200; otherwise
// `status` holds the reply's status or the failing call's error code.
bool ExchangeUntil(const ExchangeDeadline& deadline, const UrlParts& parts, const std::string& body,
                   const CCloudTransfer& settings, std::string& bytes, int& status)
{
    const std::wstring agent = BuildUserAgent();
    UniqueInternet session(
        ::InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_DONT_CACHE));
    if (!session) {
        status = LastInternetError();
        return false;
    }
    DWORD timeout = static_cast<DWORD>(settings.connectTimeout);
    ::InternetSetOptionW(session.Get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    // The connection the request opens starts with the whole exchange's time as its time-outs.
    deadline.Arm(session.Get());

    UniqueInternet connection(::InternetConnectW(session.Get(), parts.server.c_str(), parts.port, nullptr, nullptr,
                                                 INTERNET_SERVICE_HTTP, kConnectionFlags, kContext));
    if (!connection) {
        status = LastInternetError();
        return false;
    }
    UniqueInternet request(::HttpOpenRequestW(connection.Get(), L"POST", parts.object.c_str(), nullptr, nullptr,
                                              nullptr, parts.secure ? kSecureRequestFlags : kPlainRequestFlags,
                                              kContext));
    if (!request) {
        status = LastInternetError();
        return false;
    }
    ::HttpAddRequestHeadersW(request.Get(), kRequestHeaders, static_cast<DWORD>(-1L), HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    if (!deadline.Arm(request.Get()) || !SendBody(request.Get(), body)) {
        status = LastInternetError();
        return false;
    }
    DWORD code = 0;
    DWORD size = sizeof code;
    if (!::HttpQueryInfoW(request.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size, nullptr)) {
        status = LastInternetError();
        return false;
    }
    status = static_cast<int>(code);
    if (code != HTTP_STATUS_OK) return false;
    return ReadReply(request.Get(), deadline, bytes, status);
}

bool Exchange(const UrlParts& parts, const std::string& body, const CCloudTransfer& settings, std::string& bytes,
              int& status)
{
    const ExchangeDeadline deadline(settings.exchangeTimeout);
    if (ExchangeUntil(deadline, parts, body, settings, bytes, status)) return true;
    // Whatever the library made of a wait the deadline cut short (a socket error, an empty status),
    // the exchange ran out of time.
    if (deadline.Passed()) status = ERROR_INTERNET_TIMEOUT;
    return false;
}

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

unsigned HexValue(wchar_t c)
{
    if (c <= L'9') return static_cast<unsigned>(c - L'0');
    if (c <= L'F') return static_cast<unsigned>(c - L'A' + 10);
    return static_cast<unsigned>(c - L'a' + 10);
}

} // namespace

bool CCloudTransfer::Post(const std::wstring& url, const std::wstring& body, std::wstring& reply)
{
    try {
        UrlParts parts;
        int status = 0;
        if (!SplitUrl(url, parts, status)) {
            lastStatus = status;
            return false;
        }
        std::string bytes;
        if (!Exchange(parts, WideToUtf8(body), *this, bytes, status)) {
            lastStatus = status;
            return false;
        }
        std::wstring text = Utf8ToWide(bytes);
        DecodeUnicodeEscapes(text);
        reply = std::move(text);
        lastStatus = HTTP_STATUS_OK;
        return true;
    } catch (const std::bad_alloc&) {
        lastStatus = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
}

std::wstring BuildUserAgent()
{
    const std::wstring path = ModuleFilePath(nullptr);
    const auto slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
    return L"Corvane/1.0 (" + name + L" 1.0; Windows NT 6.1)";
}

void DecodeUnicodeEscapes(std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 5 < text.size() && text[i + 1] == L'u' && IsHexDigit(text[i + 2]) &&
            IsHexDigit(text[i + 3]) && IsHexDigit(text[i + 4]) && IsHexDigit(text[i + 5])) {
            unsigned unit = 0;
            for (size_t k = i + 2; k < i + 6; ++k) unit = unit * 16 + HexValue(text[k]);
            out.push_back(static_cast<wchar_t>(unit));
            i += 5;
        } else {
            out.push_back(text[i]);
        }
    }
    text = std::move(out);
}

} // namespace quenx
