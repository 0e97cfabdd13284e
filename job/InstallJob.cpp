/*
 * Carries out an installation plan step by step. RunInstallJob builds the wizard plan, runs each
 * step through ExecuteStep on the install thread and brackets the run with posted progress
 * messages. RunQuietInstall applies command-line overrides to the settings and runs the quiet plan
 * with no window. ExecuteStep maps each step kind either to a runner or to one of the local
 * helpers, which copy the setup files, write the choices back into the copied Setup.ini and set up
 * the shared thumbnail component. A failing step stops the run unless the step is marked Tolerate.
 */
#include "job/InstallJob.h"

#include "app/InstalledState.h"
#include "framework/Paths.h"
#include "framework/Text.h"
#include "job/Components.h"
#include "job/InstallMessages.h"
#include "ops/Folders.h"
#include "ops/MsiRunner.h"
#include "ops/Registration.h"
#include "ops/Runners.h"

namespace quenx {
namespace {

void CopyOverwriting(const std::wstring& from, const std::wstring& to)
{
    ::CopyFileW(from.c_str(), to.c_str(), FALSE);  // result not looked at
}

void CopySetupFiles(const SetupConfig& config, const std::wstring& sourceDir)
{
    const std::wstring& target = config.targetDir;
    CopyOverwriting(sourceDir + L"\\Setup.exe", target + L"\\Setup.exe");
    CopyOverwriting(sourceDir + L"\\IntallerRes.dll", target + L"\\IntallerRes.dll");
    CopyOverwriting(sourceDir + L"\\QUninstall.exe", target + L"\\QUninstall");
    CopyOverwriting(sourceDir + L"\\Setup.ini", target + L"\\Setup.ini");
}

// The component choices (and, outside new installations, the workspace) into the copied Setup.ini.
void WriteBackChoices(const SetupConfig& config)
{
    // This reads the Setup.ini that CopySetupFiles placed in the target folder; when that file is
    // absent, nothing is written.
    const std::wstring ini = InstalledSetupIni(config.targetDir);
    if (!FileExists(ini)) return;
    // Section i matches subPackages[i]. For example, a component at index 2 with check 1 gets
    // check=1 in ComponentSection(2).
    for (size_t i = 0; i < config.subPackages.size(); ++i) {
        const std::wstring check = std::to_wstring(config.subPackages[i].check);
        ::WritePrivateProfileStringW(ComponentSection(i).c_str(), L"check", check.c_str(), ini.c_str());
    }
    if (config.mode != SetupMode::Install) WriteWorkspaceChoice(ini, config.classicWorkspace);
}

// The maker's shared folder under the common program files, the thumbnail component copied there and
// registered. False only when the registration fails.
bool InstallSharedThumbnail(const SetupConfig& config)
{
    const auto common = GetCommonFilesFolder();
    if (!common) return true;  // nothing to copy: registering a missing file counts as done
    // shared ends with a backslash, so file names are appended directly, giving <common
    // files>\<companyName>\dwgthumb.dll.
    const std::wstring shared = *common + L"\\" + config.companyName + L"\\";
    CreateFolderTree(shared, config);
    const std::wstring copy = shared + L"dwgthumb.dll";
    CopyOverwriting(config.targetDir + L"\\dwgthumb.dll", copy);
    // The copy result is ignored; only the registration decides the step, which the plan marks
    // ReportRegister.
    return RegisterServerDll(copy);
}

void ReportFailure(const InstallStep& step, const SetupConfig& config, const std::wstring& failedName)
{
    // Tolerate steps never reach here, so exactly one of the two branches applies to any reported
    // step.
    if (step.onFailure == OnFailure::ReportInstall) ReportInstallFailure(config, failedName);
    if (step.onFailure == OnFailure::ReportRegister) ReportRegisterFailure(config, failedName);
}

} // namespace

bool ExecuteStep(const InstallStep& step, SetupConfig& config, const std::wstring& sourceDir, HWND progressWindow,
                 std::wstring& failedName)
{
    // This is preset to the plan's short name so that every failing kind reports something; only
    // Components replaces it with the item that actually failed.
    failedName = step.failureName;
    switch (step.kind) {
    // This writes the shared atomic that the progress bar reads when it paints, and it cannot
    // fail.
    case StepKind::SetStage: InstallStage = step.stage; return true;
    case StepKind::RunQuiet: return RunQuiet(step.path, progressWindow);
    case StepKind::RunPassive: return RunPassive(step.path, progressWindow);
    case StepKind::RunWithArguments: return RunWithArguments(step.path, step.arguments, progressWindow);
    case StepKind::InstallMsi: return InstallMsi(step.path, progressWindow);
    case StepKind::Components: {
        const auto result = InstallComponents(progressWindow, config, sourceDir);
        failedName = result.failedItem;
        return result.ok;
    }
    case StepKind::PostStepStarted: PostToProgress(progressWindow, WM_STEP_STARTED); return true;
    case StepKind::CopySetupFiles: CopySetupFiles(config, sourceDir); return true;
    case StepKind::WriteBackChoices: WriteBackChoices(config); return true;
    case StepKind::SharedThumbnail: return InstallSharedThumbnail(config);
    // This runs quenx.exe from the target folder, hidden, with the register-server arguments; no
    // progress window is involved.
    case StepKind::RegisterComServer: return RunHidden(step.path, kRegisterServerArguments);
    case StepKind::RunRegistryWriter: return RunWithProductProperties(config, step.path, progressWindow);
    case StepKind::RegisterInstallation: RegisterInstallation(config); return true;
    // The file may not exist; the delete result is ignored and the step always succeeds.
    case StepKind::DeleteOldUninstaller: ::DeleteFileW((config.targetDir + L"\\uninst.exe").c_str()); return true;
    case StepKind::PostStepFinished: PostToProgress(progressWindow, WM_STEP_FINISHED); return true;
    }
    // This is reached only for a kind outside the listed enumerators, which counts as success.
    return true;
}

void RunInstallJob(HWND progressWindow, SetupConfig& config)
{
    RunInstallJob(progressWindow, config, ProgramFolder());
}

void RunInstallJob(HWND progressWindow, SetupConfig& config, const std::wstring& sourceDir)
{
    try {
        // The start message is posted before anything else, so the page sees a start even in
        // Remove mode, where no step runs.
        PostToProgress(progressWindow, WM_INSTALL_STARTED);
        if (config.mode == SetupMode::Remove) {
            PostToProgress(progressWindow, WM_INSTALL_SUCCEEDED);
            return;
        }
        // The plan is built once per run. CountInstallSteps builds the same plan, so the bar's
        // total matches the WM_STEP_FINISHED messages of a full run.
        const InstallPlan plan = PlanWizardJob({config, sourceDir, IsInstallerClassMissing()});
        for (const auto& step : plan) {
            std::wstring failedName;
            // failedName is fresh for each step, so a name from an earlier tolerated failure never
            // leaks into a report.
            if (ExecuteStep(step, config, sourceDir, progressWindow, failedName)) continue;
            if (step.onFailure == OnFailure::Tolerate) continue;
            // The report comes before WM_INSTALL_FAILED, so the page learns of the failure only
            // after ReportFailure returns; no later step runs.
            ReportFailure(step, config, failedName);
            PostToProgress(progressWindow, WM_INSTALL_FAILED);
            return;
        }
        PostToProgress(progressWindow, WM_INSTALL_SUCCEEDED);
    } catch (...) {
        // Out of memory or a broken string: the job cannot go on, and the page must not wait for ever.
        PostToProgress(progressWindow, WM_INSTALL_FAILED);
    }
}

int CountInstallSteps(const SetupConfig& config)
{
    // This uses ProgramFolder() as the source, the same folder the one-argument RunInstallJob
    // uses. Paths do not change the count; only which steps are present does.
    return CountFinishedSteps(PlanWizardJob({config, ProgramFolder(), IsInstallerClassMissing()}), config);
}

bool RunQuietInstall(SetupConfig& config, const CommandLineOptions& options)
{
    return RunQuietInstall(config, options, ProgramFolder());
}

bool RunQuietInstall(SetupConfig& config, const CommandLineOptions& options, const std::wstring& sourceDir)
{
    // The overrides are applied before planning because the plan reads config.targetDir for the
    // collaboration arguments and the COM server path, and config.num to decide whether the COM
    // server is registered.
    if (const auto target = options.find(L"TARGETDIR"); target != options.end())
        config.targetDir = UnquoteFolderOption(target->second);
    if (const auto num = options.find(L"NUM"); num != options.end()) config.num = ParseLeadingInt(num->second);
    WriteProductKey(config);

    // No window is passed, so every PostToProgress inside the steps does nothing. The quiet plan
    // never plans the Windows Installer update, so installerClassMissing is passed as false.
    for (const auto& step : PlanQuietInstall({config, sourceDir, false})) {
        std::wstring failedName;
        // The first failure not marked Tolerate ends the run with false and no report; failedName
        // is filled but not used here.
        if (!ExecuteStep(step, config, sourceDir, nullptr, failedName) && step.onFailure != OnFailure::Tolerate)
            return false;
    }
    return true;
}

} // namespace quenx
