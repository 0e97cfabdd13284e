// The quiet installation's own cost: Setup.exe quiet=1 on a medium of stand-ins against the same
// child programs and packages, in the same order, run by the project's minimal runner.
//   QuietInstallBench.exe <MinimalRunner.exe> [runs]
#include "framework/Paths.h"
#include "framework/Text.h"
#include "ops/ProcessStarter.h"
#include "tests/support/Medium.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace quenx;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeRun(const std::wstring& line)
{
    const auto start = std::chrono::steady_clock::now();
    const auto run = test::RunProgramAnswering(
        line, [](const test::SeenBox&) { return IDOK; }, std::chrono::seconds(300), L"",
        std::chrono::milliseconds(2));
    const auto end = std::chrono::steady_clock::now();
    if (run.timedOut || run.exitCode != 0)
        std::fwprintf(stderr, L"run failed (%lu): %ls\n", run.exitCode, line.c_str());
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The children of a quiet run, as the minimal runner's list.
void WriteReplayList(const std::vector<standin::Record>& records, const std::wstring& medium, const std::wstring& path)
{
    std::ofstream list(std::filesystem::path(path), std::ios::binary);
    for (const auto& record : records) {
        if (record.name == L"dwgthumb.dll")
            list << "runas " << WideToUtf8(SystemProgramPath(L"regsvr32.exe")) << "|";
        else
            list << "run ";
        list << WideToUtf8(record.commandLine) << "\n";
        if (record.name == L"vc_redist.x64.exe") list << "msi " << WideToUtf8(medium + L"\\Msi\\msxml6_x64.msi") << "\n";
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: QuietInstallBench <MinimalRunner.exe> [runs]\n");
        return 2;
    }
    const std::wstring runner = argv[1];
    const int runs = argc > 2 ? _wtoi(argv[2]) : 5;
    std::vector<double> setupTimes, runnerTimes;
    size_t children = 0;
    for (int i = 0; i <= runs; ++i) {  // the first round warms the caches and is not counted
        test::ScopedFolder medium, target, logs;
        test::LayOutMedium(medium.Path());
        test::CopyInto(test::TestProgramFolder() + L"\\Setup.exe", medium / L"Setup.exe");
        test::WriteAnsiFile(medium / L"Setup.ini",
                            L"[SETUP]\r\nCOMPANYNAME=QuenxBenchCo\r\nWOW64=1\r\n[RES]\r\nLANGUAGE=en_us\r\n"
                            L"[packnum]\r\ncount=1\r\n[sub1]\r\npackage=ExpressTools.exe\r\ncheck=1\r\n");
        test::StandInLog log(logs / L"children.log");

        const double setup =
            TimeRun(test::Quoted(medium / L"Setup.exe") + L" quiet=1 TARGETDIR=" + test::Quoted(target.Path()));
        const auto records = log.Records();
        children = records.size();
        test::RemoveMediumPackages(medium.Path());

        const std::wstring list = logs / L"replay.txt";
        WriteReplayList(records, medium.Path(), list);
        const double replay = TimeRun(test::Quoted(runner) + L" " + test::Quoted(list));
        test::RemoveMediumPackages(medium.Path());
        if (i == 0) continue;
        setupTimes.push_back(setup);
        runnerTimes.push_back(replay);
    }
    const double s = Median(setupTimes), r = Median(runnerTimes);
    // Each run of the setup is followed at once by the runner's, so the ratio within a pair is
    // little moved by the load of the machine changing between pairs.
    std::vector<double> pairRatios;
    for (size_t i = 0; i < setupTimes.size(); ++i) pairRatios.push_back(setupTimes[i] / runnerTimes[i]);
    std::wprintf(L"runs: %d, children per run: %zu programs + 1 package (median wall-clock)\n", runs, children);
    std::wprintf(L"minimal runner, same children:   %8.1f ms\n", r);
    std::wprintf(L"Setup.exe quiet=1:               %8.1f ms\n", s);
    std::wprintf(L"setup overhead: %.1f%% (target < 10%%)\n", (s / r - 1.0) * 100.0);
    std::wprintf(L"setup overhead, median of the pairs: %.1f%%\n", (Median(pairRatios) - 1.0) * 100.0);
    return 0;
}
