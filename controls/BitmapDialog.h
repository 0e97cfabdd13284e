#pragma once
// The skinned page: a dialog whose client area is one picture from the resource module, stretched to
// the client size, with its static texts, check boxes and radio buttons drawn transparently on top.
#include "controls/DIBitmap.h"
#include "framework/Dialog.h"

namespace quenx {

class CBitmapDialog : public CDialog {
public:
    explicit CBitmapDialog(UINT templateId) noexcept : CDialog(templateId, nullptr) {}

    // Takes bitmap `resourceId` of the resource module as the background. When it cannot be loaded
    // the previous picture stays and the result is false. The caller repaints (with erasing).
    bool LoadBackground(UINT resourceId);

    CDIBitmap background;
    int backgroundMode = 0;  // 1: stretched (set by LoadBackground; the only mode used)
    HBRUSH hollowBrush = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));  // stock object: never deleted

protected:
    // The background stretched over the client area; without a picture the dialog's own erasing.
    BOOL OnEraseBkgnd(HDC dc);
    // Transparent statics (except trackbars), check boxes, radio buttons and group boxes over the
    // picture; every other kind, and everything while there is no picture, gets the default answer.
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(HWND changer);

    BEGIN_MSG_MAP(CBitmapDialog)
        MSG_WM_ERASEBKGND(OnEraseBkgnd)
        MSG_WM_CTLCOLOR(OnCtlColor)
        MSG_WM_QUERYNEWPALETTE(OnQueryNewPalette)
        MSG_WM_PALETTECHANGED(OnPaletteChanged)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

private:
    HPALETTE BackgroundPalette() const noexcept;
};

} // namespace quenx
