#pragma once
// Drives the windows of another process (the real Setup.exe under the same wineserver) as a user
// would: finds its pages by the control ids they hold, clicks controls, types into edit boxes, reads
// control state, answers message boxes and takes screenshots.
//
// Pages are told apart only by their control ids: texts, pictures and layouts come from an
// exchangeable resource module. Clicks and typing are real input where they can be: under Wine the
// driver starts the X tool `xdotool` as a Unix program, which moves the pointer and clicks through
// the X server, Wine's hit-testing and the control's own handling (with Wine's `Managed`=`N` a
// window's rectangle is its place on the X screen). Without it, or in the message mode, a click is
// the command it produces, posted (never sent: the click may start a modal loop in the program).
#include "tests/support/TestSupport.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenx::test {

enum class PageKind {
    None,           // no window
    Welcome,        // holds 1018 (install now)
    Licence,        // holds 1003 (the agreeing choice)
    Destination,    // holds 1041 (the folder label) or 1034 (the first component cell)
    Maintenance,    // holds 1011 (Modify)
    Progress,       // holds 1013 (the progress bar)
    Finish,         // holds 1014 (default workspace)
    Error,          // holds 1001 and 1032 and none of the ids above
    MessageBox,     // text in static 0xFFFF, icon, buttons 1 ... 11 and nothing else
    FolderBrowser,  // holds a tree view
    WebDialog,      // hosts the web browser control (an "AtlAxWin..." or "Shell Embedding" window)
    Other,
};

// "welcome", "licence", "destination", "maintenance", "progress", "finish", "error", "box",
// "folder-browser", "web", "other", "none".
std::wstring PageName(PageKind kind);
// The kind a name stands for ("license" and "message-box" are taken too).
std::optional<PageKind> PageKindFromName(std::wstring_view name);
// What a top-level window is. Only dialogs (#32770) are pages; the first kind of the list above
// whose ids the window holds wins.
PageKind ClassifyWindow(HWND window);

enum class ClickMode {
    Real,      // real pointer clicks and keystrokes where possible, else messages
    Messages,  // window messages only
};
// QUENX_UI_INPUT=messages chooses the message mode; anything else the real one.
ClickMode ClickModeFromEnvironment();
// Whether real input can be made: running under Wine, an X display named, /usr/bin/xdotool there.
bool RealInputAvailable();
// Runs xdotool with these arguments as a Unix program and waits for it; false (and why) when it
// could not run or did not end with 0.
bool RunXdotool(const std::vector<std::wstring>& arguments, std::wstring* error = nullptr,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

// What a click, a keystroke sequence or an answer did.
struct Outcome {
    bool ok = false;
    bool real = false;  // went through the X server (xdotool), not window messages
    std::wstring how;   // e.g. "xdotool click at 640,512", "BM_CLICK posted", "WM_SETTEXT"
    std::wstring error;
    explicit operator bool() const { return ok; }
};

struct ControlState {
    bool exists = false;
    std::wstring className;
    std::wstring text;  // WM_GETTEXT: edit boxes of another process included
    bool visible = false;
    bool enabled = false;
    int check = -1;  // BM_GETCHECK of a button; -1 for other controls
    int position = -1, lower = -1, upper = -1;  // progress bars; -1 for other controls
    RECT rect{};  // screen coordinates
};

struct BoxOnScreen {
    HWND window = nullptr;
    SeenBox box;
};

class CUiDriver {
public:
    explicit CUiDriver(DWORD processId, ClickMode mode = ClickModeFromEnvironment());
    CUiDriver(const CUiDriver&) = delete;
    CUiDriver& operator=(const CUiDriver&) = delete;

    ClickMode Mode() const { return mode_; }
    void SetMode(ClickMode mode) { mode_ = mode; }
    // Why the last wait, click or answer failed (empty after a success).
    const std::wstring& LastError() const { return error_; }

    // The visible top-level windows of the process, topmost first.
    std::vector<HWND> Windows() const;
    // The window the user deals with now: the topmost visible enabled window of the process (a
    // message box over its disabled page), else the topmost visible one.
    struct Page {
        HWND window = nullptr;
        PageKind kind = PageKind::None;
    };
    Page CurrentPage() const;
    // One line saying what is on the screen: kinds, captions, a box's text.
    std::wstring DescribeScreen() const;

    // Waits until a window of `kind` is visible, enabled and painted (WaitPainted). Stops early,
    // with the reason in LastError, when the program ends or when a message box stays up for more
    // than a second and a half while another kind is awaited.
    HWND WaitForPage(PageKind kind, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Waits until the window answers messages and has no paint pending, then lets it settle.
    bool WaitPainted(HWND window, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The program's exit code, once it has ended within `timeout`.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    std::optional<DWORD> ExitCode() const;

    // A control of a window by id (a direct child, else any descendant).
    static HWND Control(HWND window, int id);
    static ControlState Read(HWND window, int id);
    // Clicks the control as a user would. A hidden or disabled control (or one of a disabled
    // window) takes no click: the outcome fails. Buttons take BM_CLICK, notifying statics their
    // STN_CLICKED command, other controls a button press and release in their middle.
    Outcome Click(HWND window, int id);
    // Replaces the text of an edit box: a real click into it and typed keys (checked, else
    // WM_SETTEXT), or WM_SETTEXT in the message mode.
    Outcome Type(HWND window, int id, const std::wstring& text);

    // The next message box of the process that is not `skip`.
    std::optional<BoxOnScreen> WaitForBox(std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                          HWND skip = nullptr);
    // Presses a button of the box (one it shows) and waits until the box has gone.
    Outcome AnswerBox(const BoxOnScreen& box, int button, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The whole window as it is painted now, written as a BMP file.
    bool Screenshot(HWND window, const std::wstring& path);

private:
    bool Ended() const;
    Outcome RealClick(HWND control);
    Outcome MessageClick(HWND control);
    Outcome Fail(std::wstring why);
    void Settle(HWND window);

    DWORD processId_;
    UniqueHandle process_;
    ClickMode mode_;
    std::wstring error_;
};

} // namespace quenx::test
