#pragma once
// The installation as data: which programs run, in which order, which are required. The wizard job
// and the quiet installation walk a plan; the progress page counts its steps from the same plan.
#include "app/SetupConfig.h"

#include <string>
#include <vector>

namespace quenx {

enum class StepKind {
    SetStage,            // InstallStage = stage
    RunQuiet,            // path (" -q -norestart"), posts step messages
    RunPassive,          // path (" -passive -norestart"), posts step messages
    RunWithArguments,    // path + arguments, posts step messages
    InstallMsi,          // path, posts step messages
    Components,          // the optional component loop
    PostStepStarted,     // the job's own WM_STEP_STARTED
    CopySetupFiles,      // Setup.exe, IntallerRes.dll, QUninstall, Setup.ini into the target folder
    WriteBackChoices,    // check keys (and CLASSIC outside new installations) into the copied Setup.ini
    SharedThumbnail,     // the maker's shared folder, the dwgthumb.dll copy and its registration
    RegisterComServer,   // quenx.exe -Regserver
    RunRegistryWriter,   // the product's registry writer with the product property line
    RegisterInstallation,
    DeleteOldUninstaller,
    PostStepFinished,    // the job's own last WM_STEP_FINISHED
};

enum class OnFailure {
    Tolerate,             // go on
    ReportInstall,        // "<name>,Failed to install,Please reinstall!" (quiet: return false)
    ReportRegister,       // "<name>,Failed to Register,Please reinstall!" (quiet: return false)
};

struct InstallStep {
    StepKind kind = StepKind::SetStage;
    std::wstring path;        // program or package
    std::wstring arguments;   // RunWithArguments only
    std::wstring failureName; // short name in the failure report
    OnFailure onFailure = OnFailure::Tolerate;
    int stage = 0;            // SetStage only
};

using InstallPlan = std::vector<InstallStep>;

struct PlanInputs {
    const SetupConfig& config;
    std::wstring sourceDir;       // folder of the running setup, no trailing backslash
    bool installerClassMissing;   // "WindowsInstaller.Installer" does not resolve
};

// The wizard job's steps for a run whose mode is not Remove.
InstallPlan PlanWizardJob(const PlanInputs& inputs);
// The quiet installation's steps.
InstallPlan PlanQuietInstall(const PlanInputs& inputs);

// WM_STEP_FINISHED messages a wholly successful wizard run posts: one per step that posts step
// messages, one per checked package item, and the job's own final one.
int CountFinishedSteps(const InstallPlan& plan, const SetupConfig& config);

// The product's registry writer in the medium's files folder, for this setup's edition.
const wchar_t* RegistryWriterName(const SetupConfig& config);

// True when "WindowsInstaller.Installer" does not resolve to a class.
bool IsInstallerClassMissing();

} // namespace quenx
