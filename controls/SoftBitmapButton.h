#pragma once
// A button drawn entirely from pictures of the resource module: normal, pressed, hover (the focus
// picture) and disabled, each scaled to the screen's DPI. A missing picture falls back to the normal one.
#include "framework/Controls.h"
#include "framework/Gdi.h"

namespace quenx {

class CSoftBitmapButton : public CButton {
public:
    // Loads the pictures (0 leaves one out); each is then scaled with ScaleBitmapToDpi. False when the
    // normal picture is missing.
    bool LoadBitmaps(UINT normal, UINT pressed = 0, UINT focus = 0, UINT disabled = 0);
    // Sizes the button to its normal picture.
    void SizeToContent() const;

    HBITMAP NormalBitmap() const noexcept { return normal_.Get(); }

    int mouseOver = 0;

protected:
    void PreSubclassWindow() override;
    virtual void DrawItem(const DRAWITEMSTRUCT& item);

    BEGIN_MSG_MAP(CSoftBitmapButton)
        MSG_OCM_DRAWITEM(DrawItem)
        MSG_WM_MOUSEMOVE(OnMouseMove)
        MSG_WM_MOUSELEAVE(OnMouseLeave)
    END_MSG_MAP()

private:
    void OnMouseMove(UINT keys, POINT point);
    void OnMouseLeave();
    HBITMAP PictureFor(UINT itemState) const noexcept;

    UniqueBitmap normal_;
    UniqueBitmap pressed_;
    UniqueBitmap focus_;
    UniqueBitmap disabled_;
};

} // namespace quenx
