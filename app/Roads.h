#pragma once
// The four roads start-up can take, and the information page after the install road. Each is
// provided by its own subsystem.
#include "app/CommandLine.h"
#include "app/SetupConfig.h"

#include <string>

namespace quenx {

enum class RoadOutcome {
    Succeeded,      // installed, or the removal started
    Failed,         // the installation failed (or a page could not be shown)
    Cancelled,      // the user left the road or declined the removal
    RemovalFailed,  // the uninstaller could not be started
};

// Removal through the product's uninstaller; Failed when it could not be started.
RoadOutcome RunRemovalRoad(SetupConfig& config);
RoadOutcome RunQuietInstallRoad(SetupConfig& config, CommandLineOptions& options);
RoadOutcome RunMaintenanceRoad(SetupConfig& config);
RoadOutcome RunInstallRoad(SetupConfig& config);

// The page address the ad-settings service names; empty when it names none.
std::wstring FetchInfoPageAddress(const SetupConfig& config);
// Shows the web information dialog with `url`; an address that is not http: or https: shows nothing.
void ShowInfoPage(const std::wstring& url);

// The address with the client suffix, values not encoded.
std::wstring BuildInfoPageUrl(const std::wstring& address, const SetupConfig& config);

} // namespace quenx
