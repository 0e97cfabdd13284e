/*
 * Turns a standard button into an owner-drawn one and paints it itself. PreSubclassWindow records
 * the button type and switches the style to BS_OWNERDRAW, and DrawItem then paints the background,
 * icon, caption and border on each reflected draw request. Hover state comes from mouse moves and
 * a leave request, and is cleared on focus loss, cancel mode and disabling; each change
 * invalidates the button so DrawItem repaints it. In parent-background mode, a copy of the
 * parent's erase is cached until UseParentBackground or a system colour change drops it.
 */
#include "controls/ButtonST.h"

#include "controls/Dpi.h"
#include "framework/WinApp.h"

namespace quenx {

// Every colour pair starts as the system button face and text, so an unconfigured button looks
// plain in any state.
CButtonST::CButtonST()
    : overBackground(::GetSysColor(COLOR_BTNFACE)),
      overText(::GetSysColor(COLOR_BTNTEXT)),
      normalBackground(::GetSysColor(COLOR_BTNFACE)),
      normalText(::GetSysColor(COLOR_BTNTEXT)),
      focusBackground(::GetSysColor(COLOR_BTNFACE)),
      focusText(::GetSysColor(COLOR_BTNTEXT))
{
}

CButtonST::~CButtonST()
{
    ReleaseBackgroundCopy();
}

void CButtonST::PreSubclassWindow()
{
    const DWORD style = Style();
    styleType = style & BS_TYPEMASK;
    // The test is for the BS_CHECKBOX bit, so BS_AUTOCHECKBOX, whose value contains that bit, also
    // counts as a check box.
    if (style & BS_CHECKBOX) isCheckBox = 1;
    // A default push button is stored as a plain push button with isDefault set, so its default
    // status survives the switch to owner-draw and OnGetDlgCode can report it.
    if (styleType == BS_DEFPUSHBUTTON) {
        isDefault = 1;
        styleType = BS_PUSHBUTTON;
    }
    // Replacing the type bits with BS_OWNERDRAW is what makes the control send the draw requests
    // that DrawItem handles.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

void CButtonST::SetStateIcon(UINT iconId)
{
    // At 120 DPI (scale 1.25) the icon is loaded at 20 × 20; at 96 DPI or below, at 16 × 16.
    const int size = DpiScaleCounts() ? ScaleByDpi(16) : 16;
    iconId_ = iconId;
    icon_.Reset(static_cast<HICON>(
        ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    iconWidth_ = iconHeight_ = 0;
    ICONINFO info{};
    if (icon_ && ::GetIconInfo(icon_.Get(), &info)) {
        // The hot spot of an icon is its centre.
        iconWidth_ = static_cast<int>(info.xHotspot) * 2;
        iconHeight_ = static_cast<int>(info.yHotspot) * 2;
        // GetIconInfo hands back mask and colour bitmaps that the caller must delete; wrapping
        // them frees both at the end of this block.
        UniqueBitmap mask(info.hbmMask);
        UniqueBitmap colour(info.hbmColor);
    }
    if (hwnd_) Invalidate(true);
}

void CButtonST::UseParentBackground()
{
    parentBackground = 1;
    ReleaseBackgroundCopy();
    if (hwnd_) Invalidate(false);
}

void CButtonST::ReleaseBackgroundCopy() noexcept
{
    if (backgroundDC_) {
        // The original bitmap goes back into the context before the context is deleted, and the
        // copy's bitmap is freed only after that, so it is never deleted while selected.
        if (backgroundPrevious_) ::SelectObject(backgroundDC_, backgroundPrevious_);
        ::DeleteDC(backgroundDC_);
    }
    backgroundDC_ = nullptr;
    backgroundPrevious_ = nullptr;
    backgroundBitmap_.Reset();
}

void CButtonST::PaintParentBackground(HDC dc, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (!backgroundDC_) {
        HWND parent = GetParent();
        // Moving the window origin to the covered rectangle's corner means a button at (40, 10) in
        // its parent gets the parent's pixel (40, 10) at (0, 0) of the copy. The copy is taken
        // once, at the size of this first paint's rectangle.
        const RECT covered = RectInParent();
        backgroundDC_ = ::CreateCompatibleDC(dc);
        backgroundBitmap_.Reset(::CreateCompatibleBitmap(dc, width, height));
        if (!backgroundDC_ || !backgroundBitmap_) {
            ReleaseBackgroundCopy();
            return;
        }
        backgroundPrevious_ = ::SelectObject(backgroundDC_, backgroundBitmap_.Get());
        // The parent paints its own background into the copy, at the place the button covers.
        POINT origin{};
        ::SetWindowOrgEx(backgroundDC_, covered.left, covered.top, &origin);
        ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(backgroundDC_), 0);
        ::SetWindowOrgEx(backgroundDC_, origin.x, origin.y, nullptr);
    }
    ::BitBlt(dc, rect.left, rect.top, width, height, backgroundDC_, 0, 0, SRCCOPY);
}

void CButtonST::PaintBackground(HDC dc, const RECT& rect)
{
    COLORREF colour = normalBackground;
    if (mouseOver || pressed) {
        colour = overBackground;
    } else if (focused) {
        colour = focusBackground;
    }
    CDC(dc).FillSolidRect(rect, colour);
}

void CButtonST::DrawItem(const DRAWITEMSTRUCT& item)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // A checked check box is drawn as pressed, but only pressed non-check-box buttons have their
    // content shifted by a pixel.
    pressed = (selected || (isCheckBox && checked)) ? 1 : 0;
    focused = (item.itemState & ODS_FOCUS) ? 1 : 0;
    disabled = (item.itemState & ODS_DISABLED) ? 1 : 0;

    HDC dc = item.hDC;
    ::SetBkMode(dc, TRANSPARENT);
    if (parentBackground) {
        PaintParentBackground(dc, item.rcItem);
    } else {
        PaintBackground(dc, item.rcItem);
    }

    const std::wstring caption = GetWindowText();
    RECT captionRect = item.rcItem;
    if (icon_) DrawIconPart(dc, item.rcItem, !caption.empty(), captionRect);
    if (!caption.empty()) DrawCaption(dc, caption, captionRect);
    PaintBorder(dc, item.rcItem);
}

void CButtonST::DrawIconPart(HDC dc, const RECT& item, bool hasCaption, RECT& captionRect) const
{
    const int itemWidth = item.right - item.left;
    const int itemHeight = item.bottom - item.top;
    // Without a caption the icon is centred: a 20-pixel icon in an 80-pixel button starts 30
    // pixels in. With a caption it sits 3 pixels in, and the caption starts 3 pixels after it.
    int left = item.left + (itemWidth - iconWidth_) / 2;
    if (hasCaption) {
        left = item.left + 3;
        captionRect.left += iconWidth_ + 3;
    }
    int top = item.top + (itemHeight - iconHeight_) / 2;
    if (pressed && !isCheckBox) {
        ++left;
        ++top;
    }
    ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon_.Get()), 0, left, top, iconWidth_, iconHeight_,
                 DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CButtonST::DrawCaption(HDC dc, const std::wstring& caption, RECT captionRect) const
{
    if (pressed && !isCheckBox) ::OffsetRect(&captionRect, 1, 1);
    RECT text = captionRect;
    ::DrawTextW(dc, caption.c_str(), -1, &text, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    // DT_CALCRECT only measures. The measured box is then moved 20 pixels right and down by half
    // the spare height, e.g. 8 pixels for 14-pixel text in a 30-pixel rectangle.
    const int textHeight = text.bottom - text.top;
    ::OffsetRect(&text, 20, ((captionRect.bottom - captionRect.top) - textHeight) / 2);
    constexpr UINT kFormat = DT_WORDBREAK | DT_CENTER;
    if (disabled) {
        // Embossed: the highlight one pixel right and down, the shadow in place.
        ::OffsetRect(&text, 1, 1);
        ::SetTextColor(dc, ::GetSysColor(COLOR_3DHILIGHT));
        ::DrawTextW(dc, caption.c_str(), -1, &text, kFormat);
        ::OffsetRect(&text, -1, -1);
        ::SetTextColor(dc, ::GetSysColor(COLOR_3DSHADOW));
        ::DrawTextW(dc, caption.c_str(), -1, &text, kFormat);
        return;
    }
    const bool highlighted = mouseOver || pressed;
    ::SetTextColor(dc, highlighted ? overText : normalText);
    ::SetBkColor(dc, highlighted ? overBackground : normalBackground);
    ::DrawTextW(dc, caption.c_str(), -1, &text, kFormat);
}

HBRUSH CButtonST::OnReflectedCtlColor(HDC, UINT)
{
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CButtonST::OnClicked()
{
    ::SetFocus(hwnd_);
    if (isCheckBox) {
        checked = checked ? 0 : 1;
        Invalidate(true);
    }
    // Marking the message unhandled lets default processing of the reflected click go on after the
    // toggle.
    SetMsgHandled(false);
}

void CButtonST::OnMouseMove(UINT keys, POINT)
{
    Default();
    if (!flat) return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    HWND under = ::WindowFromPoint(cursor);
    // Dragging in with the left button held does not start a hover, but a hover already on is kept
    // while the button is held.
    if ((keys & MK_LBUTTON) && !mouseOver) return;
    const bool tracking = alwaysTrack || ::GetActiveWindow() != nullptr;
    if (under == hwnd_ && tracking) {
        if (!mouseOver) {
            mouseOver = 1;
            Invalidate(true);
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
            ::TrackMouseEvent(&track);
        }
    } else {
        CancelHover();
    }
}

void CButtonST::CancelHover()
{
    if (!mouseOver) return;
    mouseOver = 0;
    Invalidate(true);
}

void CButtonST::OnKillFocus(HWND)
{
    Default();
    CancelHover();
}

void CButtonST::OnCancelMode()
{
    Default();
    CancelHover();
}

void CButtonST::OnEnable(BOOL enabled)
{
    Default();
    if (enabled) return;
    // The focus leaves a button that is disabled while it has it.
    if (::GetFocus() == hwnd_) {
        HWND parent = GetParent();
        // When there is no next tab item, or the only one is this button, the focus goes to the
        // parent instead.
        HWND next = ::GetNextDlgTabItem(parent, hwnd_, FALSE);
        ::SetFocus(next && next != hwnd_ ? next : parent);
    }
    CancelHover();
}

void CButtonST::OnSysColorChange()
{
    Default();
    ReleaseBackgroundCopy();
}

UINT CButtonST::OnGetDlgCode(MSG*)
{
    const auto code = static_cast<UINT>(Default());
    // Adding the push-button code lets the dialog manager treat the owner-drawn button as default
    // or not, as recorded in isDefault.
    return code | (isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT CButtonST::OnDoubleClick(WPARAM wParam, LPARAM lParam)
{
    return SendMessage(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CButtonST::OnSetCheck(WPARAM wParam, LPARAM)
{
    if (!isCheckBox) {
        SetMsgHandled(false);
        return 0;
    }
    checked = (wParam == BST_CHECKED || wParam == BST_INDETERMINATE) ? 1 : 0;
    Invalidate(true);
    return 0;
}

LRESULT CButtonST::OnGetCheck(WPARAM, LPARAM)
{
    if (!isCheckBox) {
        SetMsgHandled(false);
        return 0;
    }
    return checked;
}

LRESULT CButtonST::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    const UINT type = static_cast<UINT>(wParam) & BS_TYPEMASK;
    if (type == BS_DEFPUSHBUTTON) {
        isDefault = 1;
    } else if (type == BS_PUSHBUTTON) {
        isDefault = 0;
    }
    // BS_OWNERDRAW is always forwarded in place of the requested type, so a dialog moving the
    // default button never hands drawing back to the system. For example, BS_DEFPUSHBUTTON sets
    // isDefault and is forwarded as BS_OWNERDRAW.
    return DefaultWith((wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lParam);
}

} // namespace quenx
