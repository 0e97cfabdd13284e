/*
 * Runs the setup's page roads from the tables in the header. RunRoad asks a PageHost to show one
 * page at a time and records how the run is ending from that page and its result. NextPage then
 * finds the following page in the road's rows, using SetupConfig to resolve the LicenceReturn and
 * ByMode entries. CWizardPageHost turns each page into a modal dialog, or into a Yes/No box or an
 * uninstaller call for the two removal entries. RunInstallWizard and RunMaintenance choose the
 * road and its first page. For maintenance, the first page depends on what IsInstalledCopy finds
 * in the program folder.
 */
#include "pages/WizardFlow.h"

#include "app/MessageTable.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"
#include "ops/Folders.h"
#include "ops/Uninstall.h"

#include "pages/QuenxCompleteErrorDlg.h"
#include "pages/QuenxCopyFilesDlg.h"
#include "pages/QuenxFeatureDlg.h"
#include "pages/QuenxFinishDlg.h"
#include "pages/QuenxLicenseDlg.h"
#include "pages/QuenxWelcomeDlg.h"
#include "pages/QuenxWelcomeMaintDlg.h"

namespace quenx {
namespace {

template <class Page>
INT_PTR ShowModal()
{
    // The dialog is a local object, so each showing builds a fresh page and destroys it before the
    // road moves on.
    Page page;
    return page.DoModal();
}

// The removal question of the copy kept in an installation folder: no owner, the product's name as
// caption.
INT_PTR AskToRemove()
{
    SetupConfig& config = TheSetupConfig();
    // The mode is written before the question is asked, so it stays Remove even when the answer is
    // No.
    config.mode = SetupMode::Remove;
    return AskYesNo(LoadMessage(kMsgConfirmUninstall, builtin::kConfirmUninstall), config.displayName);
}

// The uninstaller, or message 2013 when it cannot be started.
INT_PTR Remove()
{
    // Only a true result from UninstallProduct gives kPageSucceeded, which RunRoad records as
    // Removed.
    if (UninstallProduct(TheSetupConfig())) return kPageSucceeded;
    AppMessageBox(LoadMessage(kMsgUninstallFailed, builtin::kUninstallFailed));
    return kPageFailed;
}

} // namespace

WizardPage NextPage(std::span<const FlowRow> road, WizardPage page, INT_PTR result, const SetupConfig& config)
{
    // Rows are tried in order and the first match wins, so a page's kAnyResult row works as a
    // fallback only because it comes after that page's specific rows. For example, Welcome ending
    // with kPageLicence hits the third install row, not the fourth.
    for (const FlowRow& row : road) {
        if (row.page != page || (row.result != kAnyResult && row.result != result)) continue;
        switch (row.next) {
        case WizardPage::LicenceReturn:
            // For example, licenceReturnPage 1 sends Back on the licence page to the destination
            // page.
            if (config.licenceReturnPage == 0) return WizardPage::Welcome;
            if (config.licenceReturnPage == 1) return WizardPage::Destination;
            return WizardPage::Error;
        case WizardPage::ByMode:
            if (config.mode == SetupMode::Remove) return WizardPage::Removal;
            if (config.mode == SetupMode::Repair) return WizardPage::Progress;
            return WizardPage::Destination;
        default: return row.next;
        }
    }
    // Reached when no row fits, for example Maintenance on the install road, which ends the road.
    return WizardPage::End;
}

INT_PTR CWizardPageHost::ShowPage(WizardPage page)
{
    switch (page) {
    case WizardPage::Welcome: return ShowModal<CQuenxWelcomeDlg>();
    case WizardPage::Licence: return ShowModal<CQuenxLicenseDlg>();
    case WizardPage::Destination: return ShowModal<CQuenxFeatureDlg>();
    case WizardPage::Progress: return ShowModal<CQuenxCopyFilesDlg>();
    case WizardPage::Finish: return ShowModal<CQuenxFinishDlg>();
    case WizardPage::Error: return ShowModal<CQuenxCompleteErrorDlg>();
    case WizardPage::Maintenance: return ShowModal<CQuenxWelcomeMaintDlg>();
    case WizardPage::RemovalQuestion: return AskToRemove();
    case WizardPage::Removal: return Remove();
    case WizardPage::End:
    case WizardPage::LicenceReturn:
    case WizardPage::ByMode: break;
    }
    // End, LicenceReturn and ByMode are never passed here by RunRoad: the loop stops on End and
    // NextPage resolves the other two.
    return kPageFailed;
}

WizardEnd RunRoad(PageHost& host, std::span<const FlowRow> road, WizardPage start, SetupConfig& config)
{
    // Stays Cancelled unless a page changes it. For example, Welcome ended with Cancel leads to
    // the error page and then End, and the run still returns Cancelled.
    WizardEnd end = WizardEnd::Cancelled;
    for (WizardPage page = start; page != WizardPage::End;) {
        const INT_PTR result = host.ShowPage(page);
        switch (page) {
        case WizardPage::Finish: end = WizardEnd::Finished; break;
        case WizardPage::Removal: end = result == kPageSucceeded ? WizardEnd::Removed : WizardEnd::RemovalFailed; break;
        // The error page leaves the verdict alone, so Failed from a failed progress page survives
        // it, and so does Cancelled.
        case WizardPage::Error: break;
        case WizardPage::Progress:
            if (result != kPageSucceeded) end = WizardEnd::Failed;
            break;
        default:
            // Only kPageFailed marks failure here; Cancel and other results leave the earlier
            // verdict.
            if (result == kPageFailed) end = WizardEnd::Failed;
            break;
        }
        // The next page is looked up only after the verdict is recorded, and the loop ends once
        // NextPage yields End.
        page = NextPage(road, page, result, config);
    }
    return end;
}

WizardEnd RunInstallWizard(PageHost& host, SetupConfig& config)
{
    return RunRoad(host, kInstallRoad, WizardPage::Welcome, config);
}

WizardEnd RunInstallWizard()
{
    CWizardPageHost host;
    return RunInstallWizard(host);
}

bool IsInstalledCopy(const std::wstring& setupFolder)
{
    // Both must hold: a folder with an Msi entry counts as an installation source, even when it
    // has an install.log.
    return !PathExists(setupFolder + L"\\Msi") && FileExists(setupFolder + L"\\install.log");
}

WizardEnd RunMaintenance(PageHost& host, bool installedCopy, SetupConfig& config)
{
    return RunRoad(host, kMaintenanceRoad, installedCopy ? WizardPage::RemovalQuestion : WizardPage::Maintenance,
                   config);
}

WizardEnd RunMaintenance()
{
    CWizardPageHost host;
    // The program's own folder decides whether the road opens on the removal question or on the
    // maintenance page.
    return RunMaintenance(host, IsInstalledCopy(ProgramFolder()));
}

} // namespace quenx
