// Time from process start to the welcome page painted: Setup.exe on a medium against an empty
// program that shows the same template from the same resource module.
//   WelcomeBench.exe <medium folder with Setup.exe> <EmptyDialog.exe> [runs]
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

struct Search {
    DWORD processId;
    HWND found;
};

// A visible top-level window of the process that holds control 1018 (the welcome page).
HWND FindWelcome(DWORD processId)
{
    Search search{processId, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s->processId || !::IsWindowVisible(window) || !::GetDlgItem(window, 1018)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Milliseconds until the welcome page is up and has no paint pending; -1 when it never came.
double TimeToWelcome(const std::wstring& line)
{
    const auto start = std::chrono::steady_clock::now();
    auto program = quenx::test::StartProgram(line);
    const auto deadline = start + std::chrono::seconds(30);
    double elapsed = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        const HWND page = FindWelcome(program.processId);
        DWORD_PTR ignored = 0;
        if (page && ::SendMessageTimeoutW(page, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored) &&
            !::GetUpdateRect(page, nullptr, FALSE)) {
            elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        ::Sleep(1);
    }
    ::TerminateProcess(program.process.Get(), 0);
    ::WaitForSingleObject(program.process.Get(), 10000);
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: WelcomeBench <medium> <EmptyDialog.exe> [runs]\n");
        return 2;
    }
    const std::wstring medium = argv[1];
    const std::wstring setup = quenx::test::Quoted(medium + L"\\Setup.exe");
    const std::wstring empty = quenx::test::Quoted(argv[2]) + L" " + medium + L"\\IntallerRes.dll";
    const int runs = argc > 3 ? _wtoi(argv[3]) : 10;

    TimeToWelcome(setup);  // warm the caches once
    TimeToWelcome(empty);
    std::vector<double> emptyTimes, setupTimes;
    for (int i = 0; i < runs; ++i) {
        emptyTimes.push_back(TimeToWelcome(empty));
        setupTimes.push_back(TimeToWelcome(setup));
    }
    if (std::count(setupTimes.begin(), setupTimes.end(), -1.0) || std::count(emptyTimes.begin(), emptyTimes.end(), -1.0)) {
        std::fwprintf(stderr, L"a welcome page did not appear\n");
        return 1;
    }
    const double e = Median(emptyTimes), s = Median(setupTimes);
    std::wprintf(L"runs: %d (median wall-clock from process start to the welcome page painted)\n", runs);
    std::wprintf(L"empty program, template 102:  %8.1f ms\n", e);
    std::wprintf(L"Setup.exe, welcome page:      %8.1f ms\n", s);
    std::wprintf(L"ratio Setup / empty dialog:   %.2f (target <= 1.5)\n", s / e);
    return 0;
}
