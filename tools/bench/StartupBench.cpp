// Start-up cost of Setup.exe on a refusal road (Setup.ini missing: one box, answered at once)
// against the project's empty Win32 program, with and without a box.
//   StartupBench.exe <medium folder with Setup.exe> <EmptyProgram.exe> [runs]
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeRun(const std::wstring& line)
{
    const auto start = std::chrono::steady_clock::now();
    const auto run = quenx::test::RunProgramAnswering(
        line, [](const quenx::test::SeenBox&) { return IDOK; }, std::chrono::seconds(60), L"",
        std::chrono::milliseconds(2));
    const auto end = std::chrono::steady_clock::now();
    if (run.timedOut) std::fwprintf(stderr, L"timed out: %ls\n", line.c_str());
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: StartupBench <medium> <EmptyProgram.exe> [runs]\n");
        return 2;
    }
    const std::wstring setup = quenx::test::Quoted(std::wstring(argv[1]) + L"\\Setup.exe");
    const std::wstring empty = quenx::test::Quoted(argv[2]);
    const int runs = argc > 3 ? _wtoi(argv[3]) : 15;

    std::vector<double> emptyTimes, boxTimes, setupTimes;
    TimeRun(setup);  // warm the caches once
    for (int i = 0; i < runs; ++i) {
        emptyTimes.push_back(TimeRun(empty));
        boxTimes.push_back(TimeRun(empty + L" box"));
        setupTimes.push_back(TimeRun(setup));
    }
    const double e = Median(emptyTimes), b = Median(boxTimes), s = Median(setupTimes);
    // The three starts of a round follow each other at once: their ratio is little moved by the load
    // of the machine changing between rounds.
    std::vector<double> roundRatios;
    for (size_t i = 0; i < setupTimes.size(); ++i) roundRatios.push_back(setupTimes[i] / boxTimes[i]);
    std::wprintf(L"runs: %d (median wall-clock per start, box answered at once)\n", runs);
    std::wprintf(L"empty program, no box:      %8.1f ms\n", e);
    std::wprintf(L"empty program, one box:     %8.1f ms\n", b);
    std::wprintf(L"Setup.exe, refusal (1 box): %8.1f ms\n", s);
    std::wprintf(L"ratio Setup / empty with box: %.2f (target <= 1.1)\n", s / b);
    std::wprintf(L"ratio Setup / empty with box, median of the rounds: %.2f\n", Median(roundRatios));
    std::wprintf(L"ratio Setup / empty no box:   %.2f\n", s / e);
    return 0;
}
