#pragma once
// The application object: start-up checks, one road, end.
#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/Roads.h"
#include "app/SetupConfig.h"
#include "framework/Handles.h"
#include "framework/WinApp.h"

namespace quenx {

// What the edition checks say of this setup and an installation found.
enum class EditionVerdict { Fits, Needs64BitWindows, Conflict32BitInstalled, Conflict64BitInstalled };
EditionVerdict CheckEdition(const SetupConfig& config);

// Which road a command line selects (after the start-up checks).
enum class Road { QuietUninstall, QuietInstall, Interactive };
// Reads the option map as start-up does; looking up "quiet" inserts it when absent.
Road SelectRoad(CommandLineOptions& options);

class CQuenxInstallerApp : public CWinApp {
public:
    bool InitInstance() override;
    int ExitInstance() override;

    CommandLineOptions options;

private:
    // The checks and the road; returns the exit code.
    int RunStartup();
    int RunChosenRoad();
    // What only the pages need: loaded once the run is known to show them.
    void PrepareInteractiveRoads();
    int ResolveEditionConflict(EditionVerdict verdict);
    void EndRun();

    HINSTANCE savedResourceHandle_ = nullptr;
    UniqueHandle mutex_;
    // The exit code of the road under way, for a run that an exception ends.
    int failureCode_ = kExitInstallFailed;
};

// Exit code for a road's outcome, given the code for its failure.
int ExitCodeFor(RoadOutcome outcome, int failureCode);

} // namespace quenx
