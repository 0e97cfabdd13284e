#pragma once
// Dialogs made from the templates of the resource module (GetResourceHandle), on any thread.
//
// Modal use: construct with the template id, DoModal(owner) runs the dialog's own modal loop and
// returns what EndDialog was given, or -1 when the template or window could not be made. The object
// is attached while the window is created, so its message map sees every message from WM_NCCREATE on.
// Initialisation is the virtual OnInitDialog (the base exchanges data with the controls); OK reads the
// controls back and ends with IDOK, Cancel (also Escape and the close box) ends with IDCANCEL.
// PostEndDialog ends the dialog from another thread.
#include "framework/MessageMap.h"
#include "framework/Window.h"

#include <string>

namespace quenx {

class CDialog;

// Registers the window classes of the common controls (progress bar, list and tree views, links, ...)
// once per process. The dialog layer does it before it makes a window from a template, so a template
// may name any of them; code that creates such a control by itself calls it first.
void RegisterCommonControls();

// One exchange between a dialog's fields and its controls (UpdateData).
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saving) noexcept : dialog_(dialog), saving_(saving) {}
    // True when the controls are read into the fields, false when the fields are written to the controls.
    bool Saving() const noexcept { return saving_; }
    // The text of control `id` and a string field.
    void Text(int id, std::wstring& value) const;
    // Binds a control object to the template's control `id` (subclasses it once).
    void Control(int id, CWindowImpl& control) const;

private:
    CDialog& dialog_;
    bool saving_;
};

class CDialog : public CWindowImpl {
public:
    explicit CDialog(UINT templateId, HWND parent = nullptr) noexcept : templateId_(templateId), parent_(parent) {}
    // A modeless window still open is destroyed.
    ~CDialog() override;

    // Runs the dialog modally on the calling thread; `owner` defaults to the parent given at construction.
    INT_PTR DoModal(HWND owner = nullptr);
    // Creates the dialog modeless (tests, tools); the caller pumps the thread's messages.
    bool Create(HWND owner = nullptr);
    // Ends a modal dialog with `result`; a modeless one is destroyed and keeps `result`.
    void EndDialog(INT_PTR result);
    // Asks the dialog's thread to end it with `result`; callable from any thread.
    bool PostEndDialog(INT_PTR result) const noexcept;

    bool UpdateData(bool saveAndValidate = true);

    UINT TemplateId() const noexcept { return templateId_; }
    bool IsModal() const noexcept { return modal_; }
    INT_PTR Result() const noexcept { return result_; }

protected:
    // WM_INITDIALOG: the base writes the fields to the controls; TRUE lets the system set the focus.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange&) {}
    // IDOK: read the controls and end with IDOK. IDCANCEL: end with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    BEGIN_MSG_MAP(CDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, HandleInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOK)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        QUENX_MSG_ENTRY(m.id == EndDialogMessage(), (EndDialog(static_cast<INT_PTR>(m.wParam)), m.result = 0))
    END_MSG_MAP()

private:
    friend class DialogCreationHook;
    static UINT EndDialogMessage() noexcept;
    LRESULT HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

    UINT templateId_;
    HWND parent_;
    bool modal_ = false;
    INT_PTR result_ = 0;
};

} // namespace quenx
