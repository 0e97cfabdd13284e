// The demo product's uninstaller. It reads install.log in its own folder and undoes what the log
// lists (Undo.h), leaves a report of every step beside itself (QUninstall-report.txt; in the
// temporary folder when its own folder is not writable), and shows a short completion box unless
// started with "/quiet" (or told "nobox" like every stand-in). It never restarts the machine, so
// "/norestart" is always honoured. Like the other stand-ins it first records how it was started.
#include "demo/quninstall/Undo.h"
#include "demo/standin/Recorder.h"
#include "framework/Handles.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"
#include "framework/Text.h"

#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace quenx::quninstall {
namespace {

constexpr wchar_t kReportName[] = L"QUninstall-report.txt";
constexpr wchar_t kCaption[] = L"Corvane Uninstall";
constexpr int kExitNoLog = 2;

struct Options {
    bool quiet = false;
    bool noRestart = false;
};

Options ReadOptions()
{
    Options options;
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments) return options;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view argument(arguments[i]);
        if (EqualsNoCaseAscii(argument, L"/quiet")) options.quiet = true;
        else if (EqualsNoCaseAscii(argument, L"/norestart")) options.noRestart = true;
    }
    ::LocalFree(arguments);
    return options;
}

std::optional<std::string> ReadWholeFile(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteReportTo(const std::wstring& path, const std::wstring& text)
{
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string bytes = WideToUtf8(text);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void WriteReport(const std::wstring& folder, const std::wstring& text)
{
    if (WriteReportTo(folder + L"\\" + kReportName, text)) return;
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    if (length > 0 && length < MAX_PATH) WriteReportTo(std::wstring(temp, length) + kReportName, text);
}

std::wstring ReportHeader(const std::wstring& logPath)
{
    return L"QUninstall report\r\ncommand line: " + std::wstring(::GetCommandLineW()) + L"\r\ninstall.log: " +
           logPath + L"\r\n";
}

int Run(const std::wstring& self, const standin::Orders& orders)
{
    const Options options = ReadOptions();
    const bool showBox = !options.quiet && !orders.noBox;
    const std::wstring folder = ParentFolder(self);
    const std::wstring logPath = folder + L"\\install.log";
    std::wstring report = ReportHeader(logPath);

    const auto bytes = ReadWholeFile(logPath);
    if (!bytes) {
        WriteReport(folder, report + L"missing\tlog\t" + logPath + L"\r\n");
        if (showBox)
            ShowMessageBox(nullptr, L"Nothing was removed: install.log was not found.", kCaption, MB_OK | MB_ICONERROR);
        return kExitNoLog;
    }

    int removed = 0;
    for (const auto& step : UndoEntries(ReadLogEntries(*bytes))) {
        report += std::wstring(OutcomeName(step.outcome)) + L"\t" + step.kind + L"\t" + step.what + L"\r\n";
        if (step.outcome == Outcome::Removed) ++removed;
    }
    WriteReport(folder, report);
    if (showBox)
        ShowMessageBox(nullptr, L"Corvane has been removed from your computer (" + std::to_wstring(removed) +
                                    L" items).", kCaption, MB_OK | MB_ICONINFORMATION);
    return 0;
}

} // namespace
} // namespace quenx::quninstall

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring self = quenx::ModuleFilePath();
    quenx::standin::AppendRecord(self);
    const quenx::standin::Orders orders = quenx::standin::ReadOrders(self);
    const int result = quenx::quninstall::Run(self, orders);
    const int ordered = quenx::standin::CarryOut(orders);
    return orders.exitCode ? ordered : result;
}
