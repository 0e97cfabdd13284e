#pragma once
// The install.log bytes the tests expect: every entry is the break 0D 0D 0A and its text. The
// tests' paths and names are ASCII, so the ANSI bytes are the characters themselves.
#include <string>

namespace quenx::test {

inline std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

inline std::string LogLine(const std::wstring& text)
{
    return "\r\r\n" + Narrow(text);
}

inline std::string FolderLines(const std::wstring& folder)
{
    return LogLine(L"CreateDirectory: \"" + folder + L"\" (0)") +
           LogLine(L"CreateDirectory: \"" + folder + L"\" created");
}

inline std::string ShortcutLine(const std::wstring& link, const std::wstring& target)
{
    return LogLine(L"CreateShortCut: out: \"" + link + L"\", in: \"" + target + L" \", icon: ,0, sw=0, hk=0");
}

} // namespace quenx::test
