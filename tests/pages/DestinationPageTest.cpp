// The destination page against a real window, in a new installation and in mode Modify.
#include "app/MessageTable.h"
#include "pages/QuenxFeatureDlg.h"
#include "tests/pages/PagesFixture.h"

#include <filesystem>

namespace quenx::test {
namespace {

using F = CQuenxFeatureDlg;

// The fixture offers four components. Index 1 has an empty name and index 3 has its last field set
// to 0, which the test below shows leaves its check box disabled.
class DestinationPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        config.subPackages = {
            {L"Express Tools", L"Everyday commands", L"ExpressTools.exe", 1, 1},
            {L"", L"", L"", 0, 1},
            {L"Rendering", L"Photo-realistic pictures", L"VizeRovarera_x86.msi", 0, 1},
            {L"Locked", L"Not offered here", L"Locked.exe", 0, 0},
        };
    }
    // Row returns the check box at kFirstComponentId + index, or null when no row was made for
    // that index.
    HWND Row(const F& page, int index) const { return page.GetDlgItem(F::kFirstComponentId + index); }
};

// Rows are placed from the placeholder cells. The step is the difference in top between the second
// and first check cells, and row i sits at first.top + i * step. With a step of 20, row 3 sits 60
// below row 0, because the empty-named row 1 still holds its slot.
TEST_F(DestinationPage, LaysOutComponentRowsFromThePlaceholders)
{
    F page;
    Open(page);
    const RECT first = RectOf(page, F::kIdFirstCheckCell);
    const RECT second = RectOf(page, F::kIdSecondCheckCell);
    const RECT firstDescription = RectOf(page, F::kIdFirstDescriptionCell);
    const int step = second.top - first.top;
    ASSERT_GT(step, 0);
    // Only three buttons exist, since the empty-named component gets none.
    EXPECT_EQ(page.componentButtons.size(), 3u);
    EXPECT_EQ(Row(page, 1), nullptr) << "an empty name leaves a gap";
    for (const int index : {0, 2, 3}) {
        ASSERT_NE(Row(page, index), nullptr) << index;
        const RECT check = RectOf(page, F::kFirstComponentId + index);
        EXPECT_EQ(check.top, first.top + index * step) << index;
        EXPECT_EQ(check.left, first.left) << index;
        const RECT description = RectOf(page, F::kFirstDescriptionId + index);
        EXPECT_EQ(description.top, firstDescription.top + index * step) << index;
        EXPECT_EQ(TextOf(page.GetDlgItem(F::kFirstDescriptionId + index)), config.subPackages[index].description);
    }
    EXPECT_EQ(TextOf(Row(page, 2)), L"Rendering");
    EXPECT_FALSE(::IsWindowEnabled(Row(page, 3))) << "a component with enable 0 cannot be clicked";
    EXPECT_TRUE(::IsWindowEnabled(Row(page, 2)));
}

// Clicking the first component leaves it checked, while component 2 toggles on and then off.
TEST_F(DestinationPage, ComponentClicks)
{
    F page;
    Open(page);
    Click(page, F::kFirstComponentId + 0);
    EXPECT_EQ(config.subPackages[0].check, 1) << "the first component cannot be unchecked";
    Click(page, F::kFirstComponentId + 2);
    EXPECT_EQ(config.subPackages[2].check, 1);
    Click(page, F::kFirstComponentId + 2);
    EXPECT_EQ(config.subPackages[2].check, 0);

    // Once checked, the first component stays checked.
    config.subPackages[0].check = 0;
    // ToggleComponent returns true only when it changed something. A 0 becomes 1, a second call on
    // the first component changes nothing, and an index past the end returns false.
    EXPECT_TRUE(ToggleComponent(config, 0));
    EXPECT_FALSE(ToggleComponent(config, 0));
    EXPECT_EQ(config.subPackages[0].check, 1);
    EXPECT_FALSE(ToggleComponent(config, 9)) << "no such component";
}

// Next checks the agreement before the folder. "Corvane" has no drive, so after agreeing the path
// error appears with the folder edit shown. A valid folder then commits.
TEST_F(DestinationPage, NextNeedsTheAgreementThenChecksTheFolder)
{
    config.targetDir = L"Corvane";  // malformed
    F page;
    Open(page);
    Click(page, kIdNext);
    ASSERT_EQ(boxes->Calls().size(), 1u);
    // LoadMessage falls back to the builtin text, so the expected message matches either way.
    EXPECT_EQ(boxes->Calls()[0].text, LoadMessage(kMsgMustAgree, builtin::kMustAgree));
    Click(page, kIdAgreeBox);
    Click(page, kIdNext);
    ASSERT_EQ(boxes->Calls().size(), 2u);
    EXPECT_EQ(boxes->Calls()[1].text, LoadMessage(kMsgPathInputError, builtin::kPathInputError));
    EXPECT_TRUE(Visible(page, F::kIdFolderEdit));
    ::SetWindowTextW(page.GetDlgItem(F::kIdFolderEdit), (folder / L"Here").c_str());
    Click(page, kIdNext);
    EXPECT_EQ(page.Result(), kPageNext);
    EXPECT_EQ(CommittedFolder(), folder / L"Here");
}

// Back and the licence link both validate the folder. "D:\\" keeps the page open after one box.
// "D:\\Corvane." is accepted and stored without its trailing dot.
TEST_F(DestinationPage, BackAndLicenceLinkValidateFirst)
{
    config.targetDir = L"D:\\";
    F page;
    Open(page);
    Click(page, kIdBack);
    EXPECT_TRUE(IsOpen(page)) << "the wizard does not go back with an invalid folder";
    EXPECT_EQ(boxes->Calls().size(), 1u);
    ::SetWindowTextW(page.GetDlgItem(F::kIdFolderEdit), L"D:\\Corvane.");
    Click(page, kIdLicenceLink);
    EXPECT_EQ(page.Result(), kPageLicence);
    EXPECT_EQ(config.targetDir, L"D:\\Corvane");
    // The link records 1 as the page to return to from the licence.
    EXPECT_EQ(config.licenceReturnPage, 1);
}

// Modify hides the folder and agreement controls. An installed component, here recorded in
// Setup.ini, cannot be unchecked. Next asks nothing, even with a non-empty folder.
TEST_F(DestinationPage, ModifyKeepsTheFolderAndTheInstalledComponents)
{
    config.mode = SetupMode::Modify;
    std::filesystem::create_directories(config.targetDir + L"\\bin");  // not empty: no question in Modify
    // Sections are numbered from 1, so [sub3] is subPackages[2].
    WriteAnsiFile(config.targetDir + L"\\Setup.ini", L"[sub3]\r\ncheck=1\r\n");
    config.subPackages[2].check = 1;
    F page;
    Open(page);
    for (const int id : {int(F::kIdFolderCaption), int(F::kIdBrowse), int(F::kIdFolderEdit), int(F::kIdFolderLabel),
                         int(kIdAgreeBox), int(kIdAgreeText), int(kIdLicenceLink)})
        EXPECT_FALSE(Visible(page, id)) << id;
    Click(page, F::kFirstComponentId + 2);
    EXPECT_EQ(config.subPackages[2].check, 1) << "installed components cannot be removed here";
    Click(page, kIdNext);
    EXPECT_TRUE(boxes->Calls().empty()) << "no agreement, folder rules or non-empty question";
    EXPECT_EQ(page.Result(), kPageNext);
}

// Modify skips the folder rules but not the free-space check. On a missing drive it shows the
// disk-space failure and stays open.
TEST_F(DestinationPage, ModifyStillChecksTheFreeSpace)
{
    config.mode = SetupMode::Modify;
    config.targetDir = L"Q:\\Nowhere\\Corvane2020";  // no such drive: the free-space query fails
    F page;
    Open(page);
    Click(page, kIdNext);
    ASSERT_EQ(boxes->Calls().size(), 1u);
    EXPECT_EQ(boxes->Calls()[0].text, LoadMessage(kMsgDiskSpaceFailed, builtin::kDiskSpaceFailed));
    EXPECT_TRUE(IsOpen(page));
}

} // namespace
} // namespace quenx::test
