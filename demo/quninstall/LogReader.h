#pragma once
// Reading install.log, the journal the setup leaves in the target folder: which lines there are and
// what each one says was created. The bytes are in the ANSI code page; any run of carriage returns
// before a line feed is one line break (the setup writes 0D 0D 0A).
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenx::quninstall {

enum class EntryKind {
    FolderCreated,   // CreateDirectory: "<folder>" created
    Shortcut,        // CreateShortCut: out: "<link file>", in: "<target> ", ...
    RegistryValue,   // WriteRegStr / WriteRegDWORD: "HKEY_LOCAL_MACHINE\<key>" "<name>"="<data>"
    FileWritten,     // File: wrote <n> to "<file>"
};

struct LogEntry {
    EntryKind kind;
    std::wstring path;       // folder, link file, key (below HKEY_LOCAL_MACHINE) or file
    std::wstring valueName;  // RegistryValue only

    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

// The lines of the file, converted from `codePage`, line breaks removed.
std::vector<std::wstring> SplitLogLines(std::string_view bytes, UINT codePage = CP_ACP);
// What one line records; nullopt for lines that record nothing to undo.
std::optional<LogEntry> ParseLogLine(std::wstring_view line);
// Every entry of the file, in file order.
std::vector<LogEntry> ReadLogEntries(std::string_view bytes, UINT codePage = CP_ACP);

} // namespace quenx::quninstall
