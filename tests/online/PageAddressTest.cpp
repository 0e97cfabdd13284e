// Which addresses of the ad-settings service become a web information dialog.
#include "app/MessageTable.h"
#include "app/Roads.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "online/PageAddress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace quenx {
namespace {

// Only http and https pass, in any letter case. The scheme must start at the first character, so a
// leading space fails, and be followed by a colon; even a bare http: passes. File, script,
// resource, about, mail and ftp addresses are refused, and so are paths or hosts without a scheme.
TEST(IsShowableAddress, OnlyWebPages)
{
    const struct Case {
        const wchar_t* address;
        bool shown;
    } cases[] = {
        {L"http://pages.example/p", true},
        {L"https://pages.example/p?a=b", true},
        {L"HTTPS://pages.example/p", true},
        {L"Http://pages.example/p", true},
        {L"http:", true},
        {L"file:///C:/windows/win.ini", false},
        {L"FILE:///C:/windows/win.ini", false},
        {L"javascript:alert(1)", false},
        {L"JavaScript:location='http://pages.example/'", false},
        {L"res://C:\\Setup\\IntallerRes.dll/REQUIREMENT", false},
        {L"about:blank", false},
        {L"mailto:a@pages.example", false},
        {L"ftp://pages.example/p", false},
        {L"httpx://pages.example/p", false},
        {L"http//pages.example/p", false},
        {L" http://pages.example/p", false},
        {L"\\\\server\\share\\page.html", false},
        {L"C:\\windows\\win.ini", false},
        {L"pages.example/p", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsShowableAddress(c.address), c.shown) << WideToUtf8(c.address);
}

// The titles of this process's top-level windows that appear while `action` runs on this thread. A
// watcher closes each one as it appears, so a modal dialog cannot hold the test.
std::set<std::wstring> WindowsShownDuring(const std::function<void()>& action)
{
    // done tells the watcher to stop once action returns, and mutex guards titles while the
    // watcher inserts into it.
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::set<std::wstring> titles;
    // Polls the top-level windows every 50 ms until done is set.
    std::thread watcher([&] {
        struct Search {
            std::mutex* mutex;
            std::set<std::wstring>* titles;
        } search{&mutex, &titles};
        while (!done) {
            ::EnumWindows(
                [](HWND window, LPARAM param) -> BOOL {
                    DWORD owner = 0;
                    ::GetWindowThreadProcessId(window, &owner);
                    // Windows of other processes and hidden windows are skipped.
                    if (owner != ::GetCurrentProcessId() || !::IsWindowVisible(window)) return TRUE;
                    wchar_t title[256] = {};
                    ::GetWindowTextW(window, title, 256);
                    auto* s = reinterpret_cast<Search*>(param);
                    {
                        const std::lock_guard lock(*s->mutex);
                        s->titles->insert(title);
                    }
                    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            ::Sleep(50);
        }
    });
    action();
    done = true;
    // After the join, the watcher has stopped touching titles, so it can be returned without the
    // lock.
    watcher.join();
    return titles;
}

TEST(ShowInfoPage, ShowsWebPagesOnly)
{
    // ShowInfoPage needs the message table's resources, so the handle is switched for the test and
    // restored at the end.
    const HINSTANCE saved = GetResourceHandle();
    SetResourceHandle(MessageTable::Instance().Module());
    const std::wstring title = L"\x611F\x8C22\x4F7F\x7528" L"Corvane2020";
    // A refused address must not open any window at all.
    for (const wchar_t* address : {L"file:///C:/windows/win.ini", L"javascript:alert(1)", L"res://x.dll/REQUIREMENT"})
        EXPECT_TRUE(WindowsShownDuring([&] { ShowInfoPage(address); }).empty()) << WideToUtf8(address);
    // An http address in capitals opens exactly one window, titled with the dialog title.
    EXPECT_EQ(WindowsShownDuring([&] { ShowInfoPage(L"HTTP://127.0.0.1:9/p?clientType=DF_Corvane"); }),
              std::set<std::wstring>{title});
    SetResourceHandle(saved);
}

} // namespace
} // namespace quenx
