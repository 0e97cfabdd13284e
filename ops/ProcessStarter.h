#pragma once
// The one place where the installation starts a child program and waits for it.
#include <windows.h>
#include <string>

namespace quenx {

// Command-line limits of the runners: what fits the fixed buffers the process start goes through.
inline constexpr size_t kRunnerLineMaxUnits = 259;
inline constexpr size_t kProductLineMaxUnits = 1023;

// Whether the child is asked to hide its main window or left to decide.
enum class ChildWindow { ChildDecides, Hidden };

struct ChildLaunch {
    std::wstring commandLine;  // as the child receives it
    size_t maxUnits = kRunnerLineMaxUnits;
    ChildWindow window = ChildWindow::ChildDecides;
    // The program file; empty when the first (quoted) token of the command line names it.
    std::wstring program;
};

// Starts the child with no handle inheritance, default creation flags, the setup's own environment
// and current folder, and waits for its end without a time-out. True when it was started and has
// ended, whatever its exit code; false when the command line is over its limit (nothing is started:
// a command line is never cut) or the process cannot be created.
bool StartAndWait(const ChildLaunch& launch);

// A double quote, the text, a double quote.
std::wstring Quoted(const std::wstring& text);

// The full path of a program in the Windows system folder, e.g. regsvr32.exe: a program of the
// same name beside the setup is never the one started. Empty when the system folder is unknown.
std::wstring SystemProgramPath(const wchar_t* fileName);

} // namespace quenx
