/*
 * Makes dialogs from resource templates and ties each CDialog object to its window. Before
 * DialogBoxParamW or CreateDialogParamW runs, a thread-local CBT hook is installed. When the first
 * "#32770" window of that creation appears, the hook hands it to the object's AttachCreatedWindow
 * and removes itself. DefaultDialogProc leaves every message to default handling, so the object's
 * message map does the work. UpdateData moves data between fields and controls through
 * DoDataExchange, and a registered message lets other threads end a dialog.
 */
#include "framework/Dialog.h"

#include "framework/WinApp.h"

#include <commctrl.h>

#include <utility>

namespace quenx {
namespace {

// While a dialog of this thread is being created, the object that waits for its window and the
// thread's creation hook. The hook attaches the object to the first dialog window created, before
// that window receives its first message.
struct PendingCreation {
    CDialog* dialog = nullptr;
    HHOOK hook = nullptr;
};
// thread_local, so dialogs created on different threads at the same time never see each other's
// pending object.
thread_local PendingCreation t_pending;

bool IsDialogClass(HWND window) noexcept
{
    // "#32770" is the system dialog class name, and 16 characters hold it; a longer name that gets
    // cut off simply does not match.
    wchar_t name[16] = {};
    return ::GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0;
}

// The dialog procedure under our window procedure: everything it is asked falls to the default.
INT_PTR CALLBACK DefaultDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    // Returning FALSE tells the dialog manager the message was not handled here.
    return FALSE;
}

} // namespace

void RegisterCommonControls()
{
    // The classes are the process's: one registration serves every thread.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
        return ::InitCommonControlsEx(&controls) != FALSE;
    }();
    static_cast<void>(registered);
}

// Attaches a dialog object to its window while the window is created (one creation on this thread).
class DialogCreationHook {
public:
    // A creation already pending on this thread is set aside here and restored by the destructor,
    // so a nested creation attaches only its own object.
    explicit DialogCreationHook(CDialog* dialog) noexcept : outer_(std::exchange(t_pending, {}))
    {
        t_pending.dialog = dialog;
        // When the hook cannot be set, Ready is false, so DoModal returns -1 and Create returns
        // false.
        t_pending.hook = ::SetWindowsHookExW(WH_CBT, &DialogCreationHook::HookProc, nullptr, ::GetCurrentThreadId());
    }
    ~DialogCreationHook()
    {
        // The hook is still set only when no dialog window appeared, for example when the template
        // is missing.
        if (t_pending.hook) ::UnhookWindowsHookEx(t_pending.hook);
        t_pending = outer_;
    }
    bool Ready() const noexcept { return t_pending.hook != nullptr; }

private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam)
    {
        // The handle is read first because it is cleared below once the dialog is found.
        const HHOOK hook = t_pending.hook;
        // Only the first dialog-class window is taken. The pointer is then nulled, so later
        // creations on this thread pass through.
        if (code == HCBT_CREATEWND && t_pending.dialog) {
            const auto window = reinterpret_cast<HWND>(wParam);
            if (IsDialogClass(window)) {
                std::exchange(t_pending.dialog, nullptr)->AttachCreatedWindow(window);
                ::UnhookWindowsHookEx(hook);
                t_pending.hook = nullptr;
                return ::CallNextHookEx(nullptr, code, wParam, lParam);
            }
        }
        return ::CallNextHookEx(hook, code, wParam, lParam);
    }

    PendingCreation outer_;
    DialogCreationHook(const DialogCreationHook&) = delete;
    DialogCreationHook& operator=(const DialogCreationHook&) = delete;
};

void CDataExchange::Text(int id, std::wstring& value) const
{
    HWND control = dialog_.GetDlgItem(id);
    // An id the template lacks is skipped, whether saving or loading.
    if (!control) return;
    if (saving_) {
        value = CWindow(control).GetWindowText();
    } else {
        ::SetWindowTextW(control, value.c_str());
    }
}

void CDataExchange::Control(int id, CWindowImpl& control) const
{
    // Subclasses only while the object is unbound, so repeated UpdateData calls bind it once.
    if (!control.Hwnd()) control.SubclassDlgItem(id, dialog_.Hwnd());
}

CDialog::~CDialog()
{
    // Unsubclassed before destroying, so the destruction messages no longer reach an object that
    // is being destroyed. Modal windows are already gone once DoModal returns.
    if (!modal_ && hwnd_ && ::IsWindow(hwnd_)) {
        HWND window = UnsubclassWindow();
        ::DestroyWindow(window);
    }
}

INT_PTR CDialog::DoModal(HWND owner)
{
    // Returns -1 when this object already owns a window.
    if (hwnd_) return -1;
    if (!owner) owner = parent_;
    RegisterCommonControls();
    // Set before creation, so EndDialog inside the modal loop calls ::EndDialog rather than
    // DestroyWindow.
    modal_ = true;
    result_ = -1;
    INT_PTR result = -1;
    {
        DialogCreationHook hook(this);
        if (hook.Ready())
            result = ::DialogBoxParamW(GetResourceHandle(), MAKEINTRESOURCEW(templateId_), owner,
                                       &DefaultDialogProc, 0);
    }
    modal_ = false;
    // Replaces what EndDialog stored with the value DialogBoxParamW returned, which is -1 when the
    // dialog could not be made.
    result_ = result;
    return result;
}

bool CDialog::Create(HWND owner)
{
    if (hwnd_) return false;
    if (!owner) owner = parent_;
    RegisterCommonControls();
    modal_ = false;
    DialogCreationHook hook(this);
    if (!hook.Ready()) return false;
    HWND window = ::CreateDialogParamW(GetResourceHandle(), MAKEINTRESOURCEW(templateId_), owner,
                                       &DefaultDialogProc, 0);
    // Succeeds only when the hook attached this very window.
    return window != nullptr && window == hwnd_;
}

void CDialog::EndDialog(INT_PTR result)
{
    // Stored even when there is no window, so Result still reports it.
    result_ = result;
    if (!hwnd_) return;
    if (modal_) {
        ::EndDialog(hwnd_, result);
    } else {
        ::DestroyWindow(hwnd_);
    }
}

bool CDialog::PostEndDialog(INT_PTR result) const noexcept
{
    // The dialog's own thread handles the registered message in the message map and calls
    // EndDialog. Returns false when there is no window or the post fails.
    return hwnd_ && ::PostMessageW(hwnd_, EndDialogMessage(), static_cast<WPARAM>(result), 0);
}

UINT CDialog::EndDialogMessage() noexcept
{
    // Registered once per process, so every caller gets the same message id.
    static const UINT message = ::RegisterWindowMessageW(L"QuenxEndDialog");
    return message;
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    if (!hwnd_) return false;
    CDataExchange exchange(*this, saveAndValidate);
    DoDataExchange(exchange);
    return true;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(false);
    return TRUE;
}

void CDialog::OnOK()
{
    // UpdateData fails only when there is no window, so OK ends any open dialog.
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

} // namespace quenx
