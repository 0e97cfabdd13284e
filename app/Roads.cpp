#include "app/Roads.h"

#include "job/InstallJob.h"
#include "online/AdRequest.h"
#include "online/InfoImportDlg.h"
#include "online/PageAddress.h"
#include "ops/Uninstall.h"

namespace quenx {

RoadOutcome RunRemovalRoad(SetupConfig& config)
{
    return UninstallProduct(config) ? RoadOutcome::Succeeded : RoadOutcome::Failed;
}

RoadOutcome RunQuietInstallRoad(SetupConfig& config, CommandLineOptions& options)
{
    return RunQuietInstall(config, options) ? RoadOutcome::Succeeded : RoadOutcome::Failed;
}

RoadOutcome RunMaintenanceRoad(SetupConfig&)
{
    return RoadOutcome::NotBuilt;
}

RoadOutcome RunInstallRoad(SetupConfig&)
{
    return RoadOutcome::NotBuilt;
}

std::wstring FetchInfoPageAddress(const SetupConfig& config)
{
    return FetchAdTargetUrl(config);
}

void ShowInfoPage(const std::wstring& url)
{
    // Only a web page is shown. Without the browser control's host the dialog cannot be made either.
    if (!IsShowableAddress(url) || !InitBrowserHost()) return;
    CInfoImportDlg dialog;
    dialog.url = url;
    dialog.DoModal();
}

std::wstring BuildInfoPageUrl(const std::wstring& address, const SetupConfig& config)
{
    return address + L"?clientType=DF_Corvane&channelNo=" + config.channel + L"&clientVersion=" + config.version;
}

} // namespace quenx
