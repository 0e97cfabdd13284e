// The progress page against a real window, with the job replaced by messages from the test.
#include "job/InstallJob.h"
#include "job/InstallMessages.h"
#include "pages/QuenxCopyFilesDlg.h"
#include "framework/WinThread.h"
#include "tests/pages/PagesFixture.h"

#include <vector>

namespace quenx::test {
namespace {

using C = CQuenxCopyFilesDlg;

// Opens the copy-files page with its job start and roll-back replaced, so a test can post the
// job's messages itself and count the roll-backs.
class ProgressPage : public PageTest {
protected:
    // A page whose "job" is a thread that only waits for its quit message.
    void OpenWithIdleJob(C& page)
    {
        // The page is given the id of a real thread, so JobEnded can tell whether the page sent
        // that thread its quit message.
        page.startJob = [this](HWND) {
            idle_ = BeginThread<CWinThread>(THREAD_PRIORITY_NORMAL);
            return idle_.threadId;
        };
        page.rollBack = [this] { ++rollBacks; };
        Open(page);
    }
    // Waits up to five seconds and is false when no thread was ever started.
    bool JobEnded() const { return idle_.handle && ::WaitForSingleObject(idle_.handle.Get(), 5000) == WAIT_OBJECT_0; }
    static void Post(C& page, UINT message, int times = 1)
    {
        for (int i = 0; i < times; ++i) ::PostMessageW(page.Hwnd(), message, 0, 0);
        // PostMessageW only queues the messages; the pump makes the page handle every posted copy
        // before the test checks.
        PumpMessages(std::chrono::milliseconds(20));
    }

    int rollBacks = 0;

private:
    StartedThread idle_;
};

TEST(ProgressSteps, TotalFollowsTheJobsPlan)
{
    // From the rows, the base is 8 steps, and a 32-bit product on 64-bit Windows adds 2. A checked
    // package with "a.exe;b.msi;c.exe" adds 3. A checked package with "", "a.exe;" or ";a.exe"
    // adds 1. An unchecked package adds nothing.
    const struct {
        bool is64BitOs;
        int setupIs64Bit;
        std::vector<std::pair<std::wstring, int>> packages;  // list, check
        int total;
    } cases[] = {
        {true, 0, {}, 10},  // 32-bit product on 64-bit Windows, installer class present
        {false, 0, {}, 8},
        {true, 1, {}, 8},
        {true, 1, {{L"a.exe;b.msi;c.exe", 1}}, 11},
        {true, 1, {{L"a.exe;", 1}}, 9},
        {true, 1, {{L"", 1}}, 9},
        {true, 1, {{L";a.exe", 1}}, 9},
        {true, 1, {{L"a.exe;b.exe", 0}, {L"c.exe", 1}}, 9},
    };
    for (const auto& c : cases) {
        SetupConfig config;
        config.is64BitOs = c.is64BitOs;
        config.setupIs64Bit = c.setupIs64Bit;
        config.targetDir = L"C:\\Corvane2020";
        for (const auto& [list, check] : c.packages) config.subPackages.push_back({L"n", L"d", list, check, 1});
        // One more step is expected when the installer class is missing on this machine, so the
        // table holds the count with the class present.
        EXPECT_EQ(CountInstallSteps(config), c.total + (IsInstallerClassMissing() ? 1 : 0))
            << c.is64BitOs << " " << c.setupIs64Bit << " " << c.packages.size();
    }
}

// NextSlide moves `index` in place and returns a resource id. Starting from 1, the ids repeat
// after eight calls: the ninth call gives 142 again.
TEST(ProgressSteps, SlideshowOrderAndStepWrap)
{
    int index = 1;
    std::vector<UINT> shown;
    for (int i = 0; i < 10; ++i) shown.push_back(NextSlide(index));
    EXPECT_EQ(shown, (std::vector<UINT>{142, 143, 144, 145, 146, 189, 190, 141, 142, 143}));
    // With a total of 10, step 9 becomes 0 rather than 10, and 0 becomes 1.
    EXPECT_EQ(AdvanceStep(8, 10), 9);
    EXPECT_EQ(AdvanceStep(9, 10), 0);
    EXPECT_EQ(AdvanceStep(0, 10), 1);
}

TEST_F(ProgressPage, BarFollowsTheStepsAndSuccessEndsWithOne)
{
    config.is64BitOs = true;
    config.setupIs64Bit = 0;
    C page;
    OpenWithIdleJob(page);
    // Computed from the same shared settings the page read when it opened, so it should match the
    // page's own count.
    const int total = CountInstallSteps(config);
    EXPECT_EQ(page.stepTotal, total);
    EXPECT_EQ(page.progressBar.upper, total);
    // The bar starts at 1, not 0.
    EXPECT_EQ(page.progressBar.position, 1);
    Post(page, WM_INSTALL_STARTED);
    Post(page, WM_STEP_STARTED, 3);
    EXPECT_EQ(page.progressBar.position, 1) << "only finished steps move the bar";
    // Starting from 1, total - 1 finished steps would reach total, so the position wraps to 0;
    // with a total of 10, for example, 1 plus 9 steps gives 0.
    Post(page, WM_STEP_FINISHED, total - 1);
    EXPECT_EQ(page.progressBar.position, 0) << "past the total the bar starts again";
    Post(page, WM_STEP_FINISHED);
    EXPECT_EQ(page.progressBar.position, 1);

    // Escape, Enter and the Cancel button change nothing.
    for (const int command : {IDCANCEL, IDOK}) ::SendMessageW(page.Hwnd(), WM_COMMAND, command, 0);
    ::SendMessageW(page.Hwnd(), WM_CLOSE, 0, 0);
    // None of IDCANCEL, IDOK or WM_CLOSE ends the page while the job runs.
    EXPECT_TRUE(IsOpen(page));

    Post(page, WM_INSTALL_SUCCEEDED);
    EXPECT_FALSE(IsOpen(page));
    EXPECT_EQ(page.Result(), kPageSucceeded);
    // Success sets the bar to the full total, whatever position the wrapped steps left.
    EXPECT_EQ(page.progressBar.position, total);
    EXPECT_TRUE(JobEnded()) << "the thread got its quit message";
    EXPECT_EQ(rollBacks, 0);
}

TEST_F(ProgressPage, FailureRollsBackAndEndsWithTwo)
{
    C page;
    OpenWithIdleJob(page);
    Post(page, WM_INSTALL_FAILED);
    EXPECT_EQ(page.Result(), kPageCancel);
    // A failure calls rollBack exactly once and ends the page with kPageCancel.
    EXPECT_EQ(rollBacks, 1);
    EXPECT_TRUE(JobEnded());
}

TEST_F(ProgressPage, NoThreadEndsOnTheErrorPageInsteadOfWaiting)
{
    C page;
    // A zero thread id means no job started, and the page is expected to end by itself without
    // rolling back.
    page.startJob = [](HWND) { return DWORD{0}; };
    page.rollBack = [this] { ++rollBacks; };
    Open(page);
    // Pumps longer so the page has time to end itself.
    PumpMessages(std::chrono::milliseconds(50));
    EXPECT_FALSE(IsOpen(page));
    EXPECT_EQ(page.Result(), kPageCancel);
    EXPECT_EQ(rollBacks, 0) << "nothing ran, nothing to undo";
}

TEST_F(ProgressPage, SlideshowOnlyOutsideRemoval)
{
    C page;
    OpenWithIdleJob(page);
    ::SendMessageW(page.Hwnd(), WM_TIMER, C::kSlideTimer, 0);
    // SendMessageW runs the slide timer handler at once, without waiting for the real timer to
    // fire.
    EXPECT_EQ(page.slideIndex, 2);
    // Ends the first page before the second one is made.
    Post(page, WM_INSTALL_SUCCEEDED);

    // The mode is changed in the shared settings before the second page is created and opened.
    config.mode = SetupMode::Remove;
    C removing;
    OpenWithIdleJob(removing);
    // No slideshow timer was started in mode Remove: killing it fails.
    EXPECT_FALSE(::KillTimer(removing.Hwnd(), C::kSlideTimer));
    Post(removing, WM_INSTALL_SUCCEEDED);
}

} // namespace
} // namespace quenx::test
