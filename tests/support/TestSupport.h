#pragma once
// What the test programs share: an isolated registry, a scratch folder, recorded message boxes,
// and a driver that runs a real program and answers its message boxes.
#include "framework/Handles.h"
#include "framework/MessageBox.h"

#include <windows.h>

#include <chrono>
#include <deque>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace quenx::test {

// Redirects this process's HKEY_LOCAL_MACHINE (and optionally HKEY_CLASSES_ROOT) onto scratch keys
// under HKCU\Software\QuenxTests for the lifetime of the object; the scratch keys are deleted after.
class ScopedRegistry {
public:
    ScopedRegistry();
    ~ScopedRegistry();
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

    // Writes into the redirected HKLM (32-bit view, as the program reads it).
    void SetString(const std::wstring& path, const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ);
    void SetBytes(const std::wstring& path, const wchar_t* name, DWORD type, const void* data, DWORD size);
    void SetDword(const std::wstring& path, const wchar_t* name, DWORD value);
    void CreateKey(const std::wstring& path);
    // Writes into the redirected HKCR.
    void SetClassesString(const std::wstring& path, const wchar_t* name, const std::wstring& value);
    bool KeyExists(const std::wstring& path);

private:
    std::wstring root_;
    HKEY hklm_ = nullptr;
    HKEY hkcr_ = nullptr;
};

// A fresh folder under the temporary folder, removed with everything in it afterwards.
class ScopedFolder {
public:
    ScopedFolder();
    ~ScopedFolder();
    ScopedFolder(const ScopedFolder&) = delete;
    ScopedFolder& operator=(const ScopedFolder&) = delete;
    const std::wstring& Path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

void WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
// UTF-16LE with a byte-order mark.
void WriteUtf16File(const std::wstring& path, const std::wstring& text);
// The system ANSI code page.
void WriteAnsiFile(const std::wstring& path, const std::wstring& text);
void CopyInto(const std::wstring& from, const std::wstring& to);
// The folder of the running test program.
std::wstring TestProgramFolder();

// Records every message box the program code shows and answers it (IDOK unless told otherwise).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void Answer(int button) { answers_.push_back(button); }
    const std::vector<MessageBoxCall>& Calls() const { return calls_; }

private:
    std::vector<MessageBoxCall> calls_;
    std::deque<int> answers_;
};

// A message box seen in another process: its text, caption and buttons.
struct SeenBox {
    std::wstring text;
    std::wstring caption;
    std::vector<int> buttons;  // control ids present: IDOK, IDCANCEL, IDRETRY, IDYES, IDNO
};

struct ProgramRun {
    DWORD exitCode = 0;
    bool timedOut = false;
    std::vector<SeenBox> boxes;
};

// Starts `commandLine` exactly as written (CreateProcessW), answers each message box of the
// process with the next button of `answers` (IDOK, else the first button, when they run out), and
// waits for the end. A run that outlives `timeout` is killed and marked.
ProgramRun RunProgram(const std::wstring& commandLine, std::deque<int> answers = {},
                      std::chrono::milliseconds timeout = std::chrono::seconds(60),
                      const std::wstring& workingFolder = L"");

// The same, with the answer to each box decided by `decide` as it appears.
using BoxDecider = std::function<int(const SeenBox&)>;
ProgramRun RunProgramAnswering(const std::wstring& commandLine, const BoxDecider& decide,
                               std::chrono::milliseconds timeout = std::chrono::seconds(60),
                               const std::wstring& workingFolder = L"",
                               std::chrono::milliseconds pollInterval = std::chrono::milliseconds(50));

// RunProgram as a user without elevation: the program gets the limited token linked to this
// process's elevated one, as an administrator's program does when it is started without "Run as
// administrator".
ProgramRun RunProgramNotElevated(const std::wstring& commandLine, std::deque<int> answers = {},
                                 std::chrono::milliseconds timeout = std::chrono::seconds(60));

// A program started and left running; killed when the object goes, unless it ended before.
struct StartedProgram {
    UniqueHandle process;
    DWORD processId = 0;
    ~StartedProgram()
    {
        if (process) ::TerminateProcess(process.Get(), 0xDEAD);
    }
};
StartedProgram StartProgram(const std::wstring& commandLine);
// A visible top-level window of the process, waiting up to `timeout` for one to appear.
HWND WaitForWindowOf(DWORD processId, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The visible top-level windows of a process, topmost first.
std::vector<HWND> VisibleWindowsOf(DWORD processId);
// A message box: a dialog (#32770) holding its text (static 0xFFFF) and nothing but its icon and its
// buttons. A page whose labels carry the id 0xFFFF is no message box.
bool IsMessageBox(HWND window);
// The first visible message box of a process, or nullptr.
HWND FindMessageBoxOf(DWORD processId);
// The text, caption and visible buttons of a message box.
SeenBox ReadBox(HWND box);
// Presses a button of a message box with the command its click produces. Posted: the box's owner may
// be inside a modal loop and must not block the caller.
void PressBoxButton(HWND box, int button);
// The title of a window (for a control of another process: the text the system keeps for it).
std::wstring WindowText(HWND window);

// Waits until no process of this program file name (e.g. "QUninstall.exe") runs; false at the time-out.
bool WaitForProcessesNamed(const std::wstring& exeName, std::chrono::milliseconds timeout);

// Quotes a path for a command line.
std::wstring Quoted(const std::wstring& path);

} // namespace quenx::test
