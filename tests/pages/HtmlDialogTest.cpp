// The requirements page dialog: its address, its element commands, its minimum size, and what it
// does on a machine whose browser control has no engine (as here): it closes itself.
#include "controls/HtmlDlg.h"
#include "online/InfoImportDlg.h"
#include "tests/pages/PagesFixture.h"

namespace quenx::test {
namespace {

TEST(HtmlDialog, AddressAndElementCommands)
{
    EXPECT_EQ(HtmlResourceAddress(L"D:\\Setup\\IntallerRes.dll", L"REQUIREMENT"),
              L"res://D:\\Setup\\IntallerRes.dll/REQUIREMENT");
    EXPECT_EQ(HtmlElementCommand(L"ButtonOK"), IDOK);
    EXPECT_EQ(HtmlElementCommand(L"ButtonCancel"), IDCANCEL);
    // Element ids must match case and all. Unknown or empty ids give 0.
    EXPECT_EQ(HtmlElementCommand(L"buttonok"), 0);
    EXPECT_EQ(HtmlElementCommand(L""), 0);
}

class BrowserDialogs : public PageTest {};

TEST_F(BrowserDialogs, RequirementsPageWithoutAnEngineClosesItself)
{
    // The dialog takes the size of initialRect exactly, 900 by 650. Its minimum track size comes
    // from kHtmlMinWidth and kHtmlMinHeight.
    CHtmlDlg dialog;
    dialog.resourceName = L"REQUIREMENT";
    dialog.title = L"System requirements";
    dialog.modulePath = TestProgramFolder() + L"\\OtherRes.dll";
    dialog.initialRect = RECT{0, 0, 900, 650};
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(TextOf(dialog.Hwnd()), L"System requirements");
    const RECT frame = dialog.WindowRect();
    EXPECT_EQ(frame.right - frame.left, 900);
    EXPECT_EQ(frame.bottom - frame.top, 650);
    MINMAXINFO limits{};
    ::SendMessageW(dialog.Hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, kHtmlMinWidth);
    EXPECT_EQ(limits.ptMinTrackSize.y, kHtmlMinHeight);

    // Elements of the page end the dialog (the engine would report the clicks).
    ASSERT_TRUE(PumpUntil([&] { return !IsOpen(dialog); }, std::chrono::seconds(10)))
        << "an empty browser window must not hold the page";
    EXPECT_TRUE(dialog.noEngine);
    EXPECT_EQ(dialog.Result(), IDCANCEL);
}

TEST_F(BrowserDialogs, ElementClicksEndTheDialog)
{
    for (const auto& [element, result] : {std::pair{L"ButtonOK", IDOK}, std::pair{L"ButtonCancel", IDCANCEL}}) {
        CHtmlDlg dialog;
        dialog.initialRect = RECT{0, 0, 800, 600};
        ASSERT_TRUE(dialog.Create());
        // An unknown element leaves the dialog open. Only ButtonOK and ButtonCancel end it, with
        // IDOK and IDCANCEL.
        dialog.OnElementClicked(L"Other");
        EXPECT_TRUE(IsOpen(dialog));
        dialog.OnElementClicked(element);
        EXPECT_FALSE(IsOpen(dialog));
        EXPECT_EQ(dialog.Result(), result);
    }
}

TEST_F(BrowserDialogs, InformationPageWithoutAnEngineClosesItself)
{
    // The browser host must initialise before the information dialog is created. The dialog then
    // closes itself and sets noEngine.
    ASSERT_TRUE(InitBrowserHost());
    CInfoImportDlg dialog;
    dialog.url = L"http://127.0.0.1:9/nothing-here";
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(PumpUntil([&] { return !IsOpen(dialog); }, std::chrono::seconds(10)));
    EXPECT_TRUE(dialog.noEngine);
}

} // namespace
} // namespace quenx::test
