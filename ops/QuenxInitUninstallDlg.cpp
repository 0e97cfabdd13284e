#include "ops/QuenxInitUninstallDlg.h"

#include "framework/WinApp.h"
#include "res/resource.h"

#include <commctrl.h>

namespace quenx {

INT_PTR CQuenxInitUninstallDlg::DoModal()
{
    const INT_PTR result = ::DialogBoxParamW(GetResourceHandle(), MAKEINTRESOURCEW(IDD_UNINSTALL_PROGRESS), nullptr,
                                             &DialogProc, reinterpret_cast<LPARAM>(this));
    if (shown_) shown_(nullptr);
    return result;
}

INT_PTR CALLBACK CQuenxInitUninstallDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) ::SetWindowLongPtrW(window, DWLP_USER, lParam);
    auto* self = reinterpret_cast<CQuenxInitUninstallDlg*>(::GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->OnMessage(window, message, wParam, lParam) : FALSE;
}

INT_PTR CQuenxInitUninstallDlg::OnMessage(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(window);
        return TRUE;
    case WM_CLOSE:
        ::EndDialog(window, IDCANCEL);
        return TRUE;
    case WM_PAINT:
        return OnPaintIconic(window);
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(icon);
    default:
        return FALSE;
    }
}

void CQuenxInitUninstallDlg::OnInitDialog(HWND window)
{
    icon = ::LoadIconW(GetResourceHandle(), MAKEINTRESOURCEW(IDI_SETUP));
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ::SendDlgItemMessageW(window, IDC_UNINSTALL_PROGRESS, PBM_SETMARQUEE, TRUE, 30);
    if (shown_) shown_(window);
}

bool CQuenxInitUninstallDlg::OnPaintIconic(HWND window)
{
    if (!::IsIconic(window)) return false;
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    ::SendMessageW(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    ::GetClientRect(window, &client);
    const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc, x, y, icon);
    ::EndPaint(window, &paint);
    return true;
}

} // namespace quenx
