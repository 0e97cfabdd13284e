/*
 * Writes the uninstall entry under HKEY_LOCAL_MACHINE, journals those values in install.log,
 * creates the desktop and program-menu shortcuts, and finally logs the uninstaller file lines. The
 * registry key is released before the shortcuts are made. A key that cannot be opened or created
 * ends the work right after its message box.
 */
#include "ops/Registration.h"

#include "app/InstalledState.h"
#include "app/MessageTable.h"
#include "framework/MessageBox.h"
#include "framework/Registry.h"
#include "framework/Text.h"
#include "ops/InstallLog.h"
#include "ops/Shortcuts.h"

#include <utility>
#include <vector>

namespace quenx {
namespace {

// A registry value name, pointing to a string literal, paired with its data.
struct EntryValue {
    const wchar_t* name;
    std::wstring data;
};

} // namespace

std::wstring BuildTransplantArguments(const SetupConfig& config)
{
    // Underscores in the language become hyphens, e.g. en_US gives /language 'en-US'; each value
    // sits inside single quotes.
    return L"/company '" + config.companyName + L"' /product '" + config.productShortName + L"' /language '" +
           ReplaceAll(config.language, L'_', L'-') + L"' /version '" + config.migrateVersion + L"'";
}

void RegisterInstallation(SetupConfig& config, MessageTable& messages)
{
    const std::wstring keyPath = UninstallKeyPath(config);
    UniqueKey key = OpenOrCreateHklmKey(keyPath);
    if (!key) {
        // When the key cannot be had, nothing is written or logged and no shortcut is made.
        AppMessageBox(messages.Load(kMsgRegistryFailed, builtin::kRegistryFailed));
        return;
    }

    const std::wstring suffix = messages.Load(kMsgEditionSuffix, builtin::kEditionSuffix);
    // An empty suffix leaves the plain display name; otherwise Name and suffix Pro give "Name -
    // Pro".
    const std::wstring displayName = suffix.empty() ? config.displayName : config.displayName + L" - " + suffix;
    const std::vector<EntryValue> values = {
        {L"InstallLocation", config.targetDir},
        {L"DisplayName", displayName},
        {L"DisplayIcon", config.targetDir + L"\\quenx.exe"},
        {L"UninstallString", config.targetDir + L"\\setup.exe"},
        {L"Platform", config.setupIs64Bit != 0 ? L"x64" : L"x86"},
        {L"Publisher", messages.Load(kMsgPublisher, builtin::kPublisher)},
        {L"HelpLink", messages.Load(kMsgHelpLink, builtin::kHelpLink)},
    };
    // The results of the writes are not checked; the loop goes on regardless.
    for (const auto& value : values) WriteStringValue(key.Get(), value.name, value.data);

    // The log names DisplayName first, and without the edition suffix.
    const InstallLog log(config);
    // Example: key path Software\X gives "HKEY_LOCAL_MACHINE\Software\X" and a blank, the prefix
    // of every logged value.
    const std::wstring logKey = L"\"HKEY_LOCAL_MACHINE\\" + keyPath + L"\" ";
    auto logString = [&](const wchar_t* name, const std::wstring& data) {
        log.WriteLine(L"WriteRegStr: " + logKey + L"\"" + name + L"\"=\"" + data + L"\"");
    };
    logString(L"DisplayName", config.displayName);
    for (const auto& value : values)
        if (std::wstring_view(value.name) != L"DisplayName") logString(value.name, value.data);
    // This DWORD line is only journalled; no Version value is written to the key here.
    log.WriteLine(L"WriteRegDWORD: " + logKey + L"\"Version\"=\"56\"");
    // The key is closed before the shortcuts are made, since they do not use it.
    key.Reset();

    const std::wstring& dir = config.targetDir;
    // The locations go to CreateShortcut as plain ints.
    const int desktop = static_cast<int>(ShortcutLocation::Desktop);
    const int programs = static_cast<int>(ShortcutLocation::Programs);
    CreateShortcut(config.displayName, dir + L"\\quenx.exe", desktop, config);
    CreateShortcut(config.displayName, dir + L"\\quenx.exe", programs, config);
    CreateShortcut(messages.Load(kMsgUninstallShortcut, builtin::kUninstallShortcut), dir + L"\\setup.exe", programs,
                   config);
    CreateShortcut(messages.Load(kMsgOleConverterShortcut, builtin::kOleConverterShortcut), dir + L"\\doconv.exe",
                   programs, config);
    CreateShortcut(messages.Load(kMsgPalettesShortcut, builtin::kPalettesShortcut),
                   dir + L"\\ToolpalettesImporter.exe", programs, config);
    // The three migration-tool shortcuts go into the program-menu subfolder named by
    // config.migrateFolderName.
    CreateShortcutInSubfolder(config.migrateFolderName, config.migratePrevious, dir + L"\\cfgTransplant.exe",
                              BuildTransplantArguments(config), programs, config);
    CreateShortcutInSubfolder(config.migrateFolderName, config.migrateExport, dir + L"\\cfgrestore.exe", L"/e",
                              programs, config);
    CreateShortcutInSubfolder(config.migrateFolderName, config.migrateImport, dir + L"\\cfgrestore.exe", L"/i",
                              programs, config);

    // These two lines record the uninstaller file for the log's reader; nothing here writes that
    // file.
    log.WriteLine(L"File: overwriteflag=4, allowskipfilesflag=0, name=\"QUninstall\"");
    log.WriteLine(L"File: wrote 341000 to \"" + dir + L"\\QUninstall\"");
}

} // namespace quenx
