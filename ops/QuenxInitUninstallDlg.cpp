/*
 * Implements the removal progress dialog. Initialisation starts a marquee progress bar and then
 * calls the callback that reports the window to its owner. While minimised, the dialog paints its
 * icon itself.
 */
#include "ops/QuenxInitUninstallDlg.h"

#include "framework/WinApp.h"
#include "res/resource.h"

#include <commctrl.h>

namespace quenx {

CQuenxInitUninstallDlg::CQuenxInitUninstallDlg(std::function<void(HWND)> shown)
    : CDialog(IDD_UNINSTALL_PROGRESS), icon(::LoadIconW(GetResourceHandle(), MAKEINTRESOURCEW(IDI_SETUP))),
      shown_(std::move(shown))
{
}

BOOL CQuenxInitUninstallDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(icon, true);
    SetIcon(icon, false);
    ::SendDlgItemMessageW(hwnd_, IDC_UNINSTALL_PROGRESS, PBM_SETMARQUEE, TRUE, 30);
    // Called last, after the icon and marquee are set, so the reported window is fully set up.
    if (shown_) shown_(hwnd_);
    return TRUE;
}

void CQuenxInitUninstallDlg::OnPaint()
{
    if (!::IsIconic(hwnd_)) {
        // When not minimised, the message goes on to the default handling.
        SetMsgHandled(false);
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(hwnd_, &paint);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const RECT client = ClientRect();
    // Adding 1 before halving rounds up, centring the icon in the client area.
    const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc, x, y, icon);
    ::EndPaint(hwnd_, &paint);
}

} // namespace quenx
