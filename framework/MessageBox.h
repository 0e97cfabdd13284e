#pragma once
// The one message-box function of the program. Every prompt goes through here, so tests can
// record what would be shown and give the answer, while real runs show the ordinary Windows box.
#include <windows.h>
#include <functional>
#include <string>

namespace quenx {

struct MessageBoxCall {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT style = 0;
    WORD language = 0;  // language of the box's buttons; 0 is the neutral language
    bool unattended = false;  // not shown: answered with its default (see SetUnattended)
};

// Returns the button id the box would have returned (IDOK, IDYES, ...).
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;

// Installs a hook in place of the real box (tests); an empty hook restores the real box.
void SetMessageBoxHook(MessageBoxHook hook);

// Unattended runs (the quiet roads) show no box: each is answered at once with its default (OK;
// Cancel where there is one; No for Yes/No) and its text goes to the debugger output, so a quiet
// installation never waits for a user who is not there.
void SetUnattended(bool unattended) noexcept;
bool IsUnattended() noexcept;
int DefaultAnswer(UINT style) noexcept;

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style);
// The same with the language of the box's buttons (MessageBoxEx).
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style, WORD language);

// OK and Retry/Cancel boxes: the application title is the caption; the owner is the calling thread's
// active window, if any, else the box is topmost (the pages are). Without an icon flag, a
// warning icon is added (a question mark for Yes/No types).
int AppMessageBox(const std::wstring& text, UINT style = MB_OK);

// Yes/No questions: the product's display name is the caption, no owner window.
int AskYesNo(const std::wstring& text, const std::wstring& displayName, UINT extraStyle = 0);

} // namespace quenx
