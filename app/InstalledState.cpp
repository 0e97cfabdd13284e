/*
 * Reads whether an earlier installation exists, using its uninstall entry under HKLM, and writes
 * the product setup key. ReadInstalledState fills installed, installedIs64Bit and targetDir. It
 * falls back to a fresh install whenever the entry, its Platform value or its InstallLocation size
 * can't be read. WriteProductKey refreshes productShortName before building the key path from it,
 * then stores the target folder, language and the NUM and NetTest numbers.
 */
#include "app/InstalledState.h"

#include "app/MessageTable.h"
#include "framework/MessageBox.h"
#include "framework/Registry.h"
#include "framework/Text.h"

namespace quenx {
namespace {

constexpr DWORD kPlatformMaxBytes = 260;                        // bytes, terminator included
// 260 wide characters, or 520 bytes; the size query below compares bytes against this limit, so a
// longer location counts as not installed.
constexpr DWORD kLocationMaxBytes = 260 * sizeof(wchar_t);      // characters, terminator included

void MarkNotInstalled(SetupConfig& config)
{
    config.installed = false;
    config.mode = SetupMode::Install;
}

} // namespace

std::wstring UninstallKeyPath(const SetupConfig& config)
{
    return std::wstring(kUninstallRoot) + L"\\" + config.displayName + L"_" + config.language;
}

std::wstring ProductKeyPath(const SetupConfig& config)
{
    return L"SOFTWARE\\" + config.companyName + L"\\" + config.productShortName + L"\\" + config.productShortName +
           L"_Setup";
}

void ReadInstalledState(SetupConfig& config)
{
    UniqueKey entry = OpenHklmKey(UninstallKeyPath(config), KEY_READ);
    if (!entry) return MarkNotInstalled(config);

    const auto platform = ReadStringValue(entry.Get(), L"Platform", kPlatformMaxBytes);
    if (!platform) return MarkNotInstalled(config);
    config.installed = true;
    // Any Platform text other than exactly "x86", letter case included, marks the installation as
    // 64-bit.
    config.installedIs64Bit = *platform != L"x86";

    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(entry.Get(), L"InstallLocation", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        size > kLocationMaxBytes)
        return MarkNotInstalled(config);
    // A zero-sized InstallLocation keeps the entry installed with an empty target folder.
    if (size == 0) {
        config.targetDir.clear();
        return;
    }
    const auto location = ReadStringValue(entry.Get(), L"InstallLocation", kLocationMaxBytes);
    if (!location) return MarkNotInstalled(config);
    config.targetDir = *location;
}

void WriteProductKey(SetupConfig& config)
{
    // Reloaded here because ProductKeyPath builds the key path from productShortName.
    config.productShortName = Trim(LoadMessage(kMsgProductShortName, builtin::kProductShortName));
    const std::wstring path = ProductKeyPath(config);
    UniqueKey key = OpenOrCreateHklmKey(path);
    if (!key) {
        AppMessageBox(LoadMessage(kMsgRegistryFailed, builtin::kRegistryFailed));
        return;
    }
    WriteStringValue(key.Get(), L"path", config.targetDir);
    WriteStringValue(key.Get(), L"language", config.lcid);
    WriteDwordValue(key.Get(), L"NUM", static_cast<DWORD>(config.num));
    WriteDwordValue(key.Get(), L"NetTest", static_cast<DWORD>(config.netTest));
}

} // namespace quenx
