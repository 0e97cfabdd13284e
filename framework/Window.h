#pragma once
// Windows as objects. `CWindow` is a handle with helpers; it owns nothing. `CWindowImpl` routes a
// window's messages through a message map (MessageMap.h): it either subclasses an existing window
// (a control of a dialog template) or is attached while its window is being created (dialogs).
//
// Message flow for a window with an object:
//   1. notifications a child sends (WM_COMMAND, WM_NOTIFY) are first shown to the child's object as
//      reflected messages (ReflectedId), which observes them; the parent then processes them as usual;
//   2. the message map of the object; a typed handler marks the message handled, and can undo that with
//      SetMsgHandled(false) to fall through to the next entry, the chained base map and the default;
//   3. the default: owner-draw, colour and scroll messages are offered to the child's object as
//      reflected messages, and otherwise the window's original procedure runs.
// Handlers may call Default() to run step 3 at once and use its result.
#include <windows.h>

#include <string>

namespace quenx {

// One message being processed: its parameters, the result so far, and whether a handler took it.
struct Message {
    HWND hwnd = nullptr;
    UINT id = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool handled = false;
};

// Messages a parent passes back to the child control they came from have this id base.
inline constexpr UINT kReflectedBase = WM_APP + 0x2000;
constexpr UINT ReflectedId(UINT id) noexcept { return kReflectedBase + id; }

class CWindow {
public:
    CWindow() noexcept = default;
    explicit CWindow(HWND window) noexcept : hwnd_(window) {}
    virtual ~CWindow() = default;

    HWND Hwnd() const noexcept { return hwnd_; }
    bool IsWindow() const noexcept { return hwnd_ != nullptr && ::IsWindow(hwnd_); }

    HWND GetDlgItem(int id) const noexcept { return ::GetDlgItem(hwnd_, id); }
    int GetDlgCtrlID() const noexcept { return ::GetDlgCtrlID(hwnd_); }
    HWND GetParent() const noexcept { return ::GetParent(hwnd_); }
    RECT ClientRect() const noexcept;
    RECT WindowRect() const noexcept;
    // The window's rectangle in its parent's client coordinates (a child control's place on its page).
    RECT RectInParent() const noexcept;
    SIZE ClientSize() const noexcept;

    std::wstring GetWindowText() const;
    void SetWindowText(const std::wstring& text) const noexcept { ::SetWindowTextW(hwnd_, text.c_str()); }

    LRESULT SendMessage(UINT id, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept
    {
        return ::SendMessageW(hwnd_, id, wParam, lParam);
    }
    bool PostMessage(UINT id, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept
    {
        return ::PostMessageW(hwnd_, id, wParam, lParam) != FALSE;
    }

    DWORD Style() const noexcept { return static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_STYLE)); }
    // Removes and adds style bits; with `frameFlags` != 0 the frame is recalculated (SetWindowPos flags added).
    void ModifyStyle(DWORD remove, DWORD add, UINT frameFlags = 0) const noexcept;

    void Invalidate(bool erase = true) const noexcept { ::InvalidateRect(hwnd_, nullptr, erase ? TRUE : FALSE); }
    void InvalidateRect(const RECT& rect, bool erase = true) const noexcept
    {
        ::InvalidateRect(hwnd_, &rect, erase ? TRUE : FALSE);
    }
    void UpdateWindow() const noexcept { ::UpdateWindow(hwnd_); }
    void ShowWindow(int command) const noexcept { ::ShowWindow(hwnd_, command); }
    void EnableWindow(bool enable) const noexcept { ::EnableWindow(hwnd_, enable ? TRUE : FALSE); }
    bool IsWindowEnabled() const noexcept { return ::IsWindowEnabled(hwnd_) != FALSE; }

    HFONT GetFont() const noexcept { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT font, bool redraw = true) const noexcept
    {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
    }
    void SetIcon(HICON icon, bool big) const noexcept
    {
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }

protected:
    HWND hwnd_ = nullptr;
};

class CWindowImpl : public CWindow {
public:
    CWindowImpl() noexcept = default;
    // A window still attached gets its own procedure back; it is not destroyed.
    ~CWindowImpl() override;
    CWindowImpl(const CWindowImpl&) = delete;
    CWindowImpl& operator=(const CWindowImpl&) = delete;

    // Routes the messages of an existing window through this object (PreSubclassWindow runs first).
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(int id, HWND parent) { return SubclassWindow(::GetDlgItem(parent, id)); }
    // Gives the window its own procedure back and forgets it.
    HWND UnsubclassWindow() noexcept;

    // The object attached to a window, or null.
    static CWindowImpl* FromHandle(HWND window) noexcept;

    // The message map; BEGIN_MSG_MAP generates it. True when a handler took the message.
    virtual bool ProcessWindowMessage(Message& message);

protected:
    // Runs after the object knows its window and before the first message reaches the map.
    virtual void PreSubclassWindow() {}
    // After WM_NCDESTROY, when the object has let go of its window.
    virtual void OnFinalMessage() {}

    // The default handling of the message being processed, now; returns its result.
    LRESULT Default();
    // The default handling of the message being processed, with other parameters.
    LRESULT DefaultWith(WPARAM wParam, LPARAM lParam);
    // A typed handler calls SetMsgHandled(false) to let the message fall through.
    void SetMsgHandled(bool handled) noexcept;
    const Message* CurrentMessage() const noexcept { return current_; }

    // Attaches a window whose procedure is still the class's own (used while a dialog is created).
    bool AttachCreatedWindow(HWND window);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
    bool Attach(HWND window, bool preSubclass);
    void Detach() noexcept;
    bool Dispatch(Message& message);
    LRESULT DefaultFor(Message& message);

    WNDPROC original_ = nullptr;
    Message* current_ = nullptr;
};

} // namespace quenx
