#include "ops/InstallLog.h"

#include "framework/Handles.h"

namespace quenx {
namespace {

constexpr char kLineBreak[] = "\r\r\n";

bool IsHighSurrogate(wchar_t c) noexcept
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// Converts into `out` (or only measures, without `out`). Characters the code page lacks become its
// default character rather than a look-alike; code pages that refuse that flag convert plainly.
int Convert(std::wstring_view text, UINT codePage, char* out = nullptr, int outSize = 0)
{
    if (text.empty()) return 0;
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, out, outSize,
                                           nullptr, nullptr);
    if (size > 0 || ::GetLastError() != ERROR_INVALID_FLAGS) return size;
    return ::WideCharToMultiByte(codePage, 0, text.data(), length, out, outSize, nullptr, nullptr);
}

int EncodedSize(std::wstring_view text, UINT codePage)
{
    return Convert(text, codePage);
}

// The text as far as it goes: at most kMaxEntryUnits units, never half a surrogate pair, and
// then as many whole characters as fit in kMaxEntryBytes once converted.
std::wstring_view FittingText(std::wstring_view text, UINT codePage)
{
    text = text.substr(0, text.find(L'\0'));
    if (text.size() > InstallLog::kMaxEntryUnits) {
        size_t units = InstallLog::kMaxEntryUnits;
        if (IsHighSurrogate(text[units - 1])) --units;
        text = text.substr(0, units);
    }
    if (EncodedSize(text, codePage) <= static_cast<int>(InstallLog::kMaxEntryBytes)) return text;

    size_t units = 0;
    size_t bytes = 0;
    while (units < text.size()) {
        const size_t length = IsHighSurrogate(text[units]) && units + 1 < text.size() ? 2 : 1;
        const auto size = static_cast<size_t>(EncodedSize(text.substr(units, length), codePage));
        if (bytes + size > InstallLog::kMaxEntryBytes) break;
        bytes += size;
        units += length;
    }
    return text.substr(0, units);
}

} // namespace

std::string InstallLog::EncodeEntry(std::wstring_view text, UINT codePage)
{
    if (codePage == CP_ACP) codePage = ::GetACP();
    const std::wstring_view fitting = FittingText(text, codePage);
    std::string entry(kLineBreak);
    const int size = EncodedSize(fitting, codePage);
    if (size <= 0) return entry;
    const size_t start = entry.size();
    entry.resize(start + static_cast<size_t>(size));
    Convert(fitting, codePage, entry.data() + start, size);
    return entry;
}

std::wstring InstallLog::Path() const
{
    return config_.targetDir + L"\\install.log";
}

void InstallLog::WriteLine(std::wstring_view text) const
{
    // The wide path: a target folder whose name the ANSI code page cannot spell still gets its log.
    UniqueHandle file(::CreateFileW(Path().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    LARGE_INTEGER end{};
    if (!::SetFilePointerEx(file.Get(), end, nullptr, FILE_END)) return;
    const std::string entry = EncodeEntry(text);
    DWORD written = 0;
    ::WriteFile(file.Get(), entry.data(), static_cast<DWORD>(entry.size()), &written, nullptr);
}

} // namespace quenx
