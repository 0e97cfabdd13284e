/*
 * Adds a resize grip and a minimum size to a bitmap dialog. OnCreate records the creation size as
 * the minimum, and OnGetMinMaxInfo enforces it once it is set. OnPaint draws the grip over the
 * default painting and remembers its rectangle, and OnNcHitTest turns hits in that corner into
 * bottom-right sizing. OnDestroy clears the sizes, so the default handling applies again until the
 * next creation.
 */
#include "controls/XResizingDialog.h"

#include <cwchar>

namespace quenx {

std::wstring CXResizingDialog::TemplateIdText() const
{
    wchar_t text[16] = {};
    // Example: template 112 gives 70; 16 characters hold any 32-bit value in hex.
    std::swprintf(text, 16, L"%x", TemplateId());
    return text;
}

SIZE CXResizingDialog::GripSize() noexcept
{
    return SIZE{::GetSystemMetrics(SM_CXHSCROLL), ::GetSystemMetrics(SM_CYVSCROLL)};
}

BOOL CXResizingDialog::OnInitDialog()
{
    CBitmapDialog::OnInitDialog();
    return FALSE;
}

int CXResizingDialog::OnCreate(CREATESTRUCTW* creation)
{
    const auto result = static_cast<int>(Default());
    if (result == -1) return -1;
    minWidth = creation->cx;
    minHeight = creation->cy;
    return result;
}

void CXResizingDialog::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // Zero means no WM_CREATE has been seen since creation or destruction, so the default handling
    // runs.
    if (minWidth == 0) {
        SetMsgHandled(false);
        return;
    }
    info->ptMinTrackSize = POINT{minWidth, minHeight};
    info->ptMaxTrackSize.y -= 35;
}

void CXResizingDialog::OnSize(UINT type, SIZE client)
{
    Default();
    if (type == SIZE_MINIMIZED) return;
    lastWidth = client.cx;
    lastHeight = client.cy;
    // The old grip rectangle is invalidated so that the grip drawn at the previous corner is
    // erased.
    if (showGrip) InvalidateRect(gripRect, true);
    // The stretched picture is drawn again at the new size.
    Invalidate(true);
}

void CXResizingDialog::OnPaint()
{
    Default();
    if (!showGrip) return;
    const RECT client = ClientRect();
    const SIZE grip = GripSize();
    gripRect = RECT{client.right - grip.cx, client.bottom - grip.cy, client.right, client.bottom};
    CClientDC dc(hwnd_);
    ::DrawFrameControl(dc, &gripRect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

UINT CXResizingDialog::OnNcHitTest(POINT screenPoint)
{
    const auto hit = static_cast<UINT>(Default());
    if (hit != HTCLIENT || !showGrip) return hit;
    const RECT window = WindowRect();
    const SIZE grip = GripSize();
    const RECT corner{window.right - grip.cx, window.bottom - grip.cy, window.right, window.bottom};
    return ::PtInRect(&corner, screenPoint) ? HTBOTTOMRIGHT : hit;
}

void CXResizingDialog::OnDestroy()
{
    minWidth = minHeight = 0;
    lastWidth = lastHeight = 0;
    SetMsgHandled(false);
}

} // namespace quenx
