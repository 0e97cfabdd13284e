/*
 * Builds each runner's command line and hands it, with a RunnerRule, to RunChild. RunChild posts
 * the step messages, checks the file and starts the child through StartAndWait. The rule picks,
 * per runner, the window mode, the step messages, the missing-file outcome and the command-line
 * limit. The product property line has its own builder, and both failure boxes share
 * ReportFailure.
 */
#include "ops/Runners.h"

#include "framework/MessageBox.h"
#include "framework/Paths.h"
#include "framework/Text.h"
#include "job/InstallMessages.h"
#include "ops/ProcessStarter.h"

namespace quenx {
namespace {

// What sets the runners apart besides their command line.
struct RunnerRule {
    // Whether the child's main window is hidden or left to the child.
    ChildWindow window;
    bool postsSteps;     // WM_STEP_STARTED first, WM_STEP_FINISHED after success
    bool missingIsDone;  // a missing file counts as done; otherwise box 2005 and false
    // The longest command line StartAndWait accepts under this rule.
    size_t maxUnits;
};

constexpr RunnerRule kInstallerRule{ChildWindow::ChildDecides, true, false, kRunnerLineMaxUnits};
constexpr RunnerRule kQuietInstallerRule{ChildWindow::Hidden, true, false, kRunnerLineMaxUnits};
constexpr RunnerRule kHiddenToolRule{ChildWindow::Hidden, false, true, kRunnerLineMaxUnits};
constexpr RunnerRule kRegistrationRule{ChildWindow::ChildDecides, false, true, kRunnerLineMaxUnits};
// Only the product property line gets the 1023-unit limit.
constexpr RunnerRule kProductPropertiesRule{ChildWindow::Hidden, false, false, kProductLineMaxUnits};

// One run: `file` is the program (or the DLL) whose presence decides whether anything is started.
bool RunChild(const RunnerRule& rule, const std::wstring& file, std::wstring commandLine, HWND progressWindow,
              std::wstring program = {})
{
    // WM_STEP_STARTED goes out before the file check, so a missing file leaves a started step with
    // no finished one.
    if (rule.postsSteps) PostToProgress(progressWindow, WM_STEP_STARTED);
    if (!FileExists(file)) {
        // Files that may be absent count as done, and nothing is started.
        if (rule.missingIsDone) return true;
        ReportMissingFile(file);
        return false;
    }
    // A failed start or an over-long line returns false with no box and no finished step.
    if (!StartAndWait(ChildLaunch{std::move(commandLine), rule.maxUnits, rule.window, std::move(program)}))
        return false;
    if (rule.postsSteps) PostToProgress(progressWindow, WM_STEP_FINISHED);
    return true;
}

void ReportFailure(const SetupConfig& config, const std::wstring& name, std::wstring_view message)
{
    // Name and message are joined by a comma with no blank, e.g. "x.exe,<message>".
    ShowMessageBox(nullptr, name + L"," + std::wstring(message), config.displayName,
                   MB_OK | MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
}

} // namespace

bool RunPassive(const std::wstring& packagePath, HWND progressWindow)
{
    // Example: C:\a b\x.msi gives "C:\a b\x.msi" -passive -norestart.
    return RunChild(kInstallerRule, packagePath, Quoted(packagePath) + L" -passive -norestart", progressWindow);
}

bool RunQuiet(const std::wstring& packagePath, HWND progressWindow)
{
    return RunChild(kQuietInstallerRule, packagePath, Quoted(packagePath) + L" -q -norestart", progressWindow);
}

bool RunWithArguments(const std::wstring& programPath, const std::wstring& arguments, HWND progressWindow)
{
    // The arguments are appended as given, so without a leading blank they run into the closing
    // quote.
    return RunChild(kInstallerRule, programPath, Quoted(programPath) + arguments, progressWindow);
}

bool RunHidden(const std::wstring& programPath, const std::wstring& arguments)
{
    return RunChild(kHiddenToolRule, programPath, Quoted(programPath) + arguments, nullptr);
}

bool RegisterServerDll(const std::wstring& dllPath)
{
    // The command line names the tool by its bare name, as it always has; the program file itself
    // is the system folder's, so a regsvr32.exe planted beside the setup never runs.
    const std::wstring regsvr32 = SystemProgramPath(L"regsvr32.exe");
    // With no system folder nothing can run: the result is true only if the DLL is absent as well,
    // and no box is shown either way.
    if (regsvr32.empty()) return !FileExists(dllPath);
    // The DLL's presence decides whether anything starts; the program file comes from the system
    // folder, while the command line says only regsvr32.
    return RunChild(kRegistrationRule, dllPath, L"regsvr32 " + Quoted(dllPath) + L" -s", nullptr, regsvr32);
}

std::wstring LoadProductRegName(MessageTable& messages)
{
    return Trim(messages.Load(kMsgProductShortName, builtin::kProductShortName));
}

std::wstring BuildProductPropertyLine(const SetupConfig& config, const std::wstring& programPath,
                                      const std::wstring& productRegName)
{
    std::wstring line = Quoted(programPath);
    // Underscores become hyphens, as in the transplant arguments.
    line += L" lang=" + ReplaceAll(config.language, L'_', L'-');
    line += L" TARGETDIR=" + Quoted(config.targetDir);
    line += L" PRODUCTNAME=" + Quoted(config.displayName);
    line += L" VERSION=" + config.version;
    // Any nonzero setupIs64Bit counts as 64-bit.
    line += config.setupIs64Bit != 0 ? L" PLATFORM=x64" : L" PLATFORM=x86";
    line += L" NUM=" + std::to_wstring(config.num);
    // A nonzero classicWorkspace maps to WorkspaceName=0, zero to WorkspaceName=1.
    line += config.classicWorkspace != 0 ? L" WorkspaceName=0" : L" WorkspaceName=1";
    line += L" COMPANYNAME=" + Quoted(config.companyName);
    line += L" PRODUCTREG=" + Quoted(productRegName);
    line += L" -q";
    return line;
}

bool RunWithProductProperties(SetupConfig& config, const std::wstring& programPath, HWND progressWindow)
{
    config.targetDir = TrimTrailing(config.targetDir, L'\\');
    // The short name comes from the default message table.
    return RunChild(kProductPropertiesRule, programPath,
                    BuildProductPropertyLine(config, programPath, LoadProductRegName()), progressWindow);
}

void ReportInstallFailure(const SetupConfig& config, const std::wstring& name)
{
    ReportFailure(config, name, LoadMessage(kMsgInstallFailed, builtin::kInstallFailed));
}

void ReportRegisterFailure(const SetupConfig& config, const std::wstring& name)
{
    ReportFailure(config, name, LoadMessage(kMsgRegisterFailed, builtin::kRegisterFailed));
}

void ReportMissingFile(const std::wstring& path)
{
    // FormatOne puts the path into the loaded message text.
    AppMessageBox(FormatOne(LoadMessage(kMsgFileMissing, builtin::kFileMissing), path), MB_OK);
}

} // namespace quenx
