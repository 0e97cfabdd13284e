/*
 * Drives the windows of another running process for tests. It lists the process's visible
 * top-level windows and names each dialog a page kind by the control ids it holds. It waits for a
 * page or message box to appear and finish painting, then reads, clicks or types into its
 * controls. Clicks and keystrokes go through xdotool as real input when running under Wine with a
 * display, and fall back to posted window messages otherwise. CUiDriver holds the process id, a
 * handle opened to check for exit, the click mode and error_, which failing methods fill and
 * succeeding ones clear; reads across processes use SendMessageTimeout so a hung program cannot
 * block the test.
 */
#include "tests/support/UiDriver.h"

#include "framework/Text.h"
#include "tests/support/WindowCapture.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <utility>

namespace quenx::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long a message box may stand while another page is awaited before the wait gives up.
constexpr auto kBoxInstead = 1500ms;
// Time for a program to take in a click or a posted command before the next step looks.
constexpr auto kTakeIn = 120ms;

// A class name longer than 127 characters comes back cut short; if GetClassNameW fails the zeroed
// buffer gives an empty string.
std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = {};
    ::GetClassNameW(window, name, 128);
    return name;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// State carried through EnumChildWindows's LPARAM: accept is a plain function pointer so
// captureless lambdas convert to it, context is its second argument, and found is the first child
// it accepted.
struct DescendantSearch {
    bool (*accept)(HWND, const void*);
    const void* context;
    HWND found;
};

// Returning FALSE stops the enumeration, so only the first accepted descendant is kept;
// EnumChildWindows visits grandchildren as well as direct children.
BOOL CALLBACK SearchDescendant(HWND child, LPARAM param)
{
    auto* search = reinterpret_cast<DescendantSearch*>(param);
    if (!search->accept(child, search->context)) return TRUE;
    search->found = child;
    return FALSE;
}

// Gives nullptr when no descendant is accepted; among several matches, the one the system
// enumerates first wins.
HWND FindDescendant(HWND window, bool (*accept)(HWND, const void*), const void* context = nullptr)
{
    DescendantSearch search{accept, context, nullptr};
    ::EnumChildWindows(window, SearchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Goes through CUiDriver::Control, so an id held by a control nested inside a child window also
// counts.
bool HasId(HWND window, int id)
{
    return CUiDriver::Control(window, id) != nullptr;
}

bool IsTreeView(HWND child, const void*)
{
    return ClassOf(child) == WC_TREEVIEWW;
}

// ATL control hosts have class names that begin with AtlAxWin, and the embedded browser's own
// window is "Shell Embedding"; either one marks a page as a web dialog.
bool IsBrowserHost(HWND child, const void*)
{
    const std::wstring name = ClassOf(child);
    return StartsWith(name, L"AtlAxWin") || name == L"Shell Embedding";
}

// The text of a window of any process (an edit box's text lives in its own process).
std::wstring TextOf(HWND window)
{
    // Asks for the length first and sizes the buffer one larger for the terminator, then trims to
    // the count actually copied. If either request goes unanswered within 2 s, the text the system
    // keeps for the window is used instead.
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return WindowText(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, 2000, &copied))
        return WindowText(window);
    text.resize(static_cast<size_t>(copied));
    return text;
}

// Returns `otherwise` (-1 unless given) when the window hangs or does not answer within 2 s, so
// callers get a value either way.
LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT otherwise = -1)
{
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result)) return otherwise;
    return static_cast<LRESULT>(result);
}

// WM_NULL does nothing, but the call returns only once the window's thread has handled it; true
// therefore means that thread is pumping messages, either idle or inside a modal loop.
bool Answers(HWND window, std::chrono::milliseconds timeout)
{
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, static_cast<UINT>(timeout.count()),
                                 &ignored) != 0;
}

// GetUpdateRect with no rectangle is nonzero while a window has an area waiting to be painted; the
// window itself is checked, then every visible descendant.
bool HasPaintPending(HWND window)
{
    if (::GetUpdateRect(window, nullptr, FALSE)) return true;
    return FindDescendant(window, [](HWND child, const void*) {
               return ::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE) != FALSE;
           }) != nullptr;
}

// Integer halving: a rectangle from 10 to 31 gives 10 + 21/2 = 20.
POINT Centre(const RECT& rect)
{
    return POINT{rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
}

// The Unix side of Wine: path conversions that kernel32 exports under Wine only.
using UnixNameOf = char*(CDECL*)(const wchar_t*);
using DosNameOf = wchar_t*(CDECL*)(const char*);

// The export exists only under Wine, so a null result also serves RealInputAvailable as the test
// for running outside Wine.
UnixNameOf UnixNameFunction()
{
    return reinterpret_cast<UnixNameOf>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

// Gives an empty string outside Wine or when the conversion fails; the returned name is copied and
// then freed with HeapFree on the process heap.
std::wstring DosName(const char* unixPath)
{
    const auto convert = reinterpret_cast<DosNameOf>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!convert) return {};
    wchar_t* name = convert(unixPath);
    if (!name) return {};
    std::wstring result = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// The same shape as DosName in the other direction; it is used for files that do not exist yet,
// such as the status file before the shell writes it.
std::string UnixName(const std::wstring& path)
{
    const UnixNameOf convert = UnixNameFunction();
    if (!convert) return {};
    char* name = convert(path.c_str());
    if (!name) return {};
    std::string result = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// Fixed Unix path; RealInputAvailable checks its DOS name to see that the program is there.
constexpr char kXdotool[] = "/usr/bin/xdotool";

// One word for /bin/sh.
std::string ShellWord(std::string_view word)
{
    // Wraps the word in single quotes and turns each embedded quote into '\'' (close, escaped
    // quote, reopen): it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Numbers each RunXdotool call so repeated or concurrent runs in one process get distinct script
// and status files; atomic so two threads never get the same number.
std::atomic<int> g_runs{0};

// GetTempPathW ends its result with a backslash; dropping it lets callers append "\\" and a name.
std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    std::wstring folder(temp, n);
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

// A point {640, 360} becomes "640,360".
std::wstring Coordinates(POINT point)
{
    return std::to_wstring(point.x) + L"," + std::to_wstring(point.y);
}

} // namespace

namespace {

// One table serves both directions, PageName and PageKindFromName, so a kind and its name stay
// paired.
constexpr std::pair<PageKind, const wchar_t*> kPageNames[] = {
    {PageKind::None, L"none"},
    {PageKind::Welcome, L"welcome"},
    {PageKind::Licence, L"licence"},
    {PageKind::Destination, L"destination"},
    {PageKind::Maintenance, L"maintenance"},
    {PageKind::Progress, L"progress"},
    {PageKind::Finish, L"finish"},
    {PageKind::Error, L"error"},
    {PageKind::MessageBox, L"box"},
    {PageKind::FolderBrowser, L"folder-browser"},
    {PageKind::WebDialog, L"web"},
    {PageKind::Other, L"other"},
};

} // namespace

std::wstring PageName(PageKind kind)
{
    for (const auto& [k, name] : kPageNames)
        if (k == kind) return name;
    return L"other";
}

// Compares in lower case (ASCII only) and also accepts the spellings "license" and "message-box";
// an unknown name gives nullopt rather than Other.
std::optional<PageKind> PageKindFromName(std::wstring_view name)
{
    const std::wstring lower = ToLowerAscii(name);
    if (lower == L"license") return PageKind::Licence;
    if (lower == L"message-box") return PageKind::MessageBox;
    for (const auto& [kind, text] : kPageNames)
        if (lower == text) return kind;
    return std::nullopt;
}

// Only dialogs of class #32770 can be pages. The order of the checks decides overlaps: the id
// rules come first in table order, so a dialog holding both 1018 and a tree view is Welcome. Error
// needs both 1001 and 1032, then a tree view means the folder browser and a browser host means a
// web dialog. The message-box test runs last.
PageKind ClassifyWindow(HWND window)
{
    if (!window || !::IsWindow(window)) return PageKind::None;
    if (ClassOf(window) != L"#32770") return PageKind::Other;
    struct Rule {
        PageKind kind;
        // A zero fills an unused slot and is skipped.
        int ids[2];  // either id marks the page (0: none)
    };
    static constexpr Rule kPages[] = {
        {PageKind::Welcome, {1018, 0}},     {PageKind::Licence, {1003, 0}}, {PageKind::Destination, {1041, 1034}},
        {PageKind::Maintenance, {1011, 0}}, {PageKind::Progress, {1013, 0}}, {PageKind::Finish, {1014, 0}},
    };
    for (const Rule& rule : kPages)
        for (int id : rule.ids)
            if (id != 0 && HasId(window, id)) return rule.kind;
    if (HasId(window, 1001) && HasId(window, 1032)) return PageKind::Error;
    if (FindDescendant(window, IsTreeView)) return PageKind::FolderBrowser;
    if (FindDescendant(window, IsBrowserHost)) return PageKind::WebDialog;
    if (IsMessageBox(window)) return PageKind::MessageBox;
    return PageKind::Other;
}

// Only the value "messages", in any ASCII case, selects posted messages. An unset or empty
// variable, any other value, or one of 32 characters or more (for which GetEnvironmentVariableW
// returns the size it needs) gives Real.
ClickMode ClickModeFromEnvironment()
{
    wchar_t value[32] = {};
    const DWORD n = ::GetEnvironmentVariableW(L"QUENX_UI_INPUT", value, 32);
    return n > 0 && n < 32 && EqualsNoCaseAscii(value, L"messages") ? ClickMode::Messages : ClickMode::Real;
}

// Worked out once per process: it needs Wine's export, a DISPLAY variable and the xdotool program
// visible through its DOS name.
bool RealInputAvailable()
{
    static const bool available = [] {
        if (!UnixNameFunction() || ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) return false;
        const std::wstring program = DosName(kXdotool);
        return !program.empty() && ::GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES;
    }();
    return available;
}

bool RunXdotool(const std::vector<std::wstring>& arguments, std::wstring* error, std::chrono::milliseconds timeout)
{
    // Sets *error only when the caller passed a place for it, and returns false so each check can
    // end with `return fail(...)`.
    auto fail = [error](std::wstring why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!RealInputAvailable()) return fail(L"no xdotool here (Wine, DISPLAY and /usr/bin/xdotool are needed)");

    // A Unix program started from Wine gives no process handle to wait on: a shell runs it and
    // leaves its exit status in a file once it has ended.
    const std::wstring stem = TempFolder() + L"\\quenx_xdo_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
                              std::to_wstring(++g_runs);
    const std::wstring script = stem + L".sh";
    const std::wstring status = stem + L".rc";
    // The shell only understands Unix paths, so both the script and the status file are named the
    // Unix way as well.
    const std::string statusUnix = UnixName(status);
    const std::string scriptUnix = UnixName(script);
    if (statusUnix.empty() || scriptUnix.empty()) return fail(L"no Unix name for the temporary folder");
    // All arguments go to one xdotool invocation, which runs a chained command list such as
    // mousemove, sleep and click in order.
    std::string line = kXdotool;
    for (const std::wstring& argument : arguments) {
        line += ' ';
        line += ShellWord(WideToUtf8(argument));
    }
    // The exit status is written to a .tmp file and then renamed, so the poll below only ever sees
    // a complete status file.
    line += " >/dev/null 2>&1\necho $? >" + ShellWord(statusUnix + ".tmp") + " && mv " +
            ShellWord(statusUnix + ".tmp") + " " + ShellWord(statusUnix) + "\n";
    {
        // Binary mode keeps "\n" line ends; a carriage return would end up inside the shell's
        // commands.
        std::ofstream out(std::filesystem::path(script), std::ios::binary | std::ios::trunc);
        out << line;
        if (!out) return fail(L"cannot write " + script);
    }
    // Its destructor deletes the script and the status file on every return from here on, the
    // time-out included.
    struct Cleanup {
        std::wstring script, status;
        ~Cleanup()
        {
            ::DeleteFileW(script.c_str());
            ::DeleteFileW(status.c_str());
        }
    } cleanup{script, status};

    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    // start.exe /unix runs a Unix program from Wine; CREATE_NO_WINDOW keeps a console from
    // showing. The handles returned belong to start.exe, so they are only held to be closed.
    std::wstring command = Quoted(std::wstring(system) + L"\\start.exe") + L" /unix /bin/sh " +
                           Quoted(Utf8ToWide(scriptUnix));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &info))
        return fail(L"cannot start start.exe /unix (error " + std::to_wstring(::GetLastError()) + L")");
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);

    // Polls every 10 ms for the status file; a run that outlasts the time-out is reported as
    // failed.
    const auto deadline = Clock::now() + timeout;
    while (::GetFileAttributesW(status.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (Clock::now() > deadline) return fail(L"xdotool did not end within the time-out");
        ::Sleep(10);
    }
    // Trim removes the newline echo writes; any status other than "0" is a failure and is reported
    // with its value.
    const std::wstring code = Trim(Utf8ToWide(ReadBytes(status)));
    if (code != L"0") return fail(L"xdotool ended with " + code);
    return true;
}

// If OpenProcess fails, process_ stays empty: ExitCode then never reports an end, and WaitForExit
// says the process cannot be watched.
CUiDriver::CUiDriver(DWORD processId, ClickMode mode)
    : processId_(processId),
      process_(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)),
      mode_(mode)
{
}

// The reason goes both into error_ and into the returned outcome's error.
Outcome CUiDriver::Fail(std::wstring why)
{
    error_ = why;
    Outcome outcome;
    outcome.error = std::move(why);
    return outcome;
}

std::vector<HWND> CUiDriver::Windows() const
{
    return VisibleWindowsOf(processId_);
}

// The first enabled window in topmost-first order wins, since a modal window disables its owner
// and the enabled one is taking input. When every window is disabled the topmost is used; with no
// windows the Page is empty.
CUiDriver::Page CUiDriver::CurrentPage() const
{
    const auto windows = Windows();
    for (HWND window : windows)
        if (::IsWindowEnabled(window)) return Page{window, ClassifyWindow(window)};
    if (!windows.empty()) return Page{windows.front(), ClassifyWindow(windows.front())};
    return Page{};
}

// Used in error messages, for example: welcome "Setup" (disabled); box "Setup" saying "Continue?".
std::wstring CUiDriver::DescribeScreen() const
{
    const auto windows = Windows();
    if (windows.empty()) return Ended() ? L"the program has ended" : L"no window of the program is visible";
    std::wstring text;
    for (HWND window : windows) {
        if (!text.empty()) text += L"; ";
        const PageKind kind = ClassifyWindow(window);
        text += PageName(kind) + L" \"" + WindowText(window) + L"\"";
        if (kind == PageKind::MessageBox) text += L" saying \"" + ReadBox(window).text + L"\"";
        if (!::IsWindowEnabled(window)) text += L" (disabled)";
    }
    return text;
}

bool CUiDriver::Ended() const
{
    return ExitCode().has_value();
}

std::optional<DWORD> CUiDriver::ExitCode() const
{
    // A zero-length wait only tests whether the process has ended; while it runs, or without a
    // handle, there is no code.
    if (!process_ || ::WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

// The message gives whole seconds: a 2500 ms time-out reads "2 s".
std::optional<DWORD> CUiDriver::WaitForExit(std::chrono::milliseconds timeout)
{
    if (!process_) {
        error_ = L"the program's process cannot be watched";
        return std::nullopt;
    }
    if (::WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        error_ = L"the program did not end within " + std::to_wstring(timeout.count() / 1000) +
                 L" s; on the screen: " + DescribeScreen();
        return std::nullopt;
    }
    error_.clear();
    return ExitCode();
}

// Three steps: the window's thread must answer, pending paints are polled every 20 ms until done
// or the deadline, then after a 150 ms pause it must answer again and be visible. `left` never
// drops below 1 ms, so a passed deadline still allows one check.
bool CUiDriver::WaitPainted(HWND window, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    auto left = [&] {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()), 1ms);
    };
    if (!Answers(window, left())) return false;
    while (HasPaintPending(window) && Clock::now() < deadline) ::Sleep(20);
    // First-paint work of a page may change what it shows: give it a moment, then ask again.
    ::Sleep(150);
    return Answers(window, left()) && ::IsWindowVisible(window);
}

// A page counts once it is enabled, painted and still of the wanted kind afterwards. WaitPainted
// gets at least 500 ms even past the deadline. A message box that stays up for more than
// kBoxInstead (1.5 s) in a row ends the wait early unless a message box is what is wanted. The
// program's exit is checked before the time-out.
HWND CUiDriver::WaitForPage(PageKind kind, std::chrono::milliseconds timeout)
{
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    // The maximum time point means no box has been standing; it resets whenever a pass sees none.
    auto boxSince = Clock::time_point::max();  // since when a message box stands there
    for (;;) {
        HWND box = nullptr;
        for (HWND window : Windows()) {
            const PageKind seen = ClassifyWindow(window);
            if (seen == PageKind::MessageBox && !box) box = window;
            if (seen != kind || !::IsWindowEnabled(window)) continue;
            if (WaitPainted(window, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::max(deadline - Clock::now(), Clock::duration(500ms)))) &&
                ClassifyWindow(window) == kind) {
                error_.clear();
                return window;
            }
        }
        const std::wstring wanted = L"the " + PageName(kind) + L" page";
        if (const auto code = ExitCode()) {
            error_ = L"the program ended with exit code " + std::to_wstring(*code) + L" while waiting for " + wanted;
            return nullptr;
        }
        if (box && kind != PageKind::MessageBox) {
            if (boxSince == Clock::time_point::max()) boxSince = Clock::now();
            if (Clock::now() - boxSince > kBoxInstead) {
                const SeenBox seen = ReadBox(box);
                error_ = L"a message box is up instead of " + wanted + L": \"" + seen.text + L"\" (caption \"" +
                         seen.caption + L"\")";
                return nullptr;
            }
        } else {
            boxSince = Clock::time_point::max();
        }
        if (Clock::now() > deadline) {
            error_ = L"no " + PageName(kind) + L" page within " +
                     std::to_wstring(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) +
                     L" s; on the screen: " + DescribeScreen();
            return nullptr;
        }
        ::Sleep(50);
    }
}

// GetDlgItem finds direct children only; the fallback searches all descendants and returns the
// first with the id. A null window gives nullptr.
HWND CUiDriver::Control(HWND window, int id)
{
    if (!window) return nullptr;
    if (HWND child = ::GetDlgItem(window, id)) return child;
    return FindDescendant(
        window, [](HWND child, const void* wanted) { return ::GetDlgCtrlID(child) == *static_cast<const int*>(wanted); },
        &id);
}

// A missing control gives the state as default-constructed with exists unset. The check state is
// read only for buttons and the position and range only for progress bars; since Ask returns -1
// when unanswered, those fields may hold -1.
ControlState CUiDriver::Read(HWND window, int id)
{
    ControlState state;
    HWND control = Control(window, id);
    if (!control) return state;
    state.exists = true;
    state.className = ClassOf(control);
    state.text = TextOf(control);
    state.visible = ::IsWindowVisible(control) != FALSE;
    state.enabled = ::IsWindowEnabled(control) != FALSE;
    ::GetWindowRect(control, &state.rect);
    if (EqualsNoCaseAscii(state.className, WC_BUTTONW)) state.check = static_cast<int>(Ask(control, BM_GETCHECK));
    if (EqualsNoCaseAscii(state.className, PROGRESS_CLASSW)) {
        state.position = static_cast<int>(Ask(control, PBM_GETPOS));
        // Asked across processes, the range comes back in the result only (no PBRANGE).
        state.lower = static_cast<int>(Ask(control, PBM_GETRANGE, TRUE, 0));
        state.upper = static_cast<int>(Ask(control, PBM_GETRANGE, FALSE, 0));
    }
    return state;
}

// Refuses a hidden or disabled control, and one whose top-level window is disabled, for example
// under a modal box. A failed real click falls back to a message click, and how records why the
// real one failed.
Outcome CUiDriver::Click(HWND window, int id)
{
    HWND control = Control(window, id);
    if (!control) return Fail(L"no control " + std::to_wstring(id) + L" in " + PageName(ClassifyWindow(window)));
    if (!::IsWindowVisible(control)) return Fail(L"control " + std::to_wstring(id) + L" is hidden");
    if (!::IsWindowEnabled(control) || !::IsWindowEnabled(::GetAncestor(control, GA_ROOT)))
        return Fail(L"control " + std::to_wstring(id) + L" is disabled");
    Outcome outcome;
    if (mode_ == ClickMode::Real) outcome = RealClick(control);
    if (!outcome.ok) {
        const std::wstring whyNotReal = outcome.error;
        outcome = MessageClick(control);
        if (!whyNotReal.empty()) outcome.how += L" (no real click: " + whyNotReal + L")";
    }
    // Let the program take the click in; a modal loop it starts answers as well.
    ::Sleep(static_cast<DWORD>(kTakeIn.count()));
    // Waits up to 2 s for the top-level window's thread to pump messages again, which a modal loop
    // started by the click also does.
    Answers(::GetAncestor(control, GA_ROOT), 2s);
    error_.clear();
    return outcome;
}

// GetWindowRect gives screen coordinates, which xdotool takes as they are. If another window lies
// over the centre, the click would land on it, so it fails instead.
Outcome CUiDriver::RealClick(HWND control)
{
    Outcome outcome;
    if (!RealInputAvailable()) {
        outcome.error = L"xdotool is not available";
        return outcome;
    }
    RECT rect{};
    ::GetWindowRect(control, &rect);
    const POINT point = Centre(rect);
    // The pointer must land on the control itself, not on a window over it.
    HWND hit = ::WindowFromPoint(point);
    if (hit != control && !::IsChild(control, hit)) {
        outcome.error = L"another window covers " + Coordinates(point);
        return outcome;
    }
    // Pointer over the control first (hover and capture as for a user), then the click; the pointer
    // is parked in the screen's corner afterwards so that no hover look stays on the next page.
    if (!RunXdotool({L"mousemove", std::to_wstring(point.x), std::to_wstring(point.y), L"sleep", L"0.1", L"click",
                     L"1", L"sleep", L"0.05", L"mousemove", L"0", L"0"},
                    &outcome.error))
        return outcome;
    outcome.ok = true;
    outcome.real = true;
    outcome.how = L"xdotool click at " + Coordinates(point);
    return outcome;
}

// The posting depends on the control: a message-box button uses PressBoxButton, a button gets
// BM_CLICK, and a notifying static sends its parent STN_CLICKED as it would itself. Anything else
// gets a mouse down and up at its client centre. Everything is posted so a modal loop the click
// opens cannot hold the test; ok is set without checking the posts.
Outcome CUiDriver::MessageClick(HWND control)
{
    Outcome outcome;
    outcome.ok = true;
    const std::wstring name = ClassOf(control);
    HWND parent = ::GetParent(control);
    const int id = ::GetDlgCtrlID(control);
    if (IsMessageBox(parent)) {
        PressBoxButton(parent, id);
        outcome.how = L"WM_COMMAND posted to the box";
    } else if (EqualsNoCaseAscii(name, WC_BUTTONW)) {
        ::PostMessageW(control, BM_CLICK, 0, 0);
        outcome.how = L"BM_CLICK posted";
    } else if (EqualsNoCaseAscii(name, WC_STATICW) && (::GetWindowLongPtrW(control, GWL_STYLE) & SS_NOTIFY)) {
        ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(control));
        outcome.how = L"STN_CLICKED posted";
    } else {
        RECT client{};
        ::GetClientRect(control, &client);
        const POINT middle = Centre(client);
        ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
        ::PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
        outcome.how = L"WM_LBUTTONDOWN/UP posted";
    }
    return outcome;
}

// A real attempt counts only if the box then holds exactly `text`. Otherwise, or in Messages mode,
// WM_SETTEXT sets the text, which must read back equal; how keeps the reason the real typing was
// not used.
Outcome CUiDriver::Type(HWND window, int id, const std::wstring& text)
{
    HWND control = Control(window, id);
    if (!control) return Fail(L"no control " + std::to_wstring(id));
    if (!::IsWindowVisible(control) || !::IsWindowEnabled(control))
        return Fail(L"control " + std::to_wstring(id) + L" is hidden or disabled");
    Outcome outcome;
    if (mode_ == ClickMode::Real && RealInputAvailable()) {
        RECT rect{};
        ::GetWindowRect(control, &rect);
        const POINT point = Centre(rect);
        HWND hit = ::WindowFromPoint(point);
        // The same cover test as RealClick: keys typed after a click on a covering window would go
        // to that window.
        if (hit == control || ::IsChild(control, hit)) {
            // Click into the box, select its line, type over it. The pointer stays over the box: with
            // no window manager the keyboard follows the pointer.
            std::wstring why;
            if (RunXdotool({L"mousemove", std::to_wstring(point.x), std::to_wstring(point.y), L"sleep", L"0.1",
                            L"click", L"1", L"sleep", L"0.1", L"key", L"--clearmodifiers", L"End", L"shift+Home",
                            L"BackSpace", L"type", L"--delay", L"12", L"--clearmodifiers", text},
                           &why)) {
                ::Sleep(static_cast<DWORD>(kTakeIn.count()));
                Answers(::GetAncestor(control, GA_ROOT), 2s);
                if (TextOf(control) == text) {
                    outcome.ok = outcome.real = true;
                    outcome.how = L"xdotool click and keystrokes";
                    error_.clear();
                    return outcome;
                }
                outcome.how = L"(typed keys gave \"" + TextOf(control) + L"\") ";
            } else {
                outcome.how = L"(no real typing: " + why + L") ";
            }
        } else {
            outcome.how = L"(another window covers the box) ";
        }
    }
    DWORD_PTR ignored = 0;
    if (!::SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                               5000, &ignored))
        return Fail(L"WM_SETTEXT was not answered");
    outcome.ok = TextOf(control) == text;
    outcome.how += L"WM_SETTEXT";
    if (!outcome.ok) return Fail(L"the box holds \"" + TextOf(control) + L"\" after WM_SETTEXT");
    error_.clear();
    return outcome;
}

// `skip` lets a caller pass over a box it has just answered that may still be closing. A box that
// does not paint within 5 s is passed over on that round and tried again on the next.
std::optional<BoxOnScreen> CUiDriver::WaitForBox(std::chrono::milliseconds timeout, HWND skip)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        for (HWND window : Windows()) {
            if (window == skip || !IsMessageBox(window)) continue;
            if (!WaitPainted(window, 5s)) continue;
            error_.clear();
            return BoxOnScreen{window, ReadBox(window)};
        }
        if (const auto code = ExitCode()) {
            error_ = L"the program ended with exit code " + std::to_wstring(*code) + L" while waiting for a message box";
            return std::nullopt;
        }
        if (Clock::now() > deadline) {
            error_ = L"no message box within " +
                     std::to_wstring(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) +
                     L" s; on the screen: " + DescribeScreen();
            return std::nullopt;
        }
        ::Sleep(50);
    }
}

// The button must be among those read from the box; after the click the wait lasts until the box
// is destroyed or hidden, polling every 20 ms.
Outcome CUiDriver::AnswerBox(const BoxOnScreen& box, int button, std::chrono::milliseconds timeout)
{
    if (std::find(box.box.buttons.begin(), box.box.buttons.end(), button) == box.box.buttons.end())
        return Fail(L"the box has no button " + std::to_wstring(button));
    Outcome outcome = Click(box.window, button);
    if (!outcome) return outcome;
    const auto deadline = Clock::now() + timeout;
    while (::IsWindow(box.window) && ::IsWindowVisible(box.window)) {
        if (Clock::now() > deadline) return Fail(L"the box is still up after " + outcome.how);
        ::Sleep(20);
    }
    return outcome;
}

// Waits for the window to paint before capturing, so the image shows the finished page; error_
// names the step that failed.
bool CUiDriver::Screenshot(HWND window, const std::wstring& path)
{
    if (!WaitPainted(window)) {
        error_ = L"the window does not answer";
        return false;
    }
    if (!SaveBmp(CaptureWindow(window, false), path)) {
        error_ = L"cannot write " + path;
        return false;
    }
    error_.clear();
    return true;
}

} // namespace quenx::test
