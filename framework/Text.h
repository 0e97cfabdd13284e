#pragma once
// Small text helpers shared by every subsystem.
#include <string>
#include <string_view>

namespace quenx {

// White space as the platform's wide-character classification sees it (blank, tab, CR, LF, ...).
bool IsSpace(wchar_t c) noexcept;
std::wstring Trim(std::wstring_view text);
std::wstring TrimRight(std::wstring_view text);
std::wstring TrimTrailing(std::wstring_view text, wchar_t c);
// Lower-cases ASCII letters only; every other code unit stays as it is.
std::wstring ToLowerAscii(std::wstring_view text);
bool EqualsNoCaseAscii(std::wstring_view a, std::wstring_view b) noexcept;
// Leading decimal digits with an optional sign, like the C library's atoi; 0 when there are none.
int ParseLeadingInt(std::wstring_view text) noexcept;
// Every `from` replaced by `to`.
std::wstring ReplaceAll(std::wstring_view text, wchar_t from, wchar_t to);
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to);
// Substitutes the first "%s" of a message text with one string.
std::wstring FormatOne(std::wstring_view format, std::wstring_view value);

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);

} // namespace quenx
