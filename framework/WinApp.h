#pragma once
// The application object: one per process, driven by the program's wWinMain. Start-up and
// shut-down are two hooks; when start-up returns false no message loop runs and the process ends
// with the exit code the application chose.
#include <windows.h>
#include <string>

namespace quenx {

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up hook. True runs the message loop of the thread until WM_QUIT.
    virtual bool InitInstance() { return false; }
    // Shut-down hook; its result is the process exit code.
    virtual int ExitInstance() { return exitCode; }

    // Called by wWinMain: start-up, message loop when asked for, shut-down.
    int Run(HINSTANCE instance, const wchar_t* commandLine);

    static CWinApp* Current() noexcept;
    // Caption of the application's message boxes: the program file's name without extension.
    static std::wstring Title();

    HINSTANCE instance = nullptr;
    std::wstring commandLine;
    int exitCode = 0;
};

// The module that templates, pictures, icons and strings are loaded from. Starts as the program itself.
HINSTANCE GetResourceHandle() noexcept;
void SetResourceHandle(HINSTANCE module) noexcept;

} // namespace quenx
