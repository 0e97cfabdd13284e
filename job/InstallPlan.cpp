/*
 * Builds the two installation plans as ordered lists of steps and counts the progress units a
 * wizard plan yields. PlanBuilder holds references to the inputs and their settings, offers path
 * helpers under the source folder's Msi and files subfolders, and appends steps with a failure
 * policy. The planning functions call its groups in a fixed order and then take the finished
 * vector. Which steps appear depends on the setup's bitness, the operating system, the mode and,
 * for the quiet plan, config.num.
 */
#include "job/InstallPlan.h"

#include "job/Components.h"
#include "job/InstallStage.h"

#include <objbase.h>

namespace quenx {
namespace {

class PlanBuilder {
public:
    // Only references are kept, so inputs and its config must outlive the builder.
    explicit PlanBuilder(const PlanInputs& inputs) : in_(inputs), config_(inputs.config) {}

    // For example, sourceDir C:\Media and name a.msi give C:\Media\Msi\a.msi, so sourceDir must
    // lack a trailing backslash.
    std::wstring Msi(const wchar_t* name) const { return in_.sourceDir + L"\\Msi\\" + name; }
    std::wstring Files(const wchar_t* name) const { return in_.sourceDir + L"\\files\\" + name; }

    // Steps default to Tolerate, so only calls that name a policy can stop a run.
    void Add(StepKind kind, std::wstring path = {}, std::wstring failureName = {},
             OnFailure onFailure = OnFailure::Tolerate, std::wstring arguments = {})
    {
        plan_.push_back(InstallStep{kind, std::move(path), std::move(arguments), std::move(failureName), onFailure, 0});
    }
    void Stage(int stage)
    {
        InstallStep step;
        step.kind = StepKind::SetStage;
        step.stage = stage;
        plan_.push_back(std::move(step));
    }
    void Required(StepKind kind, const std::wstring& folderPath, const wchar_t* name)
    {
        Add(kind, folderPath, name, OnFailure::ReportInstall);
    }
    // A 32-bit setup gets the x86 runtimes and, on a 64-bit system, the x64 ones as well; a 64-bit
    // setup gets x64 only. With bothOfEachPair, each architecture gets a second runtime package,
    // so a 32-bit wizard on a 64-bit system plans four runtime steps.
    void Runtimes(bool bothOfEachPair)
    {
        if (config_.setupIs64Bit == 0) {
            Required(StepKind::RunQuiet, Msi(L"vc_redist.x86.exe"), L"vc_redist.x86.exe");
            if (bothOfEachPair) Required(StepKind::RunQuiet, Msi(L"vcredist_x86_10.exe"), L"vcredist_x86_10.exe");
        }
        if (config_.is64BitOs) {
            Required(StepKind::RunQuiet, Msi(L"vc_redist.x64.exe"), L"vc_redist.x64.exe");
            if (bothOfEachPair) Required(StepKind::RunQuiet, Msi(L"vcredist_x64_10.exe"), L"vcredist_x64_10.exe");
        }
    }
    // For a 32-bit setup, the package is required only when bothRequired is set, which the quiet
    // plan does and the wizard does not. The x64 package is always required.
    void Msxml(bool bothRequired)
    {
        if (config_.setupIs64Bit == 0)
            Add(StepKind::InstallMsi, Msi(L"msxml6.msi"), L"msxml6.msi",
                bothRequired ? OnFailure::ReportInstall : OnFailure::Tolerate);
        else
            Required(StepKind::InstallMsi, Msi(L"msxml6_x64.msi"), L"msxml6_x64.msi");
    }
    void ProductComponents()
    {
        Required(StepKind::RunPassive, Files(L"quenx_global.exe"), L"quenx_global.exe");
        Required(StepKind::RunPassive, Files(L"quenx_local.exe"), L"quenx_local.exe");
        // Components has no path or name, because ExecuteStep takes the failing item's name from
        // the component loop.
        Add(StepKind::Components, {}, {}, OnFailure::ReportInstall);
        Required(StepKind::RunPassive, Files(L"quenx_help.exe"), L"quenx_help.exe");
    }
    void Collaboration()
    {
        const wchar_t* name = config_.setupIs64Bit == 0 ? L"mivoinst_x86.exe" : L"mivoinst_x64.exe";
        // This step is tolerated. The arguments start with a space; for example, targetDir C:\Q
        // gives " /S /D=C:\Q".
        Add(StepKind::RunWithArguments, Files(name), name, OnFailure::Tolerate, L" /S /D=" + config_.targetDir);
    }
    void SharedFolderAndServers()
    {
        Add(StepKind::SharedThumbnail, {}, L"dwgthumb.dll", OnFailure::ReportRegister);
    }
    void ComServer()
    {
        Add(StepKind::RegisterComServer, config_.targetDir + L"\\quenx.exe", L"quenx.exe", OnFailure::ReportRegister);
    }
    void RegistryWriter()
    {
        const wchar_t* name = RegistryWriterName(config_);
        Required(StepKind::RunRegistryWriter, Files(name), name);
    }

    InstallPlan Take() { return std::move(plan_); }

private:
    const PlanInputs& in_;
    const SetupConfig& config_;
    InstallPlan plan_;
};

// Each of these kinds counts as one WM_STEP_FINISHED in a successful run; PostStepStarted only
// marks a start and does not count.
bool PostsStepMessages(StepKind kind)
{
    return kind == StepKind::RunQuiet || kind == StepKind::RunPassive || kind == StepKind::RunWithArguments ||
           kind == StepKind::InstallMsi || kind == StepKind::PostStepFinished;
}

} // namespace

InstallPlan PlanWizardJob(const PlanInputs& inputs)
{
    PlanBuilder b(inputs);
    const SetupConfig& config = inputs.config;
    b.Stage(kStagePrerequisites);
    // When its class is missing, the Windows Installer update runs first and is required.
    if (inputs.installerClassMissing)
        b.Required(StepKind::RunQuiet, b.Msi(L"WindowsInstaller-KB893803-v2-x86.exe"),
                   L"WindowsInstaller-KB893803-v2-x86.exe");
    b.Runtimes(true);
    b.Msxml(false);
    b.Stage(kStageComponents);
    b.ProductComponents();
    b.Stage(kStageCollaboration);
    b.Collaboration();
    b.Stage(kStageRegistration);
    b.Add(StepKind::PostStepStarted);
    b.Add(StepKind::CopySetupFiles);
    b.Add(StepKind::WriteBackChoices);
    b.SharedFolderAndServers();
    b.ComServer();
    // A wizard Install run leaves out the registry writer, while the quiet plan always includes
    // it.
    if (config.mode != SetupMode::Install) b.RegistryWriter();
    b.Add(StepKind::RegisterInstallation);
    b.Add(StepKind::DeleteOldUninstaller);
    b.Add(StepKind::PostStepFinished);
    return b.Take();
}

InstallPlan PlanQuietInstall(const PlanInputs& inputs)
{
    PlanBuilder b(inputs);
    const SetupConfig& config = inputs.config;
    // Maintenance modes run the collaboration installer before the product components, Install
    // runs it after them, and any other mode does not run it at all.
    const bool maintenance = config.mode == SetupMode::Modify || config.mode == SetupMode::Repair;
    b.Runtimes(false);
    b.Msxml(true);
    if (maintenance) b.Collaboration();
    b.ProductComponents();
    if (config.mode == SetupMode::Install) b.Collaboration();
    b.Add(StepKind::CopySetupFiles);
    b.SharedFolderAndServers();
    // The COM server step is planned only for num 1 or 44.
    if (config.num == 1 || config.num == 44) b.ComServer();
    b.RegistryWriter();
    b.Add(StepKind::DeleteOldUninstaller);
    return b.Take();
}

int CountFinishedSteps(const InstallPlan& plan, const SetupConfig& config)
{
    int count = 0;
    for (const auto& step : plan) {
        if (PostsStepMessages(step.kind)) ++count;
        // Components adds one unit per checked package item. For example, a 32-bit setup on a
        // 64-bit system with the installer class present gives 4 runtimes + 1 msxml + 3 product
        // installers + 1 collaboration + 1 final = 10, and two checked items make 12.
        if (step.kind == StepKind::Components) count += static_cast<int>(CheckedPackageItems(config).size());
    }
    return count;
}

const wchar_t* RegistryWriterName(const SetupConfig& config)
{
    return config.setupIs64Bit == 0 ? L"WriteRegister.exe" : L"WriteRegister_x64.exe";
}

bool IsInstallerClassMissing()
{
    CLSID clsid;
    // Any failure to resolve the program ID, not only an unregistered class, counts as missing.
    return FAILED(::CLSIDFromProgID(L"WindowsInstaller.Installer", &clsid));
}

} // namespace quenx
