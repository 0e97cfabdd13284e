/*
 * Exercises the dialog layer through a scripted test dialog. CScriptDlg posts itself kRunScript
 * from OnInitDialog, and each test's script lambda runs when that message is handled: it can end
 * the dialog, type into a control or record state. The dialog's message map handles WM_CREATE, two
 * entries for one probe message, WM_GETTEXTLENGTH and a command from the owner-draw control before
 * chaining to CDialog, so tests can check fall-through, Default() and the order of reflected
 * notifications. The tests cover modal results, disabling the owner, data exchange on OK versus
 * Cancel, ending a dialog from another thread, drawing and colour reflected to a subclassed
 * button, and undoing subclassing.
 */
#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ControlsTestRes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace quenx {
namespace {

using test::PumpUntil;

// Private messages in the WM_APP range, so they cannot clash with system messages the dialog also
// receives.
constexpr UINT kRunScript = WM_APP + 1;
constexpr UINT kProbe = WM_APP + 2;

// A test dialog: runs `script` once it is initialised (posted, so the modal loop is running).
class CScriptDlg : public CDialog {
public:
    explicit CScriptDlg(UINT templateId = IDD_TEST_DIALOG) : CDialog(templateId) {}

    // Called on the dialog's own thread when kRunScript is handled; when empty, the dialog just
    // stays open.
    std::function<void(CScriptDlg&)> script;
    // Exchanged with IDC_D_EDIT through DoDataExchange: the tests expect it to be written to the
    // control at initialisation and read back only when the dialog ends with OK.
    std::wstring editText = L"initial";
    // The edit control's text right after the base initialisation, which shows what the data
    // exchange wrote into it.
    std::wstring editAtInit;
    int createCount = 0;
    // Width and height taken from the CREATESTRUCTW of WM_CREATE, compared later with the real
    // window size.
    SIZE createSize{};
    // Shared with CReflectingButton through a pointer, so both objects append to one list and the
    // order of handling can be checked.
    std::vector<std::string> events;

protected:
    BOOL OnInitDialog() override
    {
        // The base runs first so the controls already hold the field values before the edit text
        // is read back.
        const BOOL result = CDialog::OnInitDialog();
        editAtInit = CWindow(GetDlgItem(IDC_D_EDIT)).GetWindowText();
        PostMessage(kRunScript);
        return result;
    }
    void DoDataExchange(CDataExchange& dx) override { dx.Text(IDC_D_EDIT, editText); }

    BEGIN_MSG_MAP(CScriptDlg)
        MSG_WM_CREATE(OnCreate)
        MESSAGE_HANDLER(kRunScript, OnRunScript)
        MESSAGE_HANDLER(kProbe, OnProbeFirst)
        MESSAGE_HANDLER(kProbe, OnProbeSecond)
        MESSAGE_HANDLER(WM_GETTEXTLENGTH, OnGetTextLength)
        COMMAND_ID_HANDLER(IDC_D_OWNERDRAW, OnOwnerDrawClicked)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

private:
    int OnCreate(CREATESTRUCTW* creation)
    {
        ++createCount;
        createSize = SIZE{creation->cx, creation->cy};
        // Unhandled, so WM_CREATE continues to the later and chained CDialog entries; counting
        // does not hide the message from the framework.
        SetMsgHandled(false);
        return 0;
    }
    LRESULT OnRunScript(WPARAM, LPARAM)
    {
        if (script) script(*this);
        return 0;
    }
    // wParam 0: falls through to the second entry; 1: answers 5.
    LRESULT OnProbeFirst(WPARAM wParam, LPARAM)
    {
        if (wParam == 0) SetMsgHandled(false);
        return 5;
    }
    LRESULT OnProbeSecond(WPARAM, LPARAM) { return 99; }
    // Default() gives the result the message would get without this map; the caption "Dialog
    // layer" has 12 characters, so the test expects 112.
    LRESULT OnGetTextLength(WPARAM, LPARAM) { return Default() + 100; }
    // Records only; with a reflecting button attached, this runs after the button's own handler,
    // which passes the click on.
    void OnOwnerDrawClicked() { events.push_back("parent"); }
};

// The value given to EndDialog becomes DoModal's return, and the object's handle is cleared once
// the modal loop ends.
TEST(DialogLayer, ModalDialogEndsWithTheEndDialogResult)
{
    CScriptDlg dialog;
    dialog.script = [](CScriptDlg& d) { d.EndDialog(42); };
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.Hwnd(), nullptr);
    EXPECT_EQ(dialog.createCount, 1) << "WM_CREATE reaches the message map";
}

// A template that cannot be loaded makes DoModal return -1, and no WM_CREATE is ever seen.
TEST(DialogLayer, MissingTemplateEndsWithTheFailureResult)
{
    CScriptDlg dialog(IDD_TEST_MISSING);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.createCount, 0);
}

TEST(DialogLayer, OwnerIsDisabledWhileModalAndEnabledAfter)
{
    // A modeless dialog with an empty template serves as the owner window.
    CScriptDlg owner(IDD_TEST_EMPTY);
    ASSERT_TRUE(owner.Create());
    bool ownerEnabledDuring = true;
    HWND ownerSeen = nullptr;
    CScriptDlg dialog;
    dialog.script = [&](CScriptDlg& d) {
        // Read inside the script, so while the modal loop is running, when the owner is expected
        // to be disabled.
        ownerEnabledDuring = owner.IsWindowEnabled();
        ownerSeen = ::GetWindow(d.Hwnd(), GW_OWNER);
        d.EndDialog(3);
    };
    EXPECT_EQ(dialog.DoModal(owner.Hwnd()), 3);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_EQ(ownerSeen, owner.Hwnd());
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(DialogLayer, OkReadsTheControlsBackAndCancelDoesNot)
{
    struct Case {
        int command;
        INT_PTR result;
        std::wstring field;
    } cases[] = {{IDOK, IDOK, L"typed"}, {IDCANCEL, IDCANCEL, L"initial"}};
    for (const Case& c : cases) {
        CScriptDlg dialog;
        dialog.script = [&](CScriptDlg& d) {
            ::SetWindowTextW(d.GetDlgItem(IDC_D_EDIT), L"typed");
            // Posted after SetWindowTextW, so the button click arrives once the edit already holds
            // "typed".
            d.PostMessage(WM_COMMAND, MAKEWPARAM(c.command, BN_CLICKED), 0);
        };
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.editAtInit, L"initial") << "fields are written to the controls at initialisation";
        EXPECT_EQ(dialog.editText, c.field) << c.command;
    }
}

// DoModal runs on a worker thread; the test thread waits until the dialog exists, then ends it
// with PostEndDialog from outside that dialog's thread.
TEST(DialogLayer, RunsOnAnyThreadAndIsEndedFromAnother)
{
    CScriptDlg dialog;
    // Atomic because the worker thread writes it and the test thread polls it.
    std::atomic<HWND> shown{nullptr};
    dialog.script = [&](CScriptDlg& d) { shown = d.Hwnd(); };
    std::atomic<INT_PTR> result{0};
    std::thread thread([&] { result = dialog.DoModal(); });
    // PumpUntil keeps the test thread's messages flowing while it waits for the worker's dialog to
    // appear.
    ASSERT_TRUE(PumpUntil([&] { return shown.load() != nullptr; }));
    EXPECT_NE(::GetWindowThreadProcessId(shown.load(), nullptr), ::GetCurrentThreadId());
    EXPECT_TRUE(dialog.PostEndDialog(17));
    thread.join();
    EXPECT_EQ(result.load(), 17);
}

TEST(DialogLayer, TypedHandlersFallThroughAndReachTheDefault)
{
    CScriptDlg dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.SendMessage(kProbe, 1), 5) << "handled by the first entry";
    EXPECT_EQ(dialog.SendMessage(kProbe, 0), 99) << "falls through to the next entry";
    const auto captionLength = static_cast<LRESULT>(std::wstring(L"Dialog layer").size());
    EXPECT_EQ(dialog.SendMessage(WM_GETTEXTLENGTH), captionLength + 100) << "Default() runs the original handling";
    // Unhandled messages reach the window's own procedure.
    EXPECT_EQ(dialog.SendMessage(DM_GETDEFID), MAKELRESULT(IDOK, DC_HASDEFID));
    // The width recorded in WM_CREATE must equal the created window's width.
    EXPECT_EQ(dialog.createSize.cx, dialog.WindowRect().right - dialog.WindowRect().left);
}

// A control object that paints itself on the reflected draw request and answers the colour query.
class CReflectingButton : public CButton {
public:
    std::vector<std::string>* events = nullptr;
    int drawCount = 0;
    // The stock black brush by default; the test compares the parent's colour answer against this
    // handle.
    HBRUSH brush = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));

    // The OCM_ entries handle the reflected forms of the messages that the parent sends back to
    // the control.
    BEGIN_MSG_MAP(CReflectingButton)
        MSG_OCM_DRAWITEM(DrawItem)
        MSG_OCM_CTLCOLOR(OnCtlColor)
        REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClicked)
    END_MSG_MAP()

private:
    void DrawItem(const DRAWITEMSTRUCT& item)
    {
        ++drawCount;
        // Fills the whole item rectangle red, so the pixel at the centre of the captured button is
        // red.
        CDC(item.hDC).FillSolidRect(item.rcItem, RGB(255, 0, 0));
    }
    HBRUSH OnCtlColor(HDC, UINT) { return brush; }
    void OnClicked()
    {
        if (events) events->push_back("control");
        // Unhandled, so the parent's command handler also runs, giving the event order "control"
        // then "parent".
        SetMsgHandled(false);
    }
};

TEST(DialogLayer, OwnerDrawColourAndNotificationsAreReflectedToTheControl)
{
    CScriptDlg dialog;
    ASSERT_TRUE(dialog.Create());
    CReflectingButton button;
    // Attaches the object to the existing control from the template; events is pointed at the
    // dialog's list afterwards.
    ASSERT_TRUE(button.SubclassDlgItem(IDC_D_OWNERDRAW, dialog.Hwnd()));
    button.events = &dialog.events;
    test::ShowTestWindow(dialog.Hwnd());

    const test::Image image = test::CaptureClient(button.Hwnd());
    EXPECT_GT(button.drawCount, 0);
    EXPECT_EQ(image.At(image.width / 2, image.height / 2), RGB(255, 0, 0));

    // The parent's default answer to a control's colour query is the control's own answer.
    HDC dc = ::GetDC(button.Hwnd());
    // The dialog map has no colour handler, so the chained default returns the brush the button's
    // OnCtlColor answers.
    EXPECT_EQ(dialog.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button.Hwnd())),
              reinterpret_cast<LRESULT>(button.brush));
    ::ReleaseDC(button.Hwnd(), dc);

    // A click notification is shown to the control first, then the parent handles it.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_D_OWNERDRAW, BN_CLICKED), reinterpret_cast<LPARAM>(button.Hwnd()));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"control", "parent"}));
}

// The first half checks that the object leaving its scope restores the original window procedure
// and clears the handle-to-object mapping; the second checks that destroying the window clears the
// handles of both objects.
TEST(DialogLayer, SubclassingIsUndoneByDestructionOfWindowOrObject)
{
    CScriptDlg dialog;
    ASSERT_TRUE(dialog.Create());
    HWND control = dialog.GetDlgItem(IDC_D_STATIC);
    const LONG_PTR original = ::GetWindowLongPtrW(control, GWLP_WNDPROC);
    {
        CStatic label;
        ASSERT_TRUE(label.SubclassWindow(control));
        EXPECT_EQ(CWindowImpl::FromHandle(control), &label);
        EXPECT_NE(::GetWindowLongPtrW(control, GWLP_WNDPROC), original);
        // A second object cannot subclass a window that already has one attached.
        EXPECT_FALSE(CStatic().SubclassWindow(control)) << "one object per window";
    }
    EXPECT_EQ(::GetWindowLongPtrW(control, GWLP_WNDPROC), original);
    EXPECT_EQ(CWindowImpl::FromHandle(control), nullptr);

    CStatic label;
    ASSERT_TRUE(label.SubclassWindow(control));
    ::DestroyWindow(dialog.Hwnd());
    EXPECT_EQ(label.Hwnd(), nullptr);
    EXPECT_EQ(dialog.Hwnd(), nullptr);
}

} // namespace
} // namespace quenx
