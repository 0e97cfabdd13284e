// How quickly the progress page answers while the real installation job runs: the setup is driven
// to its progress page on a medium whose programs each take a while, then the page is sent WM_NULL
// every few milliseconds until it closes; the round trips are summarised.
//   ProgressBench.exe <medium folder with Setup.exe>
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: ProgressBench <medium>\n");
        return 2;
    }
    auto setup = quenx::test::StartProgram(quenx::test::Quoted(std::wstring(argv[1]) + L"\\Setup.exe"));
    quenx::test::CUiDriver ui(setup.processId, quenx::test::ClickMode::Messages);
    const HWND welcome = ui.WaitForPage(quenx::test::PageKind::Welcome, 60s);
    if (!welcome) {
        std::fwprintf(stderr, L"no welcome page: %ls\n", ui.LastError().c_str());
        return 1;
    }
    ui.Click(welcome, 1037);
    ui.Click(welcome, 1018);
    const HWND progress = ui.WaitForPage(quenx::test::PageKind::Progress, 60s);
    if (!progress) {
        std::fwprintf(stderr, L"no progress page: %ls\n", ui.LastError().c_str());
        return 1;
    }
    std::vector<double> trips;
    int timeouts = 0;
    const auto start = std::chrono::steady_clock::now();
    while (::IsWindow(progress) && ::IsWindowVisible(progress)) {
        DWORD_PTR ignored = 0;
        const auto sent = std::chrono::steady_clock::now();
        if (!::SendMessageTimeoutW(progress, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &ignored)) {
            if (::IsWindow(progress)) ++timeouts;
            continue;
        }
        trips.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
        ::Sleep(5);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (const HWND finish = ui.WaitForPage(quenx::test::PageKind::Finish, 120s)) ui.Click(finish, 1001);
    ui.WaitForExit(60s);
    if (trips.empty()) {
        std::fwprintf(stderr, L"the progress page closed before it could be measured\n");
        return 1;
    }
    std::sort(trips.begin(), trips.end());
    const auto at = [&](double q) { return trips[std::min(trips.size() - 1, static_cast<size_t>(q * trips.size()))]; };
    std::wprintf(L"progress page open while the job ran: %.1f s, %zu round trips of WM_NULL, %d timed out\n", seconds,
                 trips.size(), timeouts);
    std::wprintf(L"round trip p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 <= 50 ms)\n", at(0.50), at(0.99),
                 trips.back());
    return 0;
}
