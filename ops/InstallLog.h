#pragma once
// install.log in the target folder: the journal of what the installation created beyond the
// product files (folders, shortcuts, uninstall values, the uninstaller). The product's uninstaller
// reads it, so the bytes are an external format: the system ANSI code page, no byte-order mark,
// and every entry preceded by the line break 0D 0D 0A.
#include "app/SetupConfig.h"

#include <string>
#include <string_view>

namespace quenx {

class InstallLog {
public:
    // An entry holds at most this many UTF-16 units, and at most this many bytes once converted.
    static constexpr size_t kMaxEntryUnits = 257;
    static constexpr size_t kMaxEntryBytes = 257;

    explicit InstallLog(const SetupConfig& config = TheSetupConfig()) noexcept : config_(config) {}

    // Appends one entry to targetDir\install.log: open, append, close. A log that cannot be opened
    // drops the entry without a word. A longer entry is cut at the last whole character that fits.
    void WriteLine(std::wstring_view text) const;

    // The file the next entry goes to.
    std::wstring Path() const;

    // The bytes of one entry in `codePage`, line break included, cut to the limits above.
    static std::string EncodeEntry(std::wstring_view text, UINT codePage = CP_ACP);

private:
    const SetupConfig& config_;
};

} // namespace quenx
