#include "app/QuenxInstallerApp.h"

#include "app/InstalledState.h"
#include "app/MessageTable.h"
#include "app/Probes.h"
#include "app/SetupConfig.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"
#include "ops/MsiLibrary.h"

#include <commctrl.h>
#include <ole2.h>

namespace quenx {
namespace {

constexpr wchar_t kConfigMissingText[] = L"Error:The lack of configuration file :Setup.ini";

} // namespace

EditionVerdict CheckEdition(const SetupConfig& config)
{
    if (!config.is64BitOs && config.setupIs64Bit == 1) return EditionVerdict::Needs64BitWindows;
    if (config.installed && config.setupIs64Bit != 0 && !config.installedIs64Bit)
        return EditionVerdict::Conflict32BitInstalled;
    if (config.installed && config.setupIs64Bit == 0 && config.is64BitOs && config.installedIs64Bit)
        return EditionVerdict::Conflict64BitInstalled;
    return EditionVerdict::Fits;
}

Road SelectRoad(CommandLineOptions& options)
{
    const bool quiet = !options.empty() && options[L"quiet"] != L"0";
    if (!quiet) return Road::Interactive;
    const auto uninstall = options.find(L"Uninstall");
    if (uninstall != options.end() && uninstall->second == L"1") return Road::QuietUninstall;
    return Road::QuietInstall;
}

int ExitCodeFor(RoadOutcome outcome, int failureCode)
{
    switch (outcome) {
    case RoadOutcome::Succeeded: return kExitSuccess;
    case RoadOutcome::Cancelled: return kExitCancelled;
    case RoadOutcome::RemovalFailed: return kExitRemovalFailed;
    case RoadOutcome::Failed: break;
    }
    return failureCode;
}

bool CQuenxInstallerApp::InitInstance()
{
    exitCode = RunStartup();
    EndRun();
    return false;  // no message loop: every page runs its own
}

int CQuenxInstallerApp::RunStartup()
{
    SetupConfig& config = TheSetupConfig();

    // 1. Rich edit for the licence text, the common controls, COM for the shell and the browser host.
    LoadSystemLibrary(L"riched20.dll");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
    ::InitCommonControlsEx(&controls);
    oleInitialized_ = SUCCEEDED(::OleInitialize(nullptr));

    // 2. Templates, pictures and icons come from the resource module; a missing module is silent.
    savedResourceHandle_ = GetResourceHandle();
    if (HMODULE module = MessageTable::Instance().Module()) SetResourceHandle(module);

    // 3. Shell integration needs no object of its own here.
    // 4.
    config.is64BitOs = IsNativeOs64Bit();

    // 5.-7.
    if (!IsUserAdmin()) {
        AppMessageBox(LoadMessage(kMsgNotAdmin, builtin::kNotAdmin));
        return kExitNotAdmin;
    }
    if (!FindNetFrameworkVersion(config)) {
        AppMessageBox(LoadMessage(kMsgNoNetFramework, builtin::kNoNetFramework));
        return kExitPlatform;
    }
    ProbeOfficeBitness(config);

    // 8. One setup at a time.
    const std::wstring mutexName = LoadMessage(kMsgMutexName, builtin::kMutexName);
    ::SetLastError(ERROR_SUCCESS);
    mutex_.Reset(::CreateMutexW(nullptr, TRUE, mutexName.c_str()));
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        mutex_.Reset();
        AppMessageBox(LoadMessage(kMsgAnotherInstance, builtin::kAnotherInstance));
        return kExitAnotherSetup;
    }

    // 9. The product must not run while it is being changed.
    while (IsProductRunning() != 0) {
        if (AppMessageBox(LoadMessage(kMsgProductRunning, builtin::kProductRunning), MB_RETRYCANCEL) != IDRETRY)
            return kExitCancelled;
    }

    // 10.-11.
    if (!LoadSetupConfig()) {
        AppMessageBox(kConfigMissingText);
        return kExitConfigMissing;
    }
    ReadInstalledState(config);

    // 12. Edition checks.
    switch (const EditionVerdict verdict = CheckEdition(config)) {
    case EditionVerdict::Needs64BitWindows:
        AppMessageBox(LoadMessage(kMsg64BitOn32BitOs, builtin::k64BitOn32BitOs));
        return kExitPlatform;
    case EditionVerdict::Conflict32BitInstalled:
    case EditionVerdict::Conflict64BitInstalled:
        return ResolveEditionConflict(verdict);
    case EditionVerdict::Fits:
        break;
    }

    // 13.-14.
    ParseCommandLine(commandLine, options);
    return RunChosenRoad();
}

int CQuenxInstallerApp::ResolveEditionConflict(EditionVerdict verdict)
{
    SetupConfig& config = TheSetupConfig();
    const std::wstring conflict = verdict == EditionVerdict::Conflict32BitInstalled
                                      ? LoadMessage(kMsg32BitInstalled, builtin::k32BitInstalled)
                                      : LoadMessage(kMsg64BitInstalled, builtin::k64BitInstalled);
    const std::wstring question = conflict + LoadMessage(kMsgConfirmUninstall, builtin::kConfirmUninstall);
    if (AskYesNo(question, config.displayName) != IDYES) return kExitOtherEdition;

    if (RunRemovalRoad(config) != RoadOutcome::Succeeded) {
        AppMessageBox(LoadMessage(kMsgUninstallFailed, builtin::kUninstallFailed));
        return kExitRemovalFailed;
    }
    // The removal runs on; the user starts the setup again afterwards.
    return kExitOtherEdition;
}

int CQuenxInstallerApp::RunChosenRoad()
{
    SetupConfig& config = TheSetupConfig();
    const Road road = SelectRoad(options);
    // Nobody watches a quiet run: its boxes answer themselves, its exit code tells the outcome.
    SetUnattended(road != Road::Interactive);
    switch (road) {
    case Road::QuietUninstall: {
        const auto target = options.find(L"TARGETDIR");
        if (target != options.end()) config.targetDir = UnquoteFolderOption(target->second);
        return ExitCodeFor(RunRemovalRoad(config), kExitRemovalFailed);
    }
    case Road::QuietInstall:
        return ExitCodeFor(RunQuietInstallRoad(config, options), kExitInstallFailed);
    case Road::Interactive:
        break;
    }

    if (config.installed) return ExitCodeFor(RunMaintenanceRoad(config), kExitInstallFailed);

    const RoadOutcome outcome = RunInstallRoad(config);
    // The information page follows the wizard whatever its outcome.
    const std::wstring address = FetchInfoPageAddress(config);
    if (!address.empty()) ShowInfoPage(BuildInfoPageUrl(address, config));
    return ExitCodeFor(outcome, kExitInstallFailed);
}

void CQuenxInstallerApp::EndRun()
{
    // 15.
    TheSetupConfig().subPackages.clear();
    mutex_.Reset();
}

int CQuenxInstallerApp::ExitInstance()
{
    FreeMsiLibrary();
    if (savedResourceHandle_) SetResourceHandle(savedResourceHandle_);
    if (oleInitialized_) ::OleUninitialize();
    return CWinApp::ExitInstance();
}

} // namespace quenx
