// The real folder browser, driven from a second thread: it finds the browser among the windows of
// the test's thread, reads what it shows and presses a button.
#include "app/MessageTable.h"
#include "app/TargetFolder.h"
#include "tests/app/FolderPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quenx {
namespace {

using test::FolderPage;

std::wstring TextOf(HWND window)
{
    // One extra unit leaves room for the terminator, and the resize keeps only the units
    // GetWindowTextW actually copied.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The dialog box window of `threadId` owned by `owner`.
HWND FindBrowser(DWORD threadId, HWND owner)
{
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    ::EnumThreadWindows(
        threadId,
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t className[16] = {};
            ::GetClassNameW(window, className, 16);
            // Skips windows that are not standard dialogs or have another owner; returning FALSE
            // stops the enumeration at the first match.
            if (std::wstring_view(className) != L"#32770" || ::GetWindow(window, GW_OWNER) != s->owner) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool HasChildWithText(HWND dialog, const std::wstring& text)
{
    struct Search {
        const std::wstring* text;
        bool found;
    } search{&text, false};
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            s->found = TextOf(child) == *s->text;
            // Enumeration stops at the first child whose text matches, which leaves found true;
            // otherwise the last child's mismatch leaves it false.
            return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What the driving thread saw of the browser.
struct BrowserSeen {
    // Written by the driving thread and read by the test only after join.
    bool appeared = false;
    bool titleShown = false;
    bool statusShown = false;
};

// Waits for the browser of `threadId`, waits for `status` in it and presses `button`.
std::thread DriveBrowser(DWORD threadId, HWND owner, std::wstring status, int button, BrowserSeen& seen)
{
    // Captures the arguments by value so the thread owns its copies, and takes seen by reference.
    // Both waits share one 20-second deadline, polled every 50 ms.
    return std::thread([=, &seen] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        HWND browser = nullptr;
        while (!browser && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            browser = FindBrowser(threadId, owner);
        }
        // The browser never appeared, so nothing is pressed and appeared stays false.
        if (!browser) return;
        seen.appeared = true;
        const std::wstring title = LoadMessage(kMsgSelectPath, builtin::kSelectPath);
        while (!seen.statusShown && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Polls because the browser fills its status text after the window exists.
            seen.statusShown = HasChildWithText(browser, status);
        }
        // The title is checked once, after the status text shows the dialog has been filled.
        seen.titleShown = HasChildWithText(browser, title);
        ::PostMessageW(browser, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
}

// BrowseForTargetFolder on a page whose field names `start`, pressing `button` once the browser shows it.
struct Browsed {
    BrowserSeen seen;
    std::wstring targetDir;
};
Browsed Browse(FolderPage& page, const std::wstring& start, int button)
{
    // The field's text is the folder the browser starts at, and targetDir starts with a known
    // value so the tests can see whether it changed.
    page.field = start;
    SetupConfig config;
    config.displayName = L"Corvane2020";
    config.targetDir = L"D:\\Before";
    Browsed browsed;
    // The driver has to start before BrowseForTargetFolder, because that call runs the browser
    // modally on this thread until a button is pressed; join waits for the driver once it returns.
    std::thread driver = DriveBrowser(::GetCurrentThreadId(), page.Window(), start, button, browsed.seen);
    BrowseForTargetFolder(page, config);
    driver.join();
    browsed.targetDir = config.targetDir;
    return browsed;
}

TEST(BrowseForTargetFolder, CancelLeavesTheFieldUnchanged)
{
    test::ScopedFolder folder;
    FolderPage page;
    const Browsed browsed = Browse(page, folder.Path(), IDCANCEL);
    ASSERT_TRUE(browsed.seen.appeared);
    EXPECT_TRUE(browsed.seen.titleShown);
    EXPECT_TRUE(browsed.seen.statusShown) << "the start folder as status text";
    // Cancel must leave everything untouched: the field keeps its text, nothing is shown, the
    // editor never opens and targetDir is unchanged.
    EXPECT_EQ(page.field, folder.Path());
    EXPECT_TRUE(page.shown.empty());
    EXPECT_EQ(page.editorShown, 0);
    EXPECT_EQ(browsed.targetDir, L"D:\\Before");
}

TEST(BrowseForTargetFolder, ChosenFolderIsProposedWithTheProductFolder)
{
    test::ScopedFolder folder;
    FolderPage page;
    const Browsed browsed = Browse(page, folder.Path(), IDOK);
    ASSERT_TRUE(browsed.seen.appeared);
    ASSERT_TRUE(browsed.seen.statusShown);
    // The expected proposal comes from the same helper that the browse code uses, with the display
    // name set in Browse.
    const std::wstring proposed = ProposeBrowsedFolder(folder.Path(), L"Corvane2020");
    EXPECT_EQ(page.folderCopy, proposed);
    EXPECT_EQ(page.shown, std::vector<std::wstring>{proposed});
    EXPECT_EQ(page.editorShown, 1);
    // OK updates the page's field and opens the editor once, but the config's targetDir stays as
    // it was.
    EXPECT_EQ(browsed.targetDir, L"D:\\Before") << "targetDir follows only when the page takes the field";
}

// ---- Edit mode on real controls ----------------------------------------------------------------

TEST(ShowPathEditorControls, HidesLabelFocusesEditWithCaretAtTheEnd)
{
    FolderPage page;
    ::ShowWindow(page.Window(), SW_SHOW);
    // Both controls belong to the test program's own module and are children of the page window.
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    HWND label = ::CreateWindowExW(0, L"STATIC", L"D:\\Corvane", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20,
                                   page.Window(), nullptr, instance, nullptr);
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"D:\\Tools\\Corvane2020", WS_CHILD | ES_AUTOHSCROLL, 0, 30, 200,
                                  20, page.Window(), nullptr, instance, nullptr);
    ASSERT_TRUE(label && edit);
    // The edit starts hidden and the label visible, so the checks below show the swap.
    ShowPathEditorControls(label, edit);
    EXPECT_FALSE(::IsWindowVisible(label));
    EXPECT_TRUE(::IsWindowVisible(edit));
    EXPECT_EQ(::GetFocus(), edit);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The edit holds 20 characters, so a caret at the end has both selection bounds at 20.
    EXPECT_EQ(start, 20u);
    EXPECT_EQ(end, 20u);
}

} // namespace
} // namespace quenx
