#pragma once
// Undoing what install.log records: shortcut files, the uninstaller file, the uninstall entry's values
// and key (32-bit view of HKEY_LOCAL_MACHINE), and the folders the setup made (only when empty,
// deepest first). Every step is reported; nothing else is touched.
#include "demo/quninstall/LogReader.h"

#include <string>
#include <vector>

namespace quenx::quninstall {

enum class Outcome { Removed, Absent, Kept, Failed };

struct UndoStep {
    Outcome outcome;
    std::wstring kind;  // "shortcut", "file", "value", "key", "folder"
    std::wstring what;
};

std::vector<UndoStep> UndoEntries(const std::vector<LogEntry>& entries);

// "removed", "absent", "kept" (a folder that is not empty), "failed"
const wchar_t* OutcomeName(Outcome outcome);

} // namespace quenx::quninstall
