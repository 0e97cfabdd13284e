// The welcome page against a real window.
#include "app/MessageTable.h"
#include "framework/MessageBox.h"
#include "pages/QuenxWelcomeDlg.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/pages/PagesFixture.h"

#include <filesystem>
#include <thread>

namespace quenx::test {
namespace {

using W = CQuenxWelcomeDlg;

class WelcomePage : public PageTest {};

// On opening, the folder is shown as a label and the edit is hidden, yet both controls already
// hold the target folder.
TEST_F(WelcomePage, OpensOnTheLabelFace)
{
    config.targetDir = L"D:\\Tools\\Corvane2020";
    W page;
    Open(page);
    EXPECT_FALSE(Visible(page, W::kIdFolderEdit));
    EXPECT_TRUE(Visible(page, W::kIdFolderLabel));
    EXPECT_EQ(TextOf(page.GetDlgItem(W::kIdFolderLabel)), config.targetDir);
    EXPECT_EQ(TextOf(page.GetDlgItem(W::kIdFolderEdit)), config.targetDir);
    EXPECT_EQ(page.folderLabel.labelTextColor, RGB(0, 0, 0));
    EXPECT_EQ(page.licenceLink.underline, 1);
    EXPECT_EQ(page.licenceLink.underlineColor, RGB(125, 125, 125));
    // The page window is topmost; BoxesWithoutAPageStayInFront depends on this.
    EXPECT_TRUE(::GetWindowLongW(page.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // At the default scale the agreement box is 16 by 16; the next test expects 24 at a scale of
    // 1.5, because 16 × 1.5 = 24.
    const RECT box = RectOf(page, kIdAgreeBox);
    EXPECT_EQ(box.right - box.left, 16);
    EXPECT_EQ(box.bottom - box.top, 16);
}

TEST_F(WelcomePage, AgreementBoxScalesWithTheDpi)
{
    ScopedDpiScale scale(1.5);
    W page;
    Open(page);
    const RECT box = RectOf(page, kIdAgreeBox);
    EXPECT_EQ(box.right - box.left, 24);
    EXPECT_EQ(box.bottom - box.top, 24);
}

// The agreement is checked first: while it is unset, even a malformed folder brings only the
// must-agree message, and nothing is committed.
TEST_F(WelcomePage, InstallNowNeedsTheAgreementBeforeAnyFolderCheck)
{
    config.targetDir = L"Corvane";  // would be refused as malformed
    W page;
    Open(page);
    Click(page, W::kIdInstallNow);
    ASSERT_EQ(boxes->Calls().size(), 1u);
    EXPECT_EQ(boxes->Calls()[0].text, LoadMessage(kMsgMustAgree, builtin::kMustAgree));
    EXPECT_EQ(boxes->Calls()[0].owner, page.Hwnd()) << "the box is the page's";
    EXPECT_TRUE(IsOpen(page));
    EXPECT_TRUE(CommittedFolder().empty());
}

TEST_F(WelcomePage, InstallNowWithAnInvalidFolderOpensTheEditor)
{
    config.licenceAgreed = true;
    // A bare drive root is refused. The page switches to the edit and puts the caret after "D:\",
    // at position 3.
    config.targetDir = L"D:\\";
    W page;
    Open(page);
    Click(page, W::kIdInstallNow);
    ASSERT_EQ(boxes->Calls().size(), 1u);
    EXPECT_EQ(boxes->Calls()[0].text, LoadMessage(kMsgNoRootFolder, builtin::kNoRootFolder));
    EXPECT_TRUE(IsOpen(page));
    EXPECT_TRUE(Visible(page, W::kIdFolderEdit));
    EXPECT_FALSE(Visible(page, W::kIdFolderLabel));
    DWORD start = 0, end = 0;
    ::SendMessageW(page.GetDlgItem(W::kIdFolderEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u) << "the caret after the last character";
}

TEST_F(WelcomePage, InstallNowCommitsTheFolder)
{
    W page;
    Open(page);
    // Clicking the agreement box sets licenceAgreed in the shared settings directly.
    Click(page, kIdAgreeBox);
    EXPECT_TRUE(config.licenceAgreed);
    ::SetWindowTextW(page.GetDlgItem(W::kIdFolderEdit), (folder / L"Typed. . ").c_str());
    Click(page, W::kIdInstallNow);
    EXPECT_TRUE(boxes->Calls().empty());
    EXPECT_FALSE(IsOpen(page));
    EXPECT_EQ(page.Result(), kPageInstallNow);
    // Trailing blanks go first and then trailing full stops, once. So "Typed. . " becomes "Typed.
    // .", then "Typed. ", and the space now at the end stays.
    EXPECT_EQ(config.targetDir, folder / L"Typed. ");
    EXPECT_EQ(CommittedFolder(), config.targetDir);
}

TEST_F(WelcomePage, NonEmptyFolderAnsweredNoKeepsThePage)
{
    config.licenceAgreed = true;
    // The subfolder makes the target non-empty, and the recorder answers the question box with No.
    std::filesystem::create_directories(config.targetDir + L"\\old");
    boxes->Answer(IDNO);
    W page;
    Open(page);
    Click(page, W::kIdInstallNow);
    ASSERT_EQ(boxes->Calls().size(), 1u);
    // The question about the non-empty folder is a Yes/No box; on No the page stays and nothing is
    // committed.
    EXPECT_EQ(boxes->Calls()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_TRUE(IsOpen(page));
    EXPECT_TRUE(CommittedFolder().empty());
}

TEST_F(WelcomePage, LeavingForTheOtherPages)
{
    // Both links end the page with their own id and strip the trailing full stops, but commit
    // nothing. Only the licence link resets licenceReturnPage to 0, which sends the licence page's
    // Back to the welcome page.
    for (const int link : {int(W::kIdCustomize), int(kIdLicenceLink)}) {
        config.licenceReturnPage = 1;
        config.targetDir = L"D:\\Corvane..";
        W page;
        Open(page);
        Click(page, link);
        EXPECT_EQ(page.Result(), link);
        EXPECT_EQ(config.targetDir, L"D:\\Corvane");
        EXPECT_EQ(config.licenceReturnPage, link == kIdLicenceLink ? 0 : 1);
        EXPECT_TRUE(CommittedFolder().empty()) << "only Install commits";
    }
    // An invalid folder keeps the page, in edit mode.
    config.targetDir = L"Corvane";
    // "Corvane" has no drive, so Customize shows one box and keeps the page in edit mode.
    W page;
    Open(page);
    Click(page, W::kIdCustomize);
    EXPECT_TRUE(IsOpen(page));
    EXPECT_EQ(boxes->Calls().size(), 1u);
    EXPECT_TRUE(Visible(page, W::kIdFolderEdit));
}

TEST_F(WelcomePage, LabelClickThenCancelKeepsTheFullStops)
{
    config.targetDir = L"D:\\Corvane.. \t";
    W page;
    Open(page);
    Click(page, W::kIdFolderLabel);
    EXPECT_TRUE(Visible(page, W::kIdFolderEdit));
    Click(page, kIdCancel);
    EXPECT_EQ(page.Result(), kPageCancel);
    // Cancel trims the space and the tab but keeps the two full stops, which leaving by a link or
    // by Install would strip.
    EXPECT_EQ(config.targetDir, L"D:\\Corvane..");
}

// The pages are topmost: a box of the install thread (no page of its own) must not fall behind them.
TEST_F(WelcomePage, BoxesWithoutAPageStayInFront)
{
    W page;
    Open(page);
    // The box is raised on another thread, which is joined before the checks; with no page on that
    // thread, the box gets no owner and is given MB_TOPMOST instead.
    std::thread([] { AppMessageBox(L"from the install thread"); }).join();
    ASSERT_EQ(boxes->Calls().size(), 1u);
    EXPECT_EQ(boxes->Calls()[0].owner, nullptr);
    EXPECT_TRUE(boxes->Calls()[0].style & MB_TOPMOST);
}

// The requirements link opens the requirements page over the page, titled with the link's text; with
// no HTML engine here it closes itself and the page goes on.
TEST_F(WelcomePage, RequirementsLinkOpensItsPageOverThePage)
{
    W page;
    Open(page);
    const std::wstring title = TextOf(page.GetDlgItem(kIdRequirementsLink));
    ASSERT_FALSE(title.empty());
    HWND seen = nullptr, owner = nullptr;
    bool pageDisabled = false;
    // Click blocks this thread in the dialog's modal loop, so a second thread polls every 10 ms
    // for up to 200 tries, about two seconds.
    std::thread watcher([&] {
        for (int i = 0; i < 200 && !seen; ++i, ::Sleep(10)) {
            // #32770 is the standard dialog window class, and the title selects the requirements
            // dialog.
            if (HWND dialog = ::FindWindowW(L"#32770", title.c_str()); dialog && ::IsWindowVisible(dialog)) {
                seen = dialog;
                owner = ::GetWindow(dialog, GW_OWNER);
                // Read while the dialog is up, because a modal dialog disables its owner.
                pageDisabled = !::IsWindowEnabled(page.Hwnd());
            }
        }
    });
    Click(page, kIdRequirementsLink);  // returns when the dialog has closed
    watcher.join();
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(owner, page.Hwnd());
    EXPECT_TRUE(pageDisabled) << "the page waits while the requirements are shown";
    EXPECT_TRUE(IsOpen(page));
    // After the dialog closes, the page is enabled again.
    EXPECT_TRUE(::IsWindowEnabled(page.Hwnd()));
}

TEST_F(WelcomePage, EnterLeavesNothing)
{
    W page;
    Open(page);
    ::SendMessageW(page.Hwnd(), WM_COMMAND, IDOK, 0);
    // IDOK, as Enter sends it, does not end the welcome page.
    EXPECT_TRUE(IsOpen(page));
}

} // namespace
} // namespace quenx::test
