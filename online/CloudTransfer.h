#pragma once
// One HTTP POST of a form-encoded body to the maker's web service, over WinINet with the machine's
// proxy settings. Synchronous; one object per request.
#include <cstddef>
#include <string>

namespace quenx {

class CCloudTransfer {
public:
    // The longest reply body accepted; a longer one makes the exchange fail.
    static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;
    // The reply is taken in blocks of this many bytes (the last one shorter); a block counts up to its
    // first zero byte.
    static constexpr std::size_t kReadBlockBytes = 10240;

    CCloudTransfer() = default;
    virtual ~CCloudTransfer() = default;

    // Posts `body` (sent as UTF-8) to `url`. True only for a reply with status 200; `reply` then holds
    // the reply body as UTF-16 with its \uXXXX escapes decoded. On false `reply` is left unchanged
    // and `lastStatus` says why.
    bool Post(const std::wstring& url, const std::wstring& body, std::wstring& reply);

    // Connect time-out of the Internet session, in milliseconds.
    int connectTimeout = 15000;
    // One deadline for the rest of the exchange (sending the request, waiting for the reply and
    // reading it), in milliseconds from the start of Post: a server that stalls, or trickles its
    // reply a byte at a time, cannot hold the end of the setup for longer.
    int exchangeTimeout = 30000;
    // 200 until an exchange fails; then the reply's HTTP status, or the Internet library's error code.
    int lastStatus = 200;
};

// "Corvane/1.0 (<program file name> 1.0; Windows NT 6.1)".
std::wstring BuildUserAgent();

// Replaces every backslash-u escape with four hexadecimal digits by the UTF-16 unit it names; every
// other character, other escapes included, stays as it is.
void DecodeUnicodeEscapes(std::wstring& text);

} // namespace quenx
