/*
 * Gives a dialog a stretched bitmap background taken from the resource module. The background is
 * painted on erase, and a hollow brush with transparent text mode is handed to statics and buttons
 * so they draw over the picture. The dialog also realises the picture's palette when the palette
 * messages arrive. LoadBackground fills the CDIBitmap, and every handler falls back to Default()
 * while that bitmap has no pixels.
 */
#include "controls/BitmapDialog.h"

#include "framework/WinApp.h"

#include <commctrl.h>

namespace quenx {

bool CBitmapDialog::LoadBackground(UINT resourceId)
{
    // Set even when the load below fails.
    backgroundMode = 1;
    UniqueBitmap picture(static_cast<HBITMAP>(
        ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!picture) return false;
    CClientDC desktop(::GetDesktopWindow());
    return background.CopyFromBitmap(desktop, picture.Get());
}

BOOL CBitmapDialog::OnEraseBkgnd(HDC dc)
{
    if (!background.HasPixels()) return static_cast<BOOL>(Default());
    const SIZE client = ClientSize();
    background.StretchTo(dc, 0, 0, client.cx, client.cy);
    // Returning TRUE reports the background as erased, so the default erasing does not paint over
    // the picture.
    return TRUE;
}

HBRUSH CBitmapDialog::OnCtlColor(HDC dc, HWND control, UINT kind)
{
    const auto byDefault = [this] { return reinterpret_cast<HBRUSH>(Default()); };
    if (!background.HasPixels()) return byDefault();
    switch (kind) {
    case CTLCOLOR_STATIC: {
        wchar_t className[32] = {};
        ::GetClassNameW(control, className, 32);
        if (lstrcmpiW(className, TRACKBAR_CLASSW) == 0) return byDefault();
        ::SetBkMode(dc, TRANSPARENT);
        return hollowBrush;
    }
    case CTLCOLOR_BTN:
        ::SetBkMode(dc, TRANSPARENT);
        return hollowBrush;
    default:
        return byDefault();
    }
}

HPALETTE CBitmapDialog::BackgroundPalette() const noexcept
{
    return background.Palette() ? background.Palette()->Get() : nullptr;
}

BOOL CBitmapDialog::OnQueryNewPalette()
{
    HPALETTE palette = BackgroundPalette();
    if (!palette || !hwnd_) return static_cast<BOOL>(Default());
    CClientDC dc(hwnd_);
    ScopedPalette selection(dc, palette, false);
    // Foreground realisation. When no colours changed the result is FALSE and nothing is
    // repainted.
    if (selection.Realize() == 0) return FALSE;
    Invalidate(true);
    return TRUE;
}

void CBitmapDialog::OnPaletteChanged(HWND changer)
{
    HPALETTE palette = BackgroundPalette();
    // A change caused by this dialog or one of its children is left to the default handling, which
    // stops the dialog from reacting to its own realisation.
    if (!palette || changer == hwnd_ || ::IsChild(hwnd_, changer)) {
        Default();
        return;
    }
    CClientDC dc(hwnd_);
    // Background realisation. The dialog repaints only when the mapping of its colours changed.
    ScopedPalette selection(dc, palette, true);
    if (selection.Realize() != 0) Invalidate(true);
}

} // namespace quenx
