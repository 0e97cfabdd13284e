/*
 * Builds, signs and posts the ad-settings request and returns the first setting's target address.
 * FetchAdTargetUrl takes the parameters from the settings and the current time. SendSignedRequest
 * adds a sign value computed by SignParameters and posts the form body through CCloudTransfer, and
 * the reply then goes to ParseAdSettings. The signature is an upper-case MD5 computed with the
 * system's CNG provider, whose handles close through UniqueResource traits.
 */
#include "online/AdRequest.h"

#include "framework/Handles.h"
#include "framework/Text.h"
#include "online/AdSettings.h"
#include "online/CloudTransfer.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

namespace quenx {
namespace {

// The std::map order of parameter names, and therefore the signature, depends on this.
static_assert(sizeof(wchar_t) == 2 && WCHAR_MIN == 0, "UTF-16 units must compare as unsigned 16-bit numbers");

struct AlgorithmTraits {
    static BCRYPT_ALG_HANDLE Invalid() noexcept { return nullptr; }
    static bool IsValid(BCRYPT_ALG_HANDLE h) noexcept { return h != nullptr; }
    static void Close(BCRYPT_ALG_HANDLE h) noexcept { ::BCryptCloseAlgorithmProvider(h, 0); }
};
struct HashTraits {
    static BCRYPT_HASH_HANDLE Invalid() noexcept { return nullptr; }
    static bool IsValid(BCRYPT_HASH_HANDLE h) noexcept { return h != nullptr; }
    static void Close(BCRYPT_HASH_HANDLE h) noexcept { ::BCryptDestroyHash(h); }
};
using UniqueAlgorithm = UniqueResource<BCRYPT_ALG_HANDLE, AlgorithmTraits>;
using UniqueHash = UniqueResource<BCRYPT_HASH_HANDLE, HashTraits>;

constexpr ULONG kMd5Bytes = 16;

bool Succeeded(NTSTATUS status)
{
    // Non-negative NTSTATUS values, warnings included, count as success.
    return status >= 0;
}

// Seconds since 1970-01-01 00:00 UTC.
long long CurrentUnixSeconds()
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr unsigned long long kTicksTo1970 = 116444736000000000ULL;  // 100 ns ticks from 1601 to 1970
    // Only whole seconds are kept; the division drops the sub-second remainder.
    return static_cast<long long>((ticks - kTicksTo1970) / 10000000ULL);
}

std::wstring Join(const std::vector<std::wstring>& items, wchar_t separator)
{
    std::wstring joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += separator;
        joined += items[i];
    }
    return joined;
}

} // namespace

AdParameters BuildAdParameters(const SetupConfig& config, long long unixSeconds)
{
    return {
        {L"clientType", L"DF_Corvane"},
        {L"clientVersion", config.version},
        {L"channelNo", config.channel},
        {L"language", config.language},
        {L"type", L"7"},
        {L"ts", std::to_wstring(unixSeconds * 1000)},
    };
}

std::wstring FetchAdTargetUrl(const SetupConfig& config)
{
    try {
        std::wstring reply;
        // A failure in sending, parsing or finding a setting gives an empty string; only bad_alloc
        // is caught here.
        if (!SendSignedRequest(BuildAdParameters(config, CurrentUnixSeconds()), config.globalServer, kAdSettingPath,
                               reply))
            return {};
        std::vector<AdSetting> settings;
        if (!ParseAdSettings(reply, settings) || settings.empty()) return {};
        return settings.front().targetUrl;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::wstring FetchAdTargetUrl()
{
    return FetchAdTargetUrl(TheSetupConfig());
}

bool SendSignedRequest(const AdParameters& parameters, const std::wstring& server, const std::wstring& path,
                       std::wstring& reply)
{
    AdParameters signedParameters = parameters;
    // The signature covers the caller's parameters. Any sign they already carry is replaced in the
    // copy and left out of the signature.
    signedParameters[L"sign"] = SignParameters(parameters, path);
    CCloudTransfer transfer;
    return transfer.Post(server + path, BuildRequestBody(signedParameters), reply);
}

std::wstring SignParameters(const AdParameters& parameters, const std::wstring& path)
{
    std::vector<std::wstring> items;
    for (const auto& [name, value] : parameters)
        if (!EqualsNoCaseAscii(name, L"sign") && !value.empty()) items.push_back(name + L"=" + value);
    std::sort(items.begin(), items.end());
    // The key item is appended after sorting, so it always comes last. For example, a=1 and b=2
    // for path /p give /p?a=1&b=2&key=1.
    if (!items.empty()) items.push_back(L"key" + items.front().substr(items.front().find(L'=')));
    return Md5HexUpper(path + L"?" + Join(items, L'&'));
}

std::wstring BuildRequestBody(const AdParameters& parameters)
{
    std::wstring body;
    for (const auto& [name, value] : parameters) body += name + L"=" + value + L"&";
    // Each pair is followed by &, and TrimTrailing takes the last one off the end.
    return TrimTrailing(body, L'&');
}

std::wstring Md5HexUpper(const std::wstring& text)
{
    const std::string bytes = WideToUtf8(text);
    UniqueAlgorithm algorithm;
    // Each failing CNG call returns an empty string, and the handles close through their traits on
    // every return.
    if (!Succeeded(::BCryptOpenAlgorithmProvider(algorithm.Put(), BCRYPT_MD5_ALGORITHM, nullptr, 0))) return {};
    DWORD objectSize = 0;
    ULONG got = 0;
    if (!Succeeded(::BCryptGetProperty(algorithm.Get(), BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectSize),
                                       sizeof objectSize, &got, 0)))
        return {};
    // The hash object lives in this buffer; it is declared first so the hash is destroyed before it.
    std::vector<UCHAR> hashObject(objectSize);
    UniqueHash hash;
    if (!Succeeded(::BCryptCreateHash(algorithm.Get(), hash.Put(), hashObject.data(), objectSize, nullptr, 0, 0)))
        return {};
    // The const_cast is needed because BCryptHashData takes a non-const pointer for input it only
    // reads.
    auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
    if (!Succeeded(::BCryptHashData(hash.Get(), data, static_cast<ULONG>(bytes.size()), 0))) return {};
    UCHAR digest[kMd5Bytes] = {};
    if (!Succeeded(::BCryptFinishHash(hash.Get(), digest, kMd5Bytes, 0))) return {};
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring hex;
    for (const UCHAR byte : digest) {
        // Each byte gives two digits, high nibble first, so 0x3A gives "3A".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0F];
    }
    return hex;
}

} // namespace quenx
