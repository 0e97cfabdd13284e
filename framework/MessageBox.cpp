#include "framework/MessageBox.h"

#include "framework/WinApp.h"

namespace quenx {
namespace {

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

UINT WithDefaultIcon(UINT style)
{
    if (style & MB_ICONMASK) return style;
    const UINT type = style & MB_TYPEMASK;
    return style | ((type == MB_YESNO || type == MB_YESNOCANCEL) ? MB_ICONQUESTION : MB_ICONEXCLAMATION);
}

bool g_unattended = false;

int Show(MessageBoxCall call)
{
    call.unattended = g_unattended;
    if (call.unattended) {
        ::OutputDebugStringW((call.caption + L": " + call.text + L"\n").c_str());
        if (Hook()) Hook()(call);
        return DefaultAnswer(call.style);
    }
    if (Hook()) return Hook()(call);
    return ::MessageBoxExW(call.owner, call.text.c_str(), call.caption.c_str(), call.style, call.language);
}

} // namespace

void SetUnattended(bool unattended) noexcept
{
    g_unattended = unattended;
}

bool IsUnattended() noexcept
{
    return g_unattended;
}

int DefaultAnswer(UINT style) noexcept
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
    case MB_YESNOCANCEL:
    case MB_CANCELTRYCONTINUE: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style)
{
    return Show(MessageBoxCall{owner, text, caption, style, 0, false});
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style, WORD language)
{
    return Show(MessageBoxCall{owner, text, caption, style, language, false});
}

int AppMessageBox(const std::wstring& text, UINT style)
{
    // Owned by the thread's active window (a page), so the box stays in front of it and the page
    // waits for the answer. Without one (start-up, the install thread) the box is topmost: the pages
    // are, and an answer nobody can see would hold the installation.
    const HWND owner = ::GetActiveWindow();
    return ShowMessageBox(owner, text, CWinApp::Title(), WithDefaultIcon(style) | (owner ? 0 : MB_TOPMOST));
}

int AskYesNo(const std::wstring& text, const std::wstring& displayName, UINT extraStyle)
{
    return ShowMessageBox(nullptr, text, displayName, WithDefaultIcon(MB_YESNO | extraStyle));
}

} // namespace quenx
