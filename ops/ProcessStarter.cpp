/*
 * Starts child programs with CreateProcessW and waits for them; two helpers build quoted text and
 * system-folder program paths.
 */
#include "ops/ProcessStarter.h"

#include "framework/Handles.h"

#include <vector>

namespace quenx {

bool StartAndWait(const ChildLaunch& launch)
{
    // The limit is checked before anything else, so an over-long line starts nothing and is never
    // shortened.
    if (launch.commandLine.size() > launch.maxUnits) return false;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (launch.window == ChildWindow::Hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    // CreateProcessW may write into the command line: hand it a copy.
    std::vector<wchar_t> line(launch.commandLine.begin(), launch.commandLine.end());
    // The copied characters carry no terminator, so one is appended.
    line.push_back(L'\0');
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(launch.program.empty() ? nullptr : launch.program.c_str(), line.data(), nullptr, nullptr,
                          FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    // Both handles are owned from here on and closed on return; the thread handle is never
    // otherwise used.
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    ::WaitForSingleObject(process.Get(), INFINITE);
    return true;
}

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

std::wstring SystemProgramPath(const wchar_t* fileName)
{
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // A length of MAX_PATH or more is the buffer size needed, not a copied path, so it is treated
    // like failure.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\" + fileName;
}

} // namespace quenx
