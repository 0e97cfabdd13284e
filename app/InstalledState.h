#pragma once
// An earlier installation (the uninstall entry) and the product setup key under the maker's name.
#include "app/SetupConfig.h"

#include <string>

namespace quenx {

inline constexpr wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Uninstall\<displayName>_<language>
std::wstring UninstallKeyPath(const SetupConfig& config);
// SOFTWARE\<companyName>\<productShortName>\<productShortName>_Setup
std::wstring ProductKeyPath(const SetupConfig& config);

// Sets installed, installedIs64Bit, mode and (when installed) targetDir.
void ReadInstalledState(SetupConfig& config);
// Sets productShortName (message 1996) and writes path, language, NUM, NetTest; message 2003 when the
// key can be neither opened nor created.
void WriteProductKey(SetupConfig& config);

} // namespace quenx
