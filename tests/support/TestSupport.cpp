/*
 * Shared test helpers: per-test registry keys and temp folders under unique names, file writers, a
 * message-box hook recorder, and running a program under test while finding, reading and pressing
 * its message boxes. ScopedRegistry points this process's HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT
 * at keys inside a unique HKEY_CURRENT_USER subtree, so its setters and KeyExists work through the
 * predefined keys. The run helpers start the process and poll for a new visible message box. A
 * decider picks a button, the click is posted, and the process is killed once a deadline passes.
 */
#include "tests/support/TestSupport.h"

#include "framework/Handles.h"
#include "framework/Paths.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <tlhelp32.h>

namespace quenx::test {
namespace {

std::atomic<int> g_counter{0};

std::wstring UniqueName(const wchar_t* stem)
{
    // Process id, counter and tick count together: stem "t" in process 412 gives "t412_1_<ticks>",
    // so a later run that reuses the process id still gets a new name.
    return std::wstring(stem) + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(++g_counter) +
           L"_" + std::to_wstring(::GetTickCount());
}

HKEY CreateUnder(HKEY parent, const std::wstring& path, REGSAM extra = 0)
{
    HKEY key = nullptr;
    // Any failure throws, so a test does not go on without its key; `extra` adds flags such as the
    // 32-bit view.
    if (::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | extra, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a test registry key");
    return key;
}

} // namespace

ScopedRegistry::ScopedRegistry() : root_(L"Software\\QuenxTests\\" + UniqueName(L"r"))
{
    // Both override keys are created before RegOverridePredefKey redirects the predefined handles
    // of this process to them.
    hklm_ = CreateUnder(HKEY_CURRENT_USER, root_ + L"\\HKLM");
    hkcr_ = CreateUnder(HKEY_CURRENT_USER, root_ + L"\\HKCR");
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, hklm_);
    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, hkcr_);
}

// The overrides are undone before the handles close and the tree is deleted, so the predefined
// keys do not go on referring to closed handles.
ScopedRegistry::~ScopedRegistry()
{
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    ::RegCloseKey(hklm_);
    ::RegCloseKey(hkcr_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str());
}

void ScopedRegistry::SetBytes(const std::wstring& path, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    // The key is created when missing, in the 32-bit view, so a value can be set at any depth
    // without calling CreateKey first.
    UniqueKey key(CreateUnder(HKEY_LOCAL_MACHINE, path, KEY_WOW64_32KEY));
    ::RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size);
}

void ScopedRegistry::SetString(const std::wstring& path, const wchar_t* name, const std::wstring& value, DWORD type)
{
    // The size counts the terminating null: "ab" gives (2 + 1) * 2 = 6 bytes.
    SetBytes(path, name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void ScopedRegistry::SetDword(const std::wstring& path, const wchar_t* name, DWORD value)
{
    SetBytes(path, name, REG_DWORD, &value, sizeof value);
}

void ScopedRegistry::CreateKey(const std::wstring& path)
{
    // Only creates the key and any missing parents; no value is written.
    UniqueKey key(CreateUnder(HKEY_LOCAL_MACHINE, path, KEY_WOW64_32KEY));
}

void ScopedRegistry::SetClassesString(const std::wstring& path, const wchar_t* name, const std::wstring& value)
{
    // Unlike the setters for HKEY_LOCAL_MACHINE, this one adds no KEY_WOW64_32KEY.
    UniqueKey key(CreateUnder(HKEY_CLASSES_ROOT, path));
    ::RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool ScopedRegistry::KeyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    // Opened read-only in the same 32-bit view the setters use, so it finds what they created.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

ScopedFolder::ScopedFolder()
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    std::wstring base(temp, n);
    // The temp path normally ends in a backslash; it is removed so that the join below adds
    // exactly one.
    if (!base.empty() && base.back() == L'\\') base.pop_back();
    path_ = base + L"\\quenx_" + UniqueName(L"t");
    std::filesystem::create_directories(path_);
}

ScopedFolder::~ScopedFolder()
{
    std::error_code ignored;
    // Errors are swallowed so that a file still in use cannot make the destructor throw.
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    // trunc replaces any earlier content; if the file cannot be opened, the write does nothing and
    // no error is reported.
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    // Reads every byte as it is; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteUtf16File(const std::wstring& path, const std::wstring& text)
{
    // A byte-order mark, then each UTF-16 unit with its low byte first: L"A" becomes FF FE 41 00.
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    WriteBytes(path, bytes);
}

void WriteAnsiFile(const std::wstring& path, const std::wstring& text)
{
    // The first call measures the converted length in bytes and the second fills a buffer of that
    // size; since the input length is given, no terminator is written.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    WriteBytes(path, bytes);
}

void CopyInto(const std::wstring& from, const std::wstring& to)
{
    // An existing target is overwritten; other failures throw std::filesystem::filesystem_error.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

std::wstring TestProgramFolder()
{
    return ProgramFolder();
}

MessageBoxRecorder::MessageBoxRecorder()
{
    // Each hooked box is recorded and gets the next queued answer, or IDOK once the queue is
    // empty.
    SetMessageBoxHook([this](const MessageBoxCall& call) {
        calls_.push_back(call);
        if (answers_.empty()) return IDOK;
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    // Clearing the hook keeps later boxes from calling into a recorder that no longer exists.
    SetMessageBoxHook({});
}

namespace {

BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // Only visible windows of the searched process are kept; returning TRUE lets the enumeration
    // cover every top-level window.
    if (owner == search->first && ::IsWindowVisible(window)) search->second.push_back(window);
    return TRUE;
}

BOOL CALLBACK CheckBoxChild(HWND child, LPARAM param)
{
    // Wine gives the icon the id 0x440, Windows 20; the buttons are IDOK ... IDCONTINUE.
    const int id = ::GetDlgCtrlID(child);
    // 0xFFFF is the id that ReadBox reads the text from. Any id outside this set marks the dialog
    // as not a message box and stops the enumeration.
    const bool belongs = id == 0xFFFF || id == 0x440 || id == 20 || (id >= IDOK && id <= IDCONTINUE);
    if (!belongs) *reinterpret_cast<bool*>(param) = false;
    return belongs ? TRUE : FALSE;
}

} // namespace

std::vector<HWND> VisibleWindowsOf(DWORD processId)
{
    std::pair<DWORD, std::vector<HWND>> search{processId, {}};
    ::EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return std::move(search.second);
}

bool IsMessageBox(HWND window)
{
    wchar_t cls[64];
    ::GetClassNameW(window, cls, 64);
    // A message box must be a "#32770" dialog with a 0xFFFF child and no other kinds of children,
    // which sets it apart from other dialogs of the same class.
    if (std::wstring_view(cls) != L"#32770" || ::GetDlgItem(window, 0xFFFF) == nullptr) return false;
    bool onlyBoxControls = true;
    ::EnumChildWindows(window, CheckBoxChild, reinterpret_cast<LPARAM>(&onlyBoxControls));
    return onlyBoxControls;
}

HWND FindMessageBoxOf(DWORD processId)
{
    for (HWND window : VisibleWindowsOf(processId))
        if (IsMessageBox(window)) return window;
    return nullptr;
}

SeenBox ReadBox(HWND box)
{
    SeenBox seen;
    seen.caption = WindowText(box);
    seen.text = WindowText(::GetDlgItem(box, 0xFFFF));
    // Only visible buttons among these five ids are listed, in this order, so a box with OK and
    // Cancel lists IDOK first.
    for (int id : {IDOK, IDCANCEL, IDRETRY, IDYES, IDNO})
        if (HWND button = ::GetDlgItem(box, id); button && ::IsWindowVisible(button)) seen.buttons.push_back(id);
    return seen;
}

// The click is posted rather than sent, so the caller does not block while the box's owner handles
// it; it arrives as BN_CLICKED with the button's handle, as a real press would.
void PressBoxButton(HWND box, int button)
{
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
}

std::wstring WindowText(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    // The buffer has room for the null; the string is cut to the count that GetWindowTextW copied,
    // which is zero on failure.
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

namespace {

// Starts `commandLine` as written; with `token`, as the user of that primary token.
PROCESS_INFORMATION Start(const std::wstring& commandLine, const std::wstring& workingFolder, HANDLE token = nullptr)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it is given a modifiable copy.
    std::wstring line = commandLine;
    // An empty folder passes null, so the child starts in this process's current folder.
    const wchar_t* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();
    const BOOL started =
        token ? ::CreateProcessAsUserW(token, nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder,
                                       &startup, &info)
              : ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &info);
    if (!started) throw std::runtime_error("cannot start the program under test");
    ::CloseHandle(info.hThread);
    // The thread handle is already closed; the caller owns hProcess.
    return info;
}

// The limited token linked to this process's elevated token, as a primary token.
UniqueHandle LimitedToken()
{
    UniqueHandle own;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, own.Put()))
        throw std::runtime_error("cannot open the process token");
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    // Throws when the token has no linked token, for example when the process is not elevated.
    if (!::GetTokenInformation(own.Get(), TokenLinkedToken, &linked, sizeof linked, &size))
        throw std::runtime_error("the process token has no linked token");
    UniqueHandle limited(linked.LinkedToken);
    UniqueHandle primary;
    // CreateProcessAsUserW needs a primary token, so the linked one is duplicated as such.
    if (!::DuplicateTokenEx(limited.Get(), TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary,
                            primary.Put()))
        throw std::runtime_error("cannot make a primary token");
    return primary;
}

// Answers the message boxes of the started process until it ends (or the time-out kills it).
ProgramRun AnswerBoxesUntilEnd(const PROCESS_INFORMATION& info, const BoxDecider& decide,
                               std::chrono::milliseconds timeout, std::chrono::milliseconds pollInterval)
{
    ProgramRun run;
    UniqueHandle process(info.hProcess);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    HWND lastAnswered = nullptr;
    // Each wait lasts one poll interval and the loop ends once the process exits. The deadline is
    // checked first, so a box that is open at the time-out goes unanswered.
    while (::WaitForSingleObject(process.Get(), static_cast<DWORD>(pollInterval.count())) == WAIT_TIMEOUT) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::TerminateProcess(process.Get(), 0xDEAD);
            ::WaitForSingleObject(process.Get(), 5000);
            run.timedOut = true;
            break;
        }
        const HWND found = FindMessageBoxOf(info.dwProcessId);
        // The box stays visible while the posted click is handled; lastAnswered stops it from
        // being answered twice, while a new box with another handle is answered.
        if (!found || found == lastAnswered) continue;
        SeenBox box = ReadBox(found);
        const int answer = decide(box);
        run.boxes.push_back(std::move(box));
        lastAnswered = found;
        PressBoxButton(found, answer);
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.Get(), &code);
    // After a time-out this is the code given to TerminateProcess, unless the process ended on its
    // own first.
    run.exitCode = code;
    return run;
}

// Each box gets the next of `answers`; when they run out, its first button (IDOK when it has none).
BoxDecider AnswerInTurn(std::deque<int> answers)
{
    return [answers = std::move(answers)](const SeenBox& box) mutable {
        // With answers {IDNO}, the first box gets IDNO and a later box with buttons {IDYES, IDNO}
        // gets IDYES.
        int answer = box.buttons.empty() ? IDOK : box.buttons.front();
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        return answer;
    };
}

} // namespace

StartedProgram StartProgram(const std::wstring& commandLine)
{
    const PROCESS_INFORMATION info = Start(commandLine, L"");
    // The caller owns the process handle through the returned UniqueHandle.
    return StartedProgram{UniqueHandle(info.hProcess), info.dwProcessId};
}

HWND WaitForWindowOf(DWORD processId, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        // Polls every 50 ms and returns the first visible window in EnumWindows order; the check
        // runs at least once, even with a zero timeout.
        if (const auto windows = VisibleWindowsOf(processId); !windows.empty()) return windows.front();
        ::Sleep(50);
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

ProgramRun RunProgramAnswering(const std::wstring& commandLine, const BoxDecider& decide,
                               std::chrono::milliseconds timeout, const std::wstring& workingFolder,
                               std::chrono::milliseconds pollInterval)
{
    return AnswerBoxesUntilEnd(Start(commandLine, workingFolder), decide, timeout, pollInterval);
}

ProgramRun RunProgram(const std::wstring& commandLine, std::deque<int> answers, std::chrono::milliseconds timeout,
                      const std::wstring& workingFolder)
{
    return RunProgramAnswering(commandLine, AnswerInTurn(std::move(answers)), timeout, workingFolder);
}

ProgramRun RunProgramNotElevated(const std::wstring& commandLine, std::deque<int> answers,
                                 std::chrono::milliseconds timeout)
{
    // Throws before starting anything when no limited token can be made; the child starts in the
    // current folder with a 50 ms poll.
    const UniqueHandle token = LimitedToken();
    return AnswerBoxesUntilEnd(Start(commandLine, L"", token.Get()), AnswerInTurn(std::move(answers)), timeout,
                               std::chrono::milliseconds(50));
}

bool WaitForProcessesNamed(const std::wstring& exeName, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        bool running = false;
        UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        // A failed snapshot counts as no matching process, so the function then returns true.
        if (snapshot && ::Process32FirstW(snapshot.Get(), &entry)) {
            do {
                // Names are compared without regard to case, and the scan stops at the first
                // match.
                if (lstrcmpiW(entry.szExeFile, exeName.c_str()) == 0) running = true;
            } while (!running && ::Process32NextW(snapshot.Get(), &entry));
        }
        if (!running) return true;
        // Checked after each snapshot, so a final check happens at or just after the deadline;
        // between checks it waits 100 ms.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::Sleep(100);
    }
}

} // namespace quenx::test
