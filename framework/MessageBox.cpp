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

} // namespace

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style)
{
    if (Hook()) return Hook()(MessageBoxCall{owner, text, caption, style});
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), style);
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style, WORD language)
{
    if (Hook()) return Hook()(MessageBoxCall{owner, text, caption, style, language});
    return ::MessageBoxExW(owner, text.c_str(), caption.c_str(), style, language);
}

int AppMessageBox(const std::wstring& text, UINT style)
{
    return ShowMessageBox(nullptr, text, CWinApp::Title(), WithDefaultIcon(style));
}

int AskYesNo(const std::wstring& text, const std::wstring& displayName, UINT extraStyle)
{
    return ShowMessageBox(nullptr, text, displayName, WithDefaultIcon(MB_YESNO | extraStyle));
}

} // namespace quenx
