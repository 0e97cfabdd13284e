/*
 * Turns the bytes of the install log into entries to undo. SplitLogLines cuts the bytes at line
 * feeds, strips carriage returns and converts each line from the code page. ParseLogLine matches
 * each line against the four recorded forms, and ReadLogEntries keeps the lines that match, in
 * order. Registry lines count only for keys under HKEY_LOCAL_MACHINE, and the stored key drops
 * that prefix.
 */
#include "demo/quninstall/LogReader.h"

namespace quenx::quninstall {
namespace {

constexpr std::wstring_view kHklm = L"HKEY_LOCAL_MACHINE\\";

std::wstring ToWide(std::string_view bytes, UINT codePage)
{
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    // The first pass asks for the needed length and the second converts into a string of exactly
    // that size; a failed conversion yields an empty line.
    const int needed = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring text(static_cast<size_t>(needed), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), needed);
    return text;
}

// The text between `open` and the first `close` after it, when `line` starts with `open`.
std::optional<std::wstring> Between(std::wstring_view line, std::wstring_view open, std::wstring_view close)
{
    if (!line.starts_with(open)) return std::nullopt;
    const auto end = line.find(close, open.size());
    if (end == std::wstring_view::npos) return std::nullopt;
    return std::wstring(line.substr(open.size(), end - open.size()));
}

std::optional<LogEntry> ParseRegistryLine(std::wstring_view line, std::wstring_view keyword)
{
    if (!line.starts_with(keyword)) return std::nullopt;
    line.remove_prefix(keyword.size());
    auto key = Between(line, L"\"", L"\" \"");
    if (!key || !std::wstring_view(*key).starts_with(kHklm)) return std::nullopt;
    // Leaves the opening quote of the value name first. Example: "HKEY_LOCAL_MACHINE\Software\X"
    // "Path"="C:\X" gives the key Software\X and the name Path.
    line.remove_prefix(1 + key->size() + 2);  // quote, key, quote blank
    auto name = Between(line, L"\"", L"\"=\"");
    if (!name) return std::nullopt;
    return LogEntry{EntryKind::RegistryValue, key->substr(kHklm.size()), *name};
}

} // namespace

std::vector<std::wstring> SplitLogLines(std::string_view bytes, UINT codePage)
{
    std::vector<std::wstring> lines;
    size_t at = 0;
    // Every split piece becomes a line, so empty input gives one empty line and a trailing line
    // feed adds an empty last line.
    while (at <= bytes.size()) {
        size_t end = bytes.find('\n', at);
        const bool last = end == std::string_view::npos;
        if (last) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        // The final piece, which has no line feed after it, keeps any carriage returns.
        if (!last)
            while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(ToWide(line, codePage));
        if (last) break;
        at = end + 1;
    }
    return lines;
}

std::optional<LogEntry> ParseLogLine(std::wstring_view line)
{
    if (line.starts_with(L"CreateDirectory: \"") && line.ends_with(L"\" created")) {
        const size_t open = std::wstring_view(L"CreateDirectory: \"").size();
        const size_t close = std::wstring_view(L"\" created").size();
        // Covers a line whose prefix quote is also its suffix quote, such as CreateDirectory: "
        // created, which is 26 characters, below 18 + 9.
        if (line.size() < open + close) return std::nullopt;
        return LogEntry{EntryKind::FolderCreated, std::wstring(line.substr(open, line.size() - open - close)), {}};
    }
    if (auto link = Between(line, L"CreateShortCut: out: \"", L"\", in: \""))
        return LogEntry{EntryKind::Shortcut, *link, {}};
    if (auto value = ParseRegistryLine(line, L"WriteRegStr: ")) return value;
    if (auto value = ParseRegistryLine(line, L"WriteRegDWORD: ")) return value;
    if (line.starts_with(L"File: wrote ")) {
        const auto open = line.find(L" to \"");
        if (open == std::wstring_view::npos || !line.ends_with(L"\"")) return std::nullopt;
        // The first occurrence of the 5-character " to " marker counts. Example: File: wrote 1024
        // to "C:\X\a.dll" gives C:\X\a.dll.
        const size_t start = open + 5;
        if (line.size() < start + 1) return std::nullopt;
        return LogEntry{EntryKind::FileWritten, std::wstring(line.substr(start, line.size() - start - 1)), {}};
    }
    return std::nullopt;
}

std::vector<LogEntry> ReadLogEntries(std::string_view bytes, UINT codePage)
{
    std::vector<LogEntry> entries;
    for (const auto& line : SplitLogLines(bytes, codePage))
        if (auto entry = ParseLogLine(line)) entries.push_back(std::move(*entry));
    return entries;
}

} // namespace quenx::quninstall
