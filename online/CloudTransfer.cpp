#include "online/CloudTransfer.h"

#include "framework/Handles.h"
#include "framework/Paths.h"
#include "framework/Text.h"

#include <windows.h>
#include <wininet.h>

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

// Reads the reply body block by block; each block counts up to its first zero byte.
bool ReadReply(HINTERNET request, std::string& bytes, int& status)
{
    std::vector<char> block(CCloudTransfer::kReadBlockBytes);
    size_t received = 0;
    for (;;) {
        DWORD got = 0;
        if (!::InternetReadFile(request, block.data(), static_cast<DWORD>(block.size()), &got)) {
            status = LastInternetError();
            return false;
        }
        if (got == 0) return true;
        received += got;
        if (received > CCloudTransfer::kMaxReplyBytes) {
            status = kReplyTooLarge;
            return false;
        }
        const void* zero = std::memchr(block.data(), 0, got);
        bytes.append(block.data(), zero ? static_cast<const char*>(zero) - block.data() : got);
    }
}

// One POST exchange. True with the raw reply body for status 200; otherwise `status` holds the
// reply's status or the failing call's error code.
bool Exchange(const UrlParts& parts, const std::string& body, int connectTimeout, std::string& bytes, int& status)
{
    const std::wstring agent = BuildUserAgent();
    UniqueInternet session(
        ::InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_DONT_CACHE));
    if (!session) {
        status = LastInternetError();
        return false;
    }
    DWORD timeout = static_cast<DWORD>(connectTimeout);
    ::InternetSetOptionW(session.Get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    // A server that accepts and then stalls must not hold the end of the setup for ever.
    DWORD transferTimeout = kTransferTimeoutMs;
    ::InternetSetOptionW(session.Get(), INTERNET_OPTION_SEND_TIMEOUT, &transferTimeout, sizeof transferTimeout);
    ::InternetSetOptionW(session.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &transferTimeout, sizeof transferTimeout);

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
    if (!SendBody(request.Get(), body)) {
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
    return ReadReply(request.Get(), bytes, status);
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
        if (!Exchange(parts, WideToUtf8(body), connectTimeout, bytes, status)) {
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
