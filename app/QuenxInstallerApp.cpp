#include "app/QuenxInstallerApp.h"

#include "app/InstalledState.h"
#include "app/MessageTable.h"
#include "app/Probes.h"
#include "app/SetupConfig.h"
#include "framework/Dialog.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"
#include "ops/MsiLibrary.h"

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
    try {
        exitCode = RunStartup();
    } catch (...) {
        // Out of memory or a broken text: the run ends as a failure of the road it was on. What the
        // road held (files, windows, its threads) was released on the way out, and a quiet run still
        // answers with an exit code instead of ending in a crash report.
        exitCode = failureCode_;
    }
    EndRun();
    return false;  // no message loop: every page runs its own
}

void CQuenxInstallerApp::PrepareInteractiveRoads()
{
    // 1. The common controls of the pages. A quiet run and a run refused at start-up never need them,
    // so only the interactive roads pay for them. Rich edit comes with the licence page and OLE with
    // the first browser dialog (the browser host sets it up), each when it is first shown.
    RegisterCommonControls();
}

int CQuenxInstallerApp::RunStartup()
{
    SetupConfig& config = TheSetupConfig();
    failureCode_ = kExitInstallFailed;

    // A quiet command line is known before the first check, by the same rule that picks the road at
    // step 13: nobody watches such a run, so from here on every box answers itself with its default
    // and the exit code tells why the run ended.
    {
        CommandLineOptions early;
        ParseCommandLine(commandLine, early);
        SetUnattended(SelectRoad(early) != Road::Interactive);
    }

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
    if (!IsUnattended()) PrepareInteractiveRoads();
    return RunChosenRoad();
}

int CQuenxInstallerApp::ResolveEditionConflict(EditionVerdict verdict)
{
    SetupConfig& config = TheSetupConfig();
    const std::wstring conflict = verdict == EditionVerdict::Conflict32BitInstalled
                                      ? LoadMessage(kMsg32BitInstalled, builtin::k32BitInstalled)
                                      : LoadMessage(kMsg64BitInstalled, builtin::k64BitInstalled);
    const std::wstring question = conflict + LoadMessage(kMsgConfirmUninstall, builtin::kConfirmUninstall);
    // A quiet run answers No: an unattended deployment never removes an installation it did not ask about.
    if (AskYesNo(question, config.displayName) != IDYES) return kExitOtherEdition;

    failureCode_ = kExitRemovalFailed;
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
    switch (SelectRoad(options)) {
    case Road::QuietUninstall: {
        failureCode_ = kExitRemovalFailed;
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
    return CWinApp::ExitInstance();
}

} // namespace quenx
