/*
 * Trims, lower-cases, compares, parses, substitutes and converts wide text. Each function reads
 * its input through a view and returns a new string or value, so the caller's text is left as it
 * was.
 */
#include "framework/Text.h"

#include <windows.h>
#include <climits>
#include <cwctype>

namespace quenx {

bool IsSpace(wchar_t c) noexcept
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

std::wstring Trim(std::wstring_view text)
{
    // first and last close in from both ends. For an empty or all-space text they meet, and the
    // result is an empty string.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    return std::wstring(text.substr(first, last - first));
}

std::wstring TrimRight(std::wstring_view text)
{
    size_t last = text.size();
    while (last > 0 && IsSpace(text[last - 1])) --last;
    return std::wstring(text.substr(0, last));
}

std::wstring TrimTrailing(std::wstring_view text, wchar_t c)
{
    size_t last = text.size();
    while (last > 0 && text[last - 1] == c) --last;
    return std::wstring(text.substr(0, last));
}

std::wstring ToLowerAscii(std::wstring_view text)
{
    std::wstring out(text);
    for (auto& c : out)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

bool EqualsNoCaseAscii(std::wstring_view a, std::wstring_view b) noexcept
{
    // Texts of different lengths fail at once. Only A–Z are folded, so accented letters must match
    // exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y) return false;
    }
    return true;
}

int ParseLeadingInt(std::wstring_view text) noexcept
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    // The digits build up in a long long that is capped at INT_MAX + 1 after each digit. That
    // leaves room for exactly -INT_MIN before the sign, and no number of digits can overflow it.
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    // Trace: "-2147483648" builds 2147483648 and negates it to INT_MIN. "+99999999999" sticks at
    // 2147483648 and is clamped to INT_MAX. " 12ab" skips the blank and stops at the letter,
    // giving 12.
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

std::wstring ReplaceAll(std::wstring_view text, wchar_t from, wchar_t to)
{
    std::wstring out(text);
    for (auto& c : out)
        if (c == from) c = to;
    return out;
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to)
{
    std::wstring out(text);
    // An empty `from` would match at every position, so the text is returned unchanged.
    if (from.empty()) return out;
    // The search resumes after the inserted text, so a `to` that contains `from` is not rescanned.
    // Replacing "a" with "aa" in "aa" gives "aaaa" and ends.
    for (size_t at = out.find(from); at != std::wstring::npos; at = out.find(from, at + to.size()))
        out.replace(at, from.size(), to);
    return out;
}

std::wstring FormatOne(std::wstring_view format, std::wstring_view value)
{
    const auto at = format.find(L"%s");
    // Without "%s", the format comes back unchanged and the value is dropped. Any later "%s" stays
    // as literal text.
    if (at == std::wstring_view::npos) return std::wstring(format);
    std::wstring out(format.substr(0, at));
    out += value;
    out += format.substr(at + 2);
    return out;
}

std::string WideToUtf8(std::wstring_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call, with no buffer, measures the output. The second fills a string of exactly
    // that size. A failed measure (0) gives an empty string.
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), needed, nullptr, nullptr);
    return out;
}

std::wstring Utf8ToWide(std::string_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The same two-call scheme in the other direction; bytes that are not valid UTF-8 are left to
    // the conversion's default handling.
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(needed > 0 ? needed : 0), L'\0');
    if (needed > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), needed);
    return out;
}

} // namespace quenx
