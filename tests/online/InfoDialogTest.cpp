/*
 * Checks the info dialog's close rule and its window. AsksToClose looks for the case-sensitive
 * text closeWindows=yes anywhere in an address, even without a query delimiter. A created dialog
 * closes with IDOK once OnDocumentComplete reports an address carrying that text.
 */
#include "app/MessageTable.h"
#include "framework/WinApp.h"
#include "online/InfoImportDlg.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

TEST(InfoImportDlg, CloseMarkAndTitle)
{
    EXPECT_TRUE(AsksToClose(L"http://pages.example/done?a=1&closeWindows=yes"));
    EXPECT_TRUE(AsksToClose(L"closeWindows=yes"));
    EXPECT_FALSE(AsksToClose(L"http://pages.example/done?closewindows=yes")) << "the mark is case-sensitive";
    EXPECT_FALSE(AsksToClose(L""));
    EXPECT_EQ(InfoDialogTitle(), L"\x611F\x8C22\x4F7F\x7528" L"Corvane2020");
}

// A completed document (of the page or of any frame) closes the dialog only when its address
// carries the mark.
TEST(InfoImportDlg, DocumentCompleteClosesOnTheMark)
{
    // The dialog takes its resources from the message table module, so the resource handle is
    // switched for the test and restored afterwards.
    const HINSTANCE saved = GetResourceHandle();
    SetResourceHandle(MessageTable::Instance().Module());
    // The browser host must be initialised before Create.
    ASSERT_TRUE(InitBrowserHost());
    {
        CInfoImportDlg dialog;
        dialog.url = L"about:blank";
        ASSERT_TRUE(dialog.Create());
        const HWND window = dialog.Hwnd();
        RECT frame;
        ::GetWindowRect(window, &frame);
        EXPECT_EQ(frame.right - frame.left, kInfoWidth);
        EXPECT_EQ(frame.bottom - frame.top, kInfoHeight);

        // A completed frame without the mark leaves the window open.
        dialog.OnDocumentComplete(L"http://pages.example/frame.html");
        EXPECT_TRUE(::IsWindow(window));
        dialog.OnDocumentComplete(L"http://pages.example/next?closeWindows=yes");
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(dialog.Result(), IDOK);
    }
    SetResourceHandle(saved);
}

} // namespace
} // namespace quenx
