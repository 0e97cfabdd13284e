#pragma once
// The installation proper: the wizard's job (on the install thread, reporting to the progress page)
// and the quiet installation (on the user-interface thread, reporting only its result). Both walk
// a plan of steps.
#include "app/CommandLine.h"
#include "app/SetupConfig.h"
#include "job/InstallPlan.h"

#include <windows.h>
#include <string>

namespace quenx {

// Carries out one step of a plan. False when it failed; `failedName` then names what failed.
bool ExecuteStep(const InstallStep& step, SetupConfig& config, const std::wstring& sourceDir, HWND progressWindow,
                 std::wstring& failedName);

// The wizard's job: WM_INSTALL_STARTED, the steps, and exactly one of WM_INSTALL_SUCCEEDED and
// WM_INSTALL_FAILED to `progressWindow`. An unexpected internal error also ends with WM_INSTALL_FAILED,
// so the page never waits for ever.
void RunInstallJob(HWND progressWindow, SetupConfig& config = TheSetupConfig());
void RunInstallJob(HWND progressWindow, SetupConfig& config, const std::wstring& sourceDir);

// The step total of a successful wizard run, as the progress page sizes its bar.
int CountInstallSteps(const SetupConfig& config);

// The quiet installation: TARGETDIR and NUM from the options, the product key, then the quiet plan.
// True when the last step was reached.
bool RunQuietInstall(SetupConfig& config, const CommandLineOptions& options);
bool RunQuietInstall(SetupConfig& config, const CommandLineOptions& options, const std::wstring& sourceDir);

} // namespace quenx
