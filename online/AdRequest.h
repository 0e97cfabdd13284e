#pragma once
// The signed ad-settings request: which page the maker's service wants shown after an installation.
#include "app/SetupConfig.h"

#include <map>
#include <string>

namespace quenx {

// Request parameters by name. std::wstring orders UTF-16 units as unsigned 16-bit numbers here,
// which is the order the service signs and reads them in.
using AdParameters = std::map<std::wstring, std::wstring>;

// The service's path below config.globalServer.
inline constexpr wchar_t kAdSettingPath[] = L"/api/v3/adSetting";

// The parameters of the request for `config` at `unixSeconds` (seconds since 1970-01-01 UTC),
// without "sign".
AdParameters BuildAdParameters(const SetupConfig& config, long long unixSeconds);

// Asks the service at config.globalServer for its settings and returns the targetUrl of the first
// one; empty when the exchange fails, the reply is refused or names no setting.
std::wstring FetchAdTargetUrl(const SetupConfig& config);
// The same for the process's settings record.
std::wstring FetchAdTargetUrl();

// Posts `parameters` and their "sign" to `server` + `path`; true for a reply with status 200, whose
// text `reply` then holds.
bool SendSignedRequest(const AdParameters& parameters, const std::wstring& server, const std::wstring& path,
                       std::wstring& reply);

// The signature of `parameters` for `path`: the upper-case MD5 of
// path?name=value&...&key=<value of the first item>, over the non-empty values but "sign", sorted.
std::wstring SignParameters(const AdParameters& parameters, const std::wstring& path);

// The form body: name=value pairs in name order joined with "&", nothing percent-encoded.
std::wstring BuildRequestBody(const AdParameters& parameters);

// MD5 of the UTF-8 bytes of `text` as 32 upper-case hexadecimal digits; empty when the system's
// hash provider is unavailable.
std::wstring Md5HexUpper(const std::wstring& text);

} // namespace quenx
