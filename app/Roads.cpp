/*
 * Each road wraps one subsystem call and turns its result into a RoadOutcome. The wizard roads
 * build a page host on the stack that lives only for that run. The information-page helpers fetch
 * the page address, build the address with the client suffix, and show the page.
 */
#include "app/Roads.h"

#include "framework/Paths.h"
#include "job/InstallJob.h"
#include "online/AdRequest.h"
#include "online/InfoImportDlg.h"
#include "online/PageAddress.h"
#include "ops/Uninstall.h"
#include "pages/WizardFlow.h"

namespace quenx {

RoadOutcome RunRemovalRoad(SetupConfig& config)
{
    return UninstallProduct(config) ? RoadOutcome::Succeeded : RoadOutcome::Failed;
}

RoadOutcome RunQuietInstallRoad(SetupConfig& config, CommandLineOptions& options)
{
    return RunQuietInstall(config, options) ? RoadOutcome::Succeeded : RoadOutcome::Failed;
}

namespace {

// Finished and Removed both count as success. Failed, and any value outside the listed ones, falls
// through to the Failed return below.
RoadOutcome OutcomeOf(WizardEnd end)
{
    switch (end) {
    case WizardEnd::Finished:
    case WizardEnd::Removed: return RoadOutcome::Succeeded;
    case WizardEnd::Cancelled: return RoadOutcome::Cancelled;
    case WizardEnd::RemovalFailed: return RoadOutcome::RemovalFailed;
    case WizardEnd::Failed: break;
    }
    return RoadOutcome::Failed;
}

} // namespace

RoadOutcome RunMaintenanceRoad(SetupConfig& config)
{
    CWizardPageHost pages;
    // The maintenance pages are told whether the running program sits in an installed copy's
    // folder, which is tested through ProgramFolder().
    return OutcomeOf(RunMaintenance(pages, IsInstalledCopy(ProgramFolder()), config));
}

RoadOutcome RunInstallRoad(SetupConfig& config)
{
    CWizardPageHost pages;
    return OutcomeOf(RunInstallWizard(pages, config));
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
    // The channel and version come straight from the settings record, for example
    // "?clientType=DF_Corvane&channelNo=0000&clientVersion=21.0" when Setup.ini names neither.
    return address + L"?clientType=DF_Corvane&channelNo=" + config.channel + L"&clientVersion=" + config.version;
}

} // namespace quenx
