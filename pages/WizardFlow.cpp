#include "pages/WizardFlow.h"

#include "pages/QuenxCompleteErrorDlg.h"
#include "pages/QuenxCopyFilesDlg.h"
#include "pages/QuenxFeatureDlg.h"
#include "pages/QuenxFinishDlg.h"
#include "pages/QuenxLicenseDlg.h"
#include "pages/QuenxWelcomeDlg.h"

namespace quenx {
namespace {

template <class Page>
INT_PTR ShowModal()
{
    Page page;
    return page.DoModal();
}

} // namespace

WizardPage NextPage(std::span<const FlowRow> road, WizardPage page, INT_PTR result, int licenceReturnPage)
{
    for (const FlowRow& row : road) {
        if (row.page != page || (row.result != kAnyResult && row.result != result)) continue;
        if (row.next != WizardPage::LicenceReturn) return row.next;
        switch (licenceReturnPage) {
        case 0: return WizardPage::Welcome;
        case 1: return WizardPage::Destination;
        default: return WizardPage::Error;
        }
    }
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
    case WizardPage::Maintenance:
    case WizardPage::End:
    case WizardPage::LicenceReturn: break;
    }
    return kPageFailed;
}

WizardEnd RunInstallWizard(PageHost& host, SetupConfig& config)
{
    WizardEnd end = WizardEnd::Cancelled;
    WizardPage page = WizardPage::Welcome;
    while (page != WizardPage::End) {
        const INT_PTR result = host.ShowPage(page);
        if (page == WizardPage::Finish) end = WizardEnd::Finished;
        if (page == WizardPage::Progress && result != kPageSucceeded) end = WizardEnd::Failed;
        if (result == kPageFailed && page != WizardPage::Finish && page != WizardPage::Error) end = WizardEnd::Failed;
        page = NextPage(kInstallRoad, page, result, config.licenceReturnPage);
    }
    return end;
}

WizardEnd RunInstallWizard()
{
    CWizardPageHost host;
    return RunInstallWizard(host);
}

} // namespace quenx
