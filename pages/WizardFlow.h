#pragma once
// The two page roads of the setup as data: each page ends with a result, and a table says which
// page follows. The roads run against a PageHost, which shows the real pages (or, in tests, answers
// for them).
#include "app/SetupConfig.h"
#include "pages/QuenxPage.h"

#include <span>

namespace quenx {

enum class WizardPage {
    Welcome,
    Licence,
    Destination,
    Maintenance,
    Progress,
    Finish,
    Error,
    RemovalQuestion,  // the Yes/No question before a removal (no page of its own)
    Removal,          // the removal through the uninstaller (answers 1 when it was started)
    End,              // the road is over
    LicenceReturn,    // the page that opened the licence page (licenceReturnPage)
    ByMode,           // what the chosen mode leads to: removal, progress page or destination page
};

// One row: on `page`, the result `result` leads to `next`. kAnyResult matches every result not
// listed before it for that page.
inline constexpr INT_PTR kAnyResult = INT_PTR(-0x7FFFFFFF);
struct FlowRow {
    WizardPage page;
    INT_PTR result;
    WizardPage next;
};

// The install road: welcome, then licence / destination / progress, then finish or error page.
inline constexpr FlowRow kInstallRoad[] = {
    {WizardPage::Welcome, kPageInstallNow, WizardPage::Progress},
    {WizardPage::Welcome, kPageCustomize, WizardPage::Destination},
    {WizardPage::Welcome, kPageLicence, WizardPage::Licence},
    {WizardPage::Welcome, kAnyResult, WizardPage::Error},
    {WizardPage::Licence, kPageNext, WizardPage::Progress},
    {WizardPage::Licence, kPageBack, WizardPage::LicenceReturn},
    {WizardPage::Licence, kAnyResult, WizardPage::Error},
    {WizardPage::Destination, kPageBack, WizardPage::Welcome},
    {WizardPage::Destination, kPageNext, WizardPage::Progress},
    {WizardPage::Destination, kPageLicence, WizardPage::Licence},
    {WizardPage::Destination, kAnyResult, WizardPage::Error},
    {WizardPage::Progress, kPageSucceeded, WizardPage::Finish},
    {WizardPage::Progress, kAnyResult, WizardPage::Error},
    {WizardPage::Finish, kAnyResult, WizardPage::End},
    {WizardPage::Error, kAnyResult, WizardPage::End},
};

// The maintenance road: the maintenance page (or, for the copy of the setup kept in an installation
// folder, straight the removal question), then by the chosen mode the removal, the progress page or
// the destination page in mode Modify.
inline constexpr FlowRow kMaintenanceRoad[] = {
    {WizardPage::RemovalQuestion, IDYES, WizardPage::Removal},
    {WizardPage::RemovalQuestion, kAnyResult, WizardPage::Error},
    {WizardPage::Maintenance, kPageNext, WizardPage::ByMode},
    {WizardPage::Maintenance, kAnyResult, WizardPage::Error},
    {WizardPage::Destination, kPageNext, WizardPage::Progress},
    {WizardPage::Destination, kPageBack, WizardPage::Maintenance},
    {WizardPage::Destination, kAnyResult, WizardPage::Error},
    {WizardPage::Progress, kPageSucceeded, WizardPage::Finish},
    {WizardPage::Progress, kAnyResult, WizardPage::Error},
    {WizardPage::Removal, kAnyResult, WizardPage::End},
    {WizardPage::Finish, kAnyResult, WizardPage::End},
    {WizardPage::Error, kAnyResult, WizardPage::End},
};

// The page after `page` ended with `result` on `road`. LicenceReturn is resolved with
// licenceReturnPage (0 welcome, 1 destination, else the error page); ByMode with mode (Remove: the
// removal, Repair: the progress page, any other: the destination page). A page the road does not
// know ends it.
WizardPage NextPage(std::span<const FlowRow> road, WizardPage page, INT_PTR result, const SetupConfig& config);

// Shows one page modally and returns its result (kPageFailed when it could not be created).
class PageHost {
public:
    virtual ~PageHost() = default;
    virtual INT_PTR ShowPage(WizardPage page) = 0;
};

// The real pages.
class CWizardPageHost : public PageHost {
public:
    INT_PTR ShowPage(WizardPage page) override;
};

// How a road ended.
enum class WizardEnd {
    Finished,   // the finish page was reached
    Cancelled,  // the user left the road (a page ended with Cancel or another non-advancing result)
    Failed,     // the installation failed, or a page could not be shown
    Removed,        // the uninstaller was started
    RemovalFailed,  // the uninstaller could not be started
};

// Walks `road` from `start` to its end.
WizardEnd RunRoad(PageHost& host, std::span<const FlowRow> road, WizardPage start, SetupConfig& config);
// The install road from the welcome page to its end.
WizardEnd RunInstallWizard(PageHost& host, SetupConfig& config = TheSetupConfig());
WizardEnd RunInstallWizard();

// True when the running setup is the copy kept in an installation folder: no "Msi" beside it, and
// the folder's install.log.
bool IsInstalledCopy(const std::wstring& setupFolder);
// The maintenance road; `installedCopy` starts it at the removal question.
WizardEnd RunMaintenance(PageHost& host, bool installedCopy, SetupConfig& config = TheSetupConfig());
WizardEnd RunMaintenance();

} // namespace quenx
