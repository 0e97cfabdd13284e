// The maintenance page against a real window.
#include "app/MessageTable.h"
#include "pages/QuenxWelcomeMaintDlg.h"
#include "tests/pages/PagesFixture.h"

#include <filesystem>
#include <vector>

namespace quenx::test {
namespace {

using M = CQuenxWelcomeMaintDlg;

// Start-up leaves mode at Remove with a copy installed. The medium checks Tools and Render but not
// Extra, and the workspace is not classic.
class MaintenancePage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        config.mode = SetupMode::Remove;  // as start-up leaves it
        config.installed = true;
        config.subPackages = {{L"Tools", L"", L"Tools.exe", 1, 1}, {L"Render", L"", L"Render.msi", 1, 1},
                              {L"Extra", L"", L"Extra.exe", 0, 1}};
        config.classicWorkspace = 0;
    }
    // The icons of Modify, Repair and Remove.
    static std::vector<UINT> Icons(const M& page)
    {
        // As the tests below expect, the chosen mode's icon id is 138 and the other two are 137.
        return {page.modifyChoice.IconId(), page.repairChoice.IconId(), page.removeChoice.IconId()};
    }
};

// A click sets config.mode and moves icon 138 to that choice. Because the mode lives in config, a
// new page opens with Modify still selected.
TEST_F(MaintenancePage, ChoicesFollowTheMode)
{
    M page;
    Open(page);
    EXPECT_EQ(Icons(page), (std::vector<UINT>{137, 137, 138})) << "Remove preselected";
    Click(page, M::kIdRepair);
    EXPECT_EQ(config.mode, SetupMode::Repair);
    EXPECT_EQ(Icons(page), (std::vector<UINT>{137, 138, 137}));
    Click(page, M::kIdModify);
    EXPECT_EQ(config.mode, SetupMode::Modify);
    EXPECT_EQ(Icons(page), (std::vector<UINT>{138, 137, 137}));
    Click(page, kIdBack);
    EXPECT_TRUE(IsOpen(page)) << "Back does nothing";
    Click(page, kIdCancel);
    EXPECT_EQ(page.Result(), kPageCancel);
    M again;
    Open(again);
    EXPECT_EQ(Icons(again), (std::vector<UINT>{138, 137, 137})) << "shown again with the mode chosen before";
}

TEST_F(MaintenancePage, RemoveAsksFirst)
{
    // Remove asks a Yes/No question owned by the page and captioned with the display name. Yes
    // gives kPageNext and No gives kPageCancel. Neither clears installed or commits a folder.
    for (const int answer : {IDNO, IDYES}) {
        boxes->Answer(answer);
        M page;
        Open(page);
        const HWND window = page.Hwnd();
        Click(page, kIdNext);
        EXPECT_EQ(page.Result(), answer == IDYES ? kPageNext : kPageCancel);
        const MessageBoxCall& box = boxes->Calls().back();
        EXPECT_EQ(box.text, LoadMessage(kMsgConfirmUninstall, builtin::kConfirmUninstall));
        EXPECT_EQ(box.caption, config.displayName);
        EXPECT_EQ(box.owner, window);
        EXPECT_EQ(box.style, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_TOPMOST |
                                               MB_SETFOREGROUND));
        EXPECT_TRUE(config.installed) << "nothing changes before the removal";
        EXPECT_TRUE(CommittedFolder().empty());
    }
}

// Sections sub1 to sub3 override the medium's checks for indices 0 to 2, so Render goes from 1 to
// 0 and Extra from 0 to 1. CLASSIC=1 sets classicWorkspace, and Next clears installed and commits
// the folder.
TEST_F(MaintenancePage, RepairAndModifyTakeTheInstalledChoices)
{
    std::filesystem::create_directories(config.targetDir);
    // The medium selects Tools and Render; the installation recorded Tools and Extra, classic.
    WriteAnsiFile(config.targetDir + L"\\Setup.ini",
                  L"[SETUP]\r\nCLASSIC=1\r\n[sub1]\r\ncheck=1\r\n[sub2]\r\ncheck=0\r\n[sub3]\r\ncheck=1\r\n");
    for (const SetupMode mode : {SetupMode::Repair, SetupMode::Modify}) {
        // Calling SetUp again restores the checks, installed and classicWorkspace that the
        // previous round changed.
        SetUp();
        config.mode = mode;
        M page;
        Open(page);
        Click(page, kIdNext);
        EXPECT_EQ(page.Result(), kPageNext);
        EXPECT_FALSE(config.installed);
        EXPECT_EQ(CommittedFolder(), config.targetDir);
        EXPECT_EQ(config.subPackages[0].check, 1);
        EXPECT_EQ(config.subPackages[1].check, 0);
        EXPECT_EQ(config.subPackages[2].check, 1);
        EXPECT_EQ(config.classicWorkspace, 1);
    }
}

// Without a Setup.ini in the target, Next keeps the medium's checks (1 and 0), clears installed
// and shows no box.
TEST_F(MaintenancePage, WithoutAnInstalledCopyTheMediumsChoicesStay)
{
    config.mode = SetupMode::Repair;
    M page;
    Open(page);
    Click(page, kIdNext);
    EXPECT_FALSE(config.installed);
    EXPECT_EQ(config.subPackages[1].check, 1);
    EXPECT_EQ(config.subPackages[2].check, 0);
    EXPECT_TRUE(boxes->Calls().empty());
}

} // namespace
} // namespace quenx::test
