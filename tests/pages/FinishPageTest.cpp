// The finish and error pages against real windows; the registry writer is a stand-in that records
// its command line.
#include "pages/QuenxCompleteErrorDlg.h"
#include "pages/QuenxFinishDlg.h"
#include "tests/pages/PagesFixture.h"
#include "tests/support/StandIns.h"

#include <filesystem>

namespace quenx::test {
namespace {

using F = CQuenxFinishDlg;

class FinishPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        std::filesystem::create_directories(medium_ / L"files");
        PlaceStandIn(medium_ / L"files", L"WriteRegister.exe");
        std::filesystem::create_directories(config.targetDir);
        WriteAnsiFile(config.targetDir + L"\\Setup.ini", L"[SETUP]\r\nCLASSIC=0\r\n");
    }
    std::vector<standin::Record> WriterRuns() const { return log_.Records(); }
    // Classic returns -1 when Setup.ini has no CLASSIC value under [SETUP].
    int Classic() const
    {
        return static_cast<int>(
            ::GetPrivateProfileIntW(L"SETUP", L"CLASSIC", -1, (config.targetDir + L"\\Setup.ini").c_str()));
    }
    // sourceDir is set before Open so the page looks for the writer under this medium's files
    // folder.
    void OpenFinish(F& page)
    {
        page.sourceDir = medium_.Path();
        Open(page);
    }

    ScopedFolder medium_;
    ScopedFolder logFolder_;
    // log_ is declared after logFolder_ because its initializer uses logFolder_.
    StandInLog log_{logFolder_ / L"children.log"};
};

// With the classic workspace chosen before the page opens, Next runs the writer once with a
// WorkspaceName= argument and sets CLASSIC to 1.
TEST_F(FinishPage, FinishRunsTheWriterOnceWithTheChoiceFromStart)
{
    config.classicWorkspace = 1;
    {
        F page;
        OpenFinish(page);
        EXPECT_TRUE(Visible(page, F::kIdDefaultWorkspace));
        Click(page, kIdNext);
        EXPECT_EQ(page.Result(), kPageNext);
    }
    const auto runs = WriterRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"WriteRegister.exe");
    EXPECT_NE(runs[0].commandLine.find(L"WorkspaceName="), std::wstring::npos) << runs[0].commandLine;
    EXPECT_EQ(Classic(), 1);
}

// IDCANCEL after choosing classic still runs the writer once and stores CLASSIC=1. A second page
// left at the default then gives a different command line and CLASSIC=0.
TEST_F(FinishPage, EscapeAfterChoosingStillRunsTheWriterOnce)
{
    std::wstring defaultLine;
    {
        F page;
        OpenFinish(page);
        Click(page, F::kIdClassicWorkspace);
        EXPECT_EQ(config.classicWorkspace, 1);
        ::SendMessageW(page.Hwnd(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(IsOpen(page));
    }
    const auto runs = WriterRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Classic(), 1);
    // The choice reaches the writer: the line differs from the default workspace's.
    config.classicWorkspace = 0;
    {
        F page;
        OpenFinish(page);
        Click(page, kIdNext);
    }
    const auto both = WriterRuns();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0].commandLine, both[1].commandLine);
    EXPECT_EQ(Classic(), 0);
}

// Repair hides both workspace choices and runs nothing. An Install with the writer removed shows
// one box and leaves CLASSIC at 0, even with classic chosen.
TEST_F(FinishPage, NothingRunsAfterMaintenanceOrWithoutTheWriter)
{
    config.mode = SetupMode::Repair;
    {
        F page;
        OpenFinish(page);
        EXPECT_FALSE(Visible(page, F::kIdDefaultWorkspace));
        EXPECT_FALSE(Visible(page, F::kIdClassicWorkspace));
        Click(page, kIdNext);
    }
    EXPECT_TRUE(WriterRuns().empty());

    // A missing writer: its own report, and CLASSIC stays as it was.
    config.mode = SetupMode::Install;
    config.classicWorkspace = 1;
    std::filesystem::remove(medium_ / L"files\\WriteRegister.exe");
    {
        F page;
        OpenFinish(page);
        Click(page, kIdNext);
    }
    EXPECT_EQ(boxes->Calls().size(), 1u);
    EXPECT_EQ(Classic(), 0);
}

TEST_F(FinishPage, ErrorPageClosesWithItsButtonOrCancel)
{
    // Both commands close the error page, and Result is the command id itself.
    for (const int command : {int(kIdNext), int(IDCANCEL)}) {
        CQuenxCompleteErrorDlg page;
        Open(page);
        Click(page, command);
        EXPECT_FALSE(IsOpen(page));
        EXPECT_EQ(page.Result(), command);
    }
}

} // namespace
} // namespace quenx::test
