#pragma once
// Removal and rollback. Both hand the work to the product's uninstaller, QUninstall.exe, which reads
// install.log (and finds IntallerRes.dll) in its own folder; both return as soon as it is started.
#include "app/SetupConfig.h"

#include <functional>
#include <memory>
#include <string>

namespace quenx {

// The Windows Installer package that the removal takes away with msiexec.
inline constexpr wchar_t kRemovedProductCode[] = L"{6B1F3C2A-90D4-4E57-A1C8-3F2E7D9B0C41}";

// The window shown while the removal is prepared, on a thread of its own. Close() sends the close
// request once the window exists and returns when the window and its thread are gone; destroying an
// open window does the same, so no road leaves it behind.
class RemovalWindow {
public:
    RemovalWindow() = default;
    virtual ~RemovalWindow() = default;
    RemovalWindow(const RemovalWindow&) = delete;
    RemovalWindow& operator=(const RemovalWindow&) = delete;
    virtual void Close() = 0;
};

// What the removal takes from its surroundings; tests replace single parts.
struct RemovalParts {
    // Opens the removal window; the removal goes on at once, without waiting for the window.
    std::function<std::unique_ptr<RemovalWindow>()> openWindow;
    // The program file behind the msiexec command line: the system folder's msiexec.exe.
    std::wstring msiexecProgram;
};
RemovalParts DefaultRemovalParts();

// "msiexec  -x {6B1F3C2A-90D4-4E57-A1C8-3F2E7D9B0C41} -q"
std::wstring BuildMsiRemovalCommandLine();

// Unregisters the product's programs, removes its Windows Installer package, copies the
// uninstaller, install.log and the resource module into the temporary folder and starts the copy
// with "/norestart". True when the uninstaller was started.
bool UninstallProduct(SetupConfig& config = TheSetupConfig());
bool UninstallProduct(SetupConfig& config, const RemovalParts& parts);

// Copies install.log from the target folder beside the running setup and starts the uninstaller
// there with "/quiet /norestart". True when it was started.
bool RollBackFailedInstall(const SetupConfig& config = TheSetupConfig());
// The same with the setup's folder given (no trailing backslash).
bool RollBackFailedInstall(const SetupConfig& config, const std::wstring& setupFolder);

} // namespace quenx
