#pragma once
// Which addresses from the ad-settings service the setup shows in its web information dialog.
#include <string>

namespace quenx {

// True for an http: or https: address (scheme letters in any case). The service names a web page;
// anything else (file:, javascript:, res:, about:, a bare path) would let whoever controls the reply
// open local files or run script in the elevated setup's browser control, so it is not shown.
bool IsShowableAddress(const std::wstring& address);

} // namespace quenx
