// The UI driver's test program: a welcome page and a licence page that hold the setup pages' control
// ids, shown one after the other like the wizard does. Install asks a Yes/No question first.
//
//   quenx_driver_testpage.exe     exit code: 18 installed, 1 Next on the licence page, 2 cancelled
#include "tests/driver/TestPage.h"

#include <windows.h>
#include <commctrl.h>

namespace {

INT_PTR CALLBACK WelcomeProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        ::SendDlgItemMessageW(page, IDC_TP_PROGRESS, PBM_SETRANGE32, 0, 40);
        ::SendDlgItemMessageW(page, IDC_TP_PROGRESS, PBM_SETPOS, 17, 0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_TP_INSTALL:
            if (::MessageBoxW(page, L"Install now?", L"Driver test", MB_YESNO | MB_ICONQUESTION) == IDYES)
                ::EndDialog(page, IDC_TP_INSTALL);
            return TRUE;
        case IDC_TP_LICENCE_LINK:
            if (HIWORD(wParam) == STN_CLICKED) ::EndDialog(page, IDC_TP_LICENCE_LINK);
            return TRUE;
        case IDCANCEL:
            ::EndDialog(page, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK LicenceProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDC_TP_BACK || LOWORD(wParam) == IDC_TP_NEXT ||
                                  LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(page, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    for (;;) {
        const INT_PTR welcome = ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_TP_WELCOME), nullptr, WelcomeProc, 0);
        if (welcome == IDC_TP_INSTALL) return TP_EXIT_INSTALLED;
        if (welcome != IDC_TP_LICENCE_LINK) return TP_EXIT_CANCELLED;
        const INT_PTR licence = ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_TP_LICENCE), nullptr, LicenceProc, 0);
        if (licence == IDC_TP_NEXT) return TP_EXIT_NEXT;
        if (licence != IDC_TP_BACK) return TP_EXIT_CANCELLED;
    }
}
