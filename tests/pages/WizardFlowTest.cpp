// The page roads as data: which page follows which result, and how a road ends.
#include "pages/WizardFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace quenx {
namespace {

using P = WizardPage;

// Each row starts from a default SetupConfig with only licenceReturnPage set. Any result not
// listed for a page leads to Error. Finish and Error lead to End for each result tried, and a page
// that is not on the road also gives End.
TEST(InstallRoad, EveryRow)
{
    // licenceReturnPage picks the licence page's Back target: 0 goes to Welcome and 1 to
    // Destination, while 2 and -1 lead to Error.
    const struct {
        P page;
        INT_PTR result;
        int licenceReturnPage;
        P next;
    } cases[] = {
        {P::Welcome, kPageInstallNow, 0, P::Progress},
        {P::Welcome, kPageCustomize, 0, P::Destination},
        {P::Welcome, kPageLicence, 0, P::Licence},
        {P::Welcome, kPageNext, 0, P::Error},  // Next is not the welcome page's way on
        {P::Welcome, kPageCancel, 0, P::Error},
        {P::Welcome, IDOK, 0, P::Error},
        {P::Welcome, kPageFailed, 0, P::Error},
        {P::Licence, kPageNext, 0, P::Progress},
        {P::Licence, kPageBack, 0, P::Welcome},
        {P::Licence, kPageBack, 1, P::Destination},
        {P::Licence, kPageBack, 2, P::Error},
        {P::Licence, kPageBack, -1, P::Error},
        {P::Licence, kPageCancel, 1, P::Error},
        {P::Licence, kPageFailed, 0, P::Error},
        {P::Destination, kPageBack, 1, P::Welcome},
        {P::Destination, kPageNext, 0, P::Progress},
        {P::Destination, kPageLicence, 0, P::Licence},
        {P::Destination, IDOK, 0, P::Error},
        {P::Destination, kPageCancel, 0, P::Error},
        {P::Progress, kPageSucceeded, 0, P::Finish},
        {P::Progress, kPageCancel, 0, P::Error},
        {P::Progress, kPageFailed, 0, P::Error},
        {P::Finish, kPageNext, 0, P::End},
        {P::Finish, kPageFailed, 0, P::End},
        {P::Error, kPageNext, 0, P::End},
        {P::Error, kPageCancel, 0, P::End},
        {P::Maintenance, kPageNext, 0, P::End},  // not a page of this road
    };
    for (const auto& c : cases) {
        SetupConfig config;
        config.licenceReturnPage = c.licenceReturnPage;
        EXPECT_EQ(NextPage(kInstallRoad, c.page, c.result, config), c.next)
            << static_cast<int>(c.page) << " / " << c.result << " / " << c.licenceReturnPage;
    }
}

// Next on the maintenance page branches on the mode: Remove goes to Removal, Repair to Progress,
// and Modify or any other mode, tried here with Install, to Destination. Removal ends the road
// with either result, and the licence result from Destination leads to Error on this road.
TEST(MaintenanceRoad, EveryRow)
{
    const struct {
        P page;
        INT_PTR result;
        SetupMode mode;
        P next;
    } cases[] = {
        {P::RemovalQuestion, IDYES, SetupMode::Remove, P::Removal},
        {P::RemovalQuestion, IDNO, SetupMode::Remove, P::Error},
        {P::Maintenance, kPageNext, SetupMode::Remove, P::Removal},
        {P::Maintenance, kPageNext, SetupMode::Repair, P::Progress},
        {P::Maintenance, kPageNext, SetupMode::Modify, P::Destination},
        {P::Maintenance, kPageNext, SetupMode::Install, P::Destination},  // any other mode
        {P::Maintenance, kPageCancel, SetupMode::Modify, P::Error},
        {P::Maintenance, kPageFailed, SetupMode::Modify, P::Error},
        {P::Destination, kPageNext, SetupMode::Modify, P::Progress},
        {P::Destination, kPageBack, SetupMode::Modify, P::Maintenance},
        {P::Destination, kPageCancel, SetupMode::Modify, P::Error},
        {P::Destination, kPageLicence, SetupMode::Modify, P::Error},
        {P::Progress, kPageSucceeded, SetupMode::Repair, P::Finish},
        {P::Progress, kPageCancel, SetupMode::Repair, P::Error},
        {P::Removal, kPageSucceeded, SetupMode::Remove, P::End},
        {P::Removal, kPageFailed, SetupMode::Remove, P::End},
        {P::Finish, kPageNext, SetupMode::Repair, P::End},
        {P::Error, kPageNext, SetupMode::Repair, P::End},
        {P::Welcome, kPageNext, SetupMode::Repair, P::End},  // not a page of this road
    };
    for (const auto& c : cases) {
        SetupConfig config;
        config.mode = c.mode;
        EXPECT_EQ(NextPage(kMaintenanceRoad, c.page, c.result, config), c.next)
            << static_cast<int>(c.page) << " / " << c.result << " / " << static_cast<int>(c.mode);
    }
}

// Answers for the pages in turn and records which were shown; pages change SetupConfig as the real
// ones do where the road depends on it.
class ScriptedPages : public PageHost {
public:
    // Keeps a reference to the test's config, so that config must outlive this object; the script
    // is consumed from the front.
    ScriptedPages(SetupConfig& config, std::deque<std::pair<P, INT_PTR>> script)
        : config_(config), script_(std::move(script))
    {
    }
    INT_PTR ShowPage(P page) override
    {
        shown.push_back(page);
        // A page out of turn, or any page after the script is used up, fails the test and answers
        // kPageCancel, so the run still gets a result.
        if (script_.empty() || script_.front().first != page) {
            ADD_FAILURE() << "unexpected page " << static_cast<int>(page);
            return kPageCancel;
        }
        const INT_PTR result = script_.front().second;
        script_.pop_front();
        // These two lines mirror the real pages: the welcome page's licence link sets
        // licenceReturnPage to 0, and the destination page's sets it to 1. NextPage reads this
        // value when the licence page answers Back.
        if (page == P::Welcome && result == kPageLicence) config_.licenceReturnPage = 0;
        if (page == P::Destination && result == kPageLicence) config_.licenceReturnPage = 1;
        // Each showing of the maintenance page takes the next chosen mode; once the modes run out,
        // the mode stays as last set.
        if (page == P::Maintenance && modes_.size()) {
            config_.mode = modes_.front();
            modes_.pop_front();
        }
        return result;
    }
    // True once every scripted answer has been consumed.
    bool Done() const { return script_.empty(); }
    // The mode each showing of the maintenance page leaves chosen.
    void ChooseModes(std::deque<SetupMode> modes) { modes_ = std::move(modes); }
    // Every page asked for, in order, including unexpected ones.
    std::vector<P> shown;

private:
    SetupConfig& config_;
    std::deque<std::pair<P, INT_PTR>> script_;
    std::deque<SetupMode> modes_;
};

// In the custom road, Destination to Licence sets the return page to 1, so Back returns to
// Destination, and Welcome to Licence sets it to 0, so Back returns to Welcome. Progress answering
// kPageCancel gives Failed. kPageCancel on Welcome, Licence or Destination gives Cancelled. Finish
// answering IDCANCEL still gives Finished.
TEST(InstallRoad, WalksToItsEnd)
{
    const struct {
        const char* what;
        std::deque<std::pair<P, INT_PTR>> script;
        WizardEnd end;
    } cases[] = {
        {"quick road", {{P::Welcome, kPageInstallNow}, {P::Progress, kPageSucceeded}, {P::Finish, kPageNext}},
         WizardEnd::Finished},
        {"custom road with the licence page and Back",
         {{P::Welcome, kPageCustomize}, {P::Destination, kPageLicence}, {P::Licence, kPageBack},
          {P::Destination, kPageBack}, {P::Welcome, kPageLicence}, {P::Licence, kPageBack},
          {P::Welcome, kPageLicence}, {P::Licence, kPageNext}, {P::Progress, kPageSucceeded},
          {P::Finish, IDCANCEL}},
         WizardEnd::Finished},
        {"cancel on the welcome page", {{P::Welcome, kPageCancel}, {P::Error, kPageNext}}, WizardEnd::Cancelled},
        {"cancel on the licence page", {{P::Welcome, kPageLicence}, {P::Licence, kPageCancel}, {P::Error, kPageCancel}},
         WizardEnd::Cancelled},
        {"cancel on the destination page",
         {{P::Welcome, kPageCustomize}, {P::Destination, kPageCancel}, {P::Error, kPageNext}}, WizardEnd::Cancelled},
        {"a failed installation",
         {{P::Welcome, kPageInstallNow}, {P::Progress, kPageCancel}, {P::Error, kPageNext}}, WizardEnd::Failed},
        {"no page can be created", {{P::Welcome, kPageFailed}, {P::Error, kPageFailed}}, WizardEnd::Failed},
    };
    for (const auto& c : cases) {
        SetupConfig config;
        ScriptedPages pages(config, c.script);
        EXPECT_EQ(RunInstallWizard(pages, config), c.end) << c.what;
        EXPECT_TRUE(pages.Done()) << c.what;
        // The error page is shown once on a road that does not finish and never on one that
        // finishes.
        EXPECT_EQ(std::count(pages.shown.begin(), pages.shown.end(), P::Error),
                  c.end == WizardEnd::Finished ? 0 : 1)
            << c.what << ": the error page once on every road that does not finish";
    }
}

// installedCopy picks the start: true begins at RemovalQuestion and false at Maintenance. Removal
// ends the run with neither Finish nor Error: success gives Removed and failure gives
// RemovalFailed.
TEST(MaintenanceRoad, WalksToItsEnd)
{
    const struct {
        const char* what;
        bool installedCopy;
        std::deque<SetupMode> modes;
        std::deque<std::pair<P, INT_PTR>> script;
        WizardEnd end;
    } cases[] = {
        {"repair", false, {SetupMode::Repair},
         {{P::Maintenance, kPageNext}, {P::Progress, kPageSucceeded}, {P::Finish, kPageNext}}, WizardEnd::Finished},
        {"modify, back, repair", false, {SetupMode::Modify, SetupMode::Repair},
         {{P::Maintenance, kPageNext}, {P::Destination, kPageBack}, {P::Maintenance, kPageNext},
          {P::Progress, kPageSucceeded}, {P::Finish, kPageNext}},
         WizardEnd::Finished},
        {"modify, back, cancel", false, {SetupMode::Modify, SetupMode::Modify},
         {{P::Maintenance, kPageNext}, {P::Destination, kPageBack}, {P::Maintenance, kPageCancel},
          {P::Error, kPageNext}},
         WizardEnd::Cancelled},
        {"remove confirmed", false, {SetupMode::Remove}, {{P::Maintenance, kPageNext}, {P::Removal, kPageSucceeded}},
         WizardEnd::Removed},
        {"remove declined on the page", false, {SetupMode::Remove},
         {{P::Maintenance, kPageCancel}, {P::Error, kPageNext}}, WizardEnd::Cancelled},
        {"removal cannot start", false, {SetupMode::Remove},
         {{P::Maintenance, kPageNext}, {P::Removal, kPageFailed}}, WizardEnd::RemovalFailed},
        {"installed copy, yes", true, {}, {{P::RemovalQuestion, IDYES}, {P::Removal, kPageSucceeded}},
         WizardEnd::Removed},
        {"installed copy, no", true, {}, {{P::RemovalQuestion, IDNO}, {P::Error, kPageNext}}, WizardEnd::Cancelled},
        {"repair failed", false, {SetupMode::Repair},
         {{P::Maintenance, kPageNext}, {P::Progress, kPageCancel}, {P::Error, kPageNext}}, WizardEnd::Failed},
        {"no page", false, {}, {{P::Maintenance, kPageFailed}, {P::Error, kPageFailed}}, WizardEnd::Failed},
    };
    for (const auto& c : cases) {
        SetupConfig config;
        ScriptedPages pages(config, c.script);
        // Set before the run, so each showing of the maintenance page takes its mode in order;
        // "modify, back, repair" needs two modes for two showings.
        pages.ChooseModes(c.modes);
        EXPECT_EQ(RunMaintenance(pages, c.installedCopy, config), c.end) << c.what;
        EXPECT_TRUE(pages.Done()) << c.what;
    }
}

} // namespace
} // namespace quenx
