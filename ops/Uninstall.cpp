#include "ops/Uninstall.h"

#include "framework/ComScope.h"
#include "framework/Paths.h"
#include "ops/ProcessStarter.h"
#include "ops/RemovalWindow.h"
#include "ops/Runners.h"

#include <shellapi.h>

#include <optional>

namespace quenx {
namespace {

// What the uninstaller needs beside itself: from the target folder into the temporary folder.
struct UninstallerFile {
    const wchar_t* installed;  // after targetDir
    const wchar_t* copy;       // after the temporary folder, which ends with a backslash
};
constexpr UninstallerFile kUninstallerFiles[] = {
    {L"\\QUninstall", L"QUninstall.exe"},
    {L"\\install.log", L"install.log"},
    {L"\\IntallerRes.dll", L"IntallerRes.dll"},
};

void UnregisterProductPrograms(const SetupConfig& config)
{
    // A missing program counts as done; one that cannot be started is reported, and the removal goes on.
    if (!RunHidden(config.targetDir + L"\\quenx.exe", kUnregisterServerArguments))
        ReportRegisterFailure(config, L"quenx.exe");
    if (!RunHidden(config.targetDir + L"\\mivounist.exe", L" /S")) ReportRegisterFailure(config, L"mivounist.exe");
}

void RemoveInstallerPackage(const RemovalParts& parts)
{
    // Whether msiexec could start and how it ended is not looked at. The command line names it by
    // its bare name; the program file is the system's, so an msiexec.exe beside the setup never runs.
    if (parts.msiexecProgram.empty()) return;
    StartAndWait(ChildLaunch{BuildMsiRemovalCommandLine(), kRunnerLineMaxUnits, ChildWindow::ChildDecides,
                             parts.msiexecProgram});
}

// The temporary folder with its closing backslash; nullopt when it does not fit a 260-unit buffer.
std::optional<std::wstring> TemporaryFolder()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return std::wstring(buffer, length);
}

bool CopyOver(const std::wstring& from, const std::wstring& to)
{
    return ::CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
}

// The uninstaller and what it reads, copied into the temporary folder; the folder, or nullopt when
// a copy failed.
std::optional<std::wstring> CopyUninstallerToTemp(const SetupConfig& config)
{
    auto temp = TemporaryFolder();
    if (!temp) return std::nullopt;
    for (const auto& file : kUninstallerFiles)
        if (!CopyOver(config.targetDir + file.installed, *temp + file.copy)) return std::nullopt;
    return temp;
}

bool OpenWithShell(const std::wstring& program, const wchar_t* parameters)
{
    // The shell may hand the start to an extension, which needs COM on this thread.
    const ComScope com;
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", program.c_str(), parameters, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

} // namespace

RemovalParts DefaultRemovalParts()
{
    return RemovalParts{[] { return OpenRemovalWindow(); }, SystemProgramPath(L"msiexec.exe")};
}

std::wstring BuildMsiRemovalCommandLine()
{
    return std::wstring(L"msiexec ") + L" -x" + L" " + kRemovedProductCode + L" -q";
}

bool UninstallProduct(SetupConfig& config)
{
    return UninstallProduct(config, DefaultRemovalParts());
}

bool UninstallProduct(SetupConfig& config, const RemovalParts& parts)
{
    // The window ends with this scope on every road; the successful one closes it before the start.
    const std::unique_ptr<RemovalWindow> window = parts.openWindow ? parts.openWindow() : nullptr;
    UnregisterProductPrograms(config);
    RemoveInstallerPackage(parts);
    const auto temp = CopyUninstallerToTemp(config);
    if (!temp) return false;
    if (window) window->Close();
    return OpenWithShell(*temp + L"QUninstall.exe", L"/norestart");
}

bool RollBackFailedInstall(const SetupConfig& config)
{
    return RollBackFailedInstall(config, ProgramFolder());
}

bool RollBackFailedInstall(const SetupConfig& config, const std::wstring& setupFolder)
{
    if (!CopyOver(config.targetDir + L"\\install.log", setupFolder + L"\\install.log")) return false;
    return OpenWithShell(setupFolder + L"\\QUninstall.exe", L"/quiet /norestart");
}

} // namespace quenx
