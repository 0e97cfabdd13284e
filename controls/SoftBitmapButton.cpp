/*
 * Owner-draws a button from up to four bitmaps scaled to the screen's DPI. LoadBitmaps fills the
 * owned pictures. PreSubclassWindow switches the button to BS_OWNERDRAW so that the reflected
 * DrawItem paints it. PictureFor tries pressed, then disabled, then hover, then normal, and uses
 * each one only when it is loaded. OnMouseMove and OnMouseLeave keep mouseOver in step with the
 * pointer and repaint.
 */
#include "controls/SoftBitmapButton.h"

#include "controls/Dpi.h"
#include "framework/WinApp.h"

namespace quenx {
namespace {

UniqueBitmap LoadScaledPicture(UINT id)
{
    // Id 0 leaves that picture empty, and PictureFor then skips it.
    if (id == 0) return {};
    UniqueBitmap picture(static_cast<HBITMAP>(
        ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    ScaleBitmapToDpi(picture);
    return picture;
}

SIZE BitmapSize(HBITMAP bitmap) noexcept
{
    BITMAP info{};
    if (!bitmap || ::GetObjectW(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

} // namespace

bool CSoftBitmapButton::LoadBitmaps(UINT normal, UINT pressed, UINT focus, UINT disabled)
{
    normal_ = LoadScaledPicture(normal);
    pressed_ = LoadScaledPicture(pressed);
    focus_ = LoadScaledPicture(focus);
    disabled_ = LoadScaledPicture(disabled);
    // Before the window exists there is nothing to repaint.
    if (hwnd_) Invalidate(false);
    return static_cast<bool>(normal_);
}

void CSoftBitmapButton::SizeToContent() const
{
    const SIZE size = BitmapSize(normal_.Get());
    if (size.cx <= 0 || !hwnd_) return;
    ::SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSoftBitmapButton::PreSubclassWindow()
{
    ModifyStyle(0, BS_OWNERDRAW);
}

HBITMAP CSoftBitmapButton::PictureFor(UINT itemState) const noexcept
{
    if ((itemState & ODS_SELECTED) && pressed_) return pressed_.Get();
    if ((itemState & ODS_DISABLED) && disabled_) return disabled_.Get();
    if (mouseOver && focus_) return focus_.Get();
    return normal_.Get();
}

void CSoftBitmapButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    HBITMAP picture = PictureFor(item.itemState);
    if (!picture) return;
    // The picture is copied at its own size from the item's top-left corner, not stretched to fit
    // the item.
    const SIZE size = BitmapSize(picture);
    CCompatibleDC memory(item.hDC);
    ScopedSelect select(memory, picture);
    ::BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, size.cx, size.cy, memory, 0, 0, SRCCOPY);
}

void CSoftBitmapButton::OnMouseMove(UINT, POINT)
{
    // Leave tracking is requested once for each entry; mouseOver stops repeated requests until
    // WM_MOUSELEAVE ends the tracking.
    if (!mouseOver) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        ::TrackMouseEvent(&track);
        mouseOver = 1;
        Invalidate(false);
    }
    // The button's own handling still runs for every move.
    Default();
}

void CSoftBitmapButton::OnMouseLeave()
{
    mouseOver = 0;
    Invalidate(false);
}

} // namespace quenx
