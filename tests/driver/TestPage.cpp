// The UI driver's test program: a welcome page and a licence page that hold the setup pages' control
// ids, shown one after the other like the wizard does. The welcome page's agreement box (1037) and
// licence link (1038) are the setup's own skinned controls; Install asks a Yes/No question first.
//
//   quenx_driver_testpage.exe     exit code: 18 installed, 1 Next on the licence page, 2 cancelled
#include "controls/ButtonST.h"
#include "controls/Labels.h"
#include "framework/Dialog.h"
#include "framework/WinApp.h"
#include "tests/driver/TestPage.h"

#include <windows.h>
#include <commctrl.h>

namespace quenx {
namespace {

class CWelcomePage : public CDialog {
public:
    CWelcomePage() : CDialog(IDD_TP_WELCOME) {}

    BEGIN_MSG_MAP(CWelcomePage)
        COMMAND_ID_HANDLER(IDC_TP_INSTALL, OnInstall)
        COMMAND_HANDLER(IDC_TP_LICENCE_LINK, STN_CLICKED, OnLicence)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    void DoDataExchange(CDataExchange& dx) override
    {
        dx.Control(IDC_TP_AGREE, agree_);
        dx.Control(IDC_TP_LICENCE_LINK, link_);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ::SendDlgItemMessageW(Hwnd(), IDC_TP_PROGRESS, PBM_SETRANGE32, 0, 40);
        ::SendDlgItemMessageW(Hwnd(), IDC_TP_PROGRESS, PBM_SETPOS, 17, 0);
        link_.underline = 1;
        return TRUE;
    }

private:
    void OnInstall()
    {
        if (::MessageBoxW(Hwnd(), L"Install now?", L"Driver test", MB_YESNO | MB_ICONQUESTION) == IDYES)
            EndDialog(IDC_TP_INSTALL);
    }
    void OnLicence() { EndDialog(IDC_TP_LICENCE_LINK); }

    CButtonST agree_;
    CLabelEx link_;
};

class CLicencePage : public CDialog {
public:
    CLicencePage() : CDialog(IDD_TP_LICENCE) {}

    BEGIN_MSG_MAP(CLicencePage)
        COMMAND_ID_HANDLER(IDC_TP_BACK, OnBack)
        COMMAND_ID_HANDLER(IDC_TP_NEXT, OnNext)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

private:
    void OnBack() { EndDialog(IDC_TP_BACK); }
    void OnNext() { EndDialog(IDC_TP_NEXT); }
};

int Run()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    SetResourceHandle(::GetModuleHandleW(nullptr));
    for (;;) {
        const INT_PTR welcome = CWelcomePage().DoModal();
        if (welcome == IDC_TP_INSTALL) return TP_EXIT_INSTALLED;
        if (welcome != IDC_TP_LICENCE_LINK) return TP_EXIT_CANCELLED;
        const INT_PTR licence = CLicencePage().DoModal();
        if (licence == IDC_TP_NEXT) return TP_EXIT_NEXT;
        if (licence != IDC_TP_BACK) return TP_EXIT_CANCELLED;
    }
}

} // namespace
} // namespace quenx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    return quenx::Run();
}
