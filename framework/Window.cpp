/*
 * Implements the window helpers and the message routing of CWindowImpl. An object is tied to its
 * window through a window property, and the window's procedure is swapped for WindowProc; the
 * original procedure is kept both in the object and in a second property. WindowProc finds the
 * object, shows child notifications to the child's object, runs the message map through Dispatch
 * and otherwise falls back to DefaultFor. DefaultFor offers owner-draw, colour and scroll messages
 * to the child before calling the original procedure. current_ points at the message in progress
 * for Default, DefaultWith and SetMsgHandled, and nested messages restore the outer one.
 */
#include "framework/Window.h"

#include <utility>

namespace quenx {
namespace {

// The object of a window, and the procedure to forward to when the object is gone but the window
// still calls us (another subclass was put on top of ours and kept our procedure).
constexpr wchar_t kObjectProperty[] = L"QuenxWindowObject";
constexpr wchar_t kOriginalProperty[] = L"QuenxOriginalProc";

// The colour messages have consecutive ids from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC, so one
// range test covers them all.
bool IsCtlColor(UINT id) noexcept
{
    return id >= WM_CTLCOLORMSGBOX && id <= WM_CTLCOLORSTATIC;
}

// The child control a message is about, for the messages that are reflected; null for the others.
HWND ChildOfNotification(const Message& m) noexcept
{
    switch (m.id) {
    case WM_COMMAND:
        return reinterpret_cast<HWND>(m.lParam);
    case WM_NOTIFY:
        return m.lParam ? reinterpret_cast<const NMHDR*>(m.lParam)->hwndFrom : nullptr;
    default:
        return nullptr;
    }
}

HWND ChildOfDefaultReflection(const Message& m) noexcept
{
    if (IsCtlColor(m.id) || m.id == WM_HSCROLL || m.id == WM_VSCROLL) return reinterpret_cast<HWND>(m.lParam);
    if (!m.lParam) return nullptr;
    switch (m.id) {
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam);
        return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
    }
    case WM_MEASUREITEM: {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(m.lParam);
        // MEASUREITEMSTRUCT holds no window handle, so the control is found by its id among the
        // children of the receiving window; menu items have no control.
        return item->CtlType == ODT_MENU ? nullptr : ::GetDlgItem(m.hwnd, static_cast<int>(item->CtlID));
    }
    case WM_COMPAREITEM:
        return reinterpret_cast<const COMPAREITEMSTRUCT*>(m.lParam)->hwndItem;
    case WM_DELETEITEM:
        return reinterpret_cast<const DELETEITEMSTRUCT*>(m.lParam)->hwndItem;
    default:
        return nullptr;
    }
}

} // namespace

RECT CWindow::ClientRect() const noexcept
{
    RECT rect{};
    ::GetClientRect(hwnd_, &rect);
    return rect;
}

RECT CWindow::RectInParent() const noexcept
{
    RECT rect = WindowRect();
    ::MapWindowPoints(nullptr, ::GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT CWindow::WindowRect() const noexcept
{
    RECT rect{};
    ::GetWindowRect(hwnd_, &rect);
    return rect;
}

SIZE CWindow::ClientSize() const noexcept
{
    const RECT rect = ClientRect();
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

std::wstring CWindow::GetWindowText() const
{
    const int length = ::GetWindowTextLengthW(hwnd_);
    if (length <= 0) return {};
    // One extra character holds the null that GetWindowTextW writes; the string is then cut to the
    // count actually read.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int read = ::GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return text;
}

void CWindow::ModifyStyle(DWORD remove, DWORD add, UINT frameFlags) const noexcept
{
    const DWORD style = (Style() & ~remove) | add;
    ::SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style));
    // A style change alone does not recompute the non-client frame; SetWindowPos with
    // SWP_FRAMECHANGED does, without moving, sizing or reordering the window.
    if (frameFlags)
        ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | frameFlags);
}

CWindowImpl::~CWindowImpl()
{
    UnsubclassWindow();
}

CWindowImpl* CWindowImpl::FromHandle(HWND window) noexcept
{
    return window ? static_cast<CWindowImpl*>(::GetPropW(window, kObjectProperty)) : nullptr;
}

bool CWindowImpl::ProcessWindowMessage(Message&)
{
    return false;
}

bool CWindowImpl::SubclassWindow(HWND window)
{
    return Attach(window, true);
}

bool CWindowImpl::AttachCreatedWindow(HWND window)
{
    return Attach(window, false);
}

bool CWindowImpl::Attach(HWND window, bool preSubclass)
{
    // Fails if this object is attached already, the handle is not a window, or another object
    // already owns it, so each window has at most one object.
    if (hwnd_ || !window || !::IsWindow(window) || FromHandle(window)) return false;
    if (!::SetPropW(window, kObjectProperty, this)) return false;
    hwnd_ = window;
    // PreSubclassWindow sees hwnd_ set but runs before the procedure is replaced, so messages it
    // causes go to the original procedure, not the map.
    if (preSubclass) PreSubclassWindow();
    original_ = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
    ::SetPropW(window, kOriginalProperty, reinterpret_cast<HANDLE>(original_));
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowImpl::WindowProc));
    return true;
}

HWND CWindowImpl::UnsubclassWindow() noexcept
{
    HWND window = hwnd_;
    if (!window) return nullptr;
    if (::IsWindow(window)) {
        // Put the original procedure back only while ours is the one in place; otherwise the
        // property below keeps forwarding to it.
        if (::GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWindowImpl::WindowProc)) {
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
            ::RemovePropW(window, kOriginalProperty);
        }
        ::RemovePropW(window, kObjectProperty);
    }
    hwnd_ = nullptr;
    original_ = nullptr;
    return window;
}

void CWindowImpl::Detach() noexcept
{
    UnsubclassWindow();
}

LRESULT CWindowImpl::Default()
{
    return current_ ? DefaultFor(*current_) : 0;
}

LRESULT CWindowImpl::DefaultWith(WPARAM wParam, LPARAM lParam)
{
    if (!current_) return 0;
    Message changed = *current_;
    changed.wParam = wParam;
    changed.lParam = lParam;
    return DefaultFor(changed);
}

void CWindowImpl::SetMsgHandled(bool handled) noexcept
{
    if (current_) current_->handled = handled;
}

bool CWindowImpl::Dispatch(Message& message)
{
    Message* outer = std::exchange(current_, &message);
    const bool handled = ProcessWindowMessage(message);
    current_ = outer;
    return handled;
}

LRESULT CWindowImpl::DefaultFor(Message& m)
{
    if (HWND child = ChildOfDefaultReflection(m)) {
        CWindowImpl* control = FromHandle(child);
        // The child's object gets the message first; when its map handles the reflected message,
        // that result is used and the original procedure is skipped. A window is never reflected
        // to itself.
        if (control && control != this) {
            Message reflected{child, ReflectedId(m.id), m.wParam, m.lParam};
            if (control->Dispatch(reflected)) return reflected.result;
        }
    }
    Message* outer = std::exchange(current_, &m);
    const LRESULT result = original_ ? ::CallWindowProcW(original_, m.hwnd, m.id, m.wParam, m.lParam)
                                     : ::DefWindowProcW(m.hwnd, m.id, m.wParam, m.lParam);
    current_ = outer;
    return result;
}

LRESULT CALLBACK CWindowImpl::WindowProc(HWND window, UINT id, WPARAM wParam, LPARAM lParam)
{
    CWindowImpl* self = FromHandle(window);
    // The object is gone but the window still routes here, so the procedure saved in the property
    // is called, or DefWindowProc when none was saved.
    if (!self) {
        auto original = reinterpret_cast<WNDPROC>(::GetPropW(window, kOriginalProperty));
        return original ? ::CallWindowProcW(original, window, id, wParam, lParam)
                        : ::DefWindowProcW(window, id, wParam, lParam);
    }

    Message m{window, id, wParam, lParam};
    if (HWND child = ChildOfNotification(m)) {
        CWindowImpl* control = FromHandle(child);
        if (control && control != self) {
            Message reflected{child, ReflectedId(id), wParam, lParam};
            // The reflected notification's handled flag and result are ignored; the parent
            // processes the message afterwards as usual.
            control->Dispatch(reflected);
        }
    }
    const LRESULT result = self->Dispatch(m) ? m.result : self->DefaultFor(m);
    // Detaches only if the window still belongs to this object. Detaching first lets
    // OnFinalMessage run with the window released, and self is not touched after it.
    if (id == WM_NCDESTROY && FromHandle(window) == self) {
        self->Detach();
        self->OnFinalMessage();
    }
    return result;
}

} // namespace quenx
