#include "app/Roads.h"

#include "job/InstallJob.h"
#include "online/AdRequest.h"
#include "online/InfoImportDlg.h"
#include "ops/Uninstall.h"
#include "pages/WizardFlow.h"

namespace quenx {

// Roads that later parts of the build provide. Until then they tell the caller so, and start-up
// ends the run with its own exit code instead of pretending success.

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

RoadOutcome RunInstallRoad(SetupConfig& config)
{
    CWizardPageHost pages;
    switch (RunInstallWizard(pages, config)) {
    case WizardEnd::Finished: return RoadOutcome::Succeeded;
    case WizardEnd::Cancelled: return RoadOutcome::Cancelled;
    case WizardEnd::Failed: break;
    }
    return RoadOutcome::Failed;
}

std::wstring FetchInfoPageAddress(const SetupConfig& config)
{
    return FetchAdTargetUrl(config);
}

void ShowInfoPage(const std::wstring& url)
{
    // Without the browser control's host the dialog cannot be made, and no page is shown.
    if (!InitBrowserHost()) return;
    CInfoImportDlg dialog;
    dialog.url = url;
    dialog.DoModal();
}

std::wstring BuildInfoPageUrl(const std::wstring& address, const SetupConfig& config)
{
    return address + L"?clientType=DF_Corvane&channelNo=" + config.channel + L"&clientVersion=" + config.version;
}

} // namespace quenx
