#include "online/PageAddress.h"

#include "framework/Text.h"

#include <string_view>

namespace quenx {

bool IsShowableAddress(const std::wstring& address)
{
    const auto colon = address.find(L':');
    if (colon == std::wstring::npos) return false;
    const std::wstring_view scheme = std::wstring_view(address).substr(0, colon);
    return EqualsNoCaseAscii(scheme, L"http") || EqualsNoCaseAscii(scheme, L"https");
}

} // namespace quenx
