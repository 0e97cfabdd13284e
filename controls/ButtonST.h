#pragma once
// Flat owner-drawn buttons of the pages: an icon and the caption over a colour fill or over a copy of
// the page's picture. Check boxes keep their own `checked` state; radio and option buttons are plain
// buttons whose look follows the icon the page sets.
#include "framework/Controls.h"
#include "framework/Gdi.h"

namespace quenx {

class CButtonST : public CButton {
public:
    CButtonST();
    ~CButtonST() override;

    // Icon `iconId` of the resource module at 16 × 16, or ScaleByDpi(16) square when the scale counts.
    void SetStateIcon(UINT iconId);
    // Draw a copy of the parent's background under the button, taken anew on the next paint.
    void UseParentBackground();

    int flat = 1;
    int mouseOver = 0;
    int parentBackground = 0;
    int pressed = 0;
    int focused = 0;
    int disabled = 0;
    int isDefault = 0;
    int isCheckBox = 0;
    int imageAlign = 0;  // icon left of the caption
    int drawBorder = 1;
    COLORREF overBackground;
    COLORREF overText;
    COLORREF normalBackground;
    COLORREF normalText;
    COLORREF focusBackground;
    COLORREF focusText;
    int alwaysTrack = 1;
    int checked = 0;
    UINT styleType = 0;

    HICON Icon() const noexcept { return icon_.Get(); }
    // The resource id of the icon set last (0: none).
    UINT IconId() const noexcept { return iconId_; }
    int IconWidth() const noexcept { return iconWidth_; }
    int IconHeight() const noexcept { return iconHeight_; }

protected:
    void PreSubclassWindow() override;
    virtual void DrawItem(const DRAWITEMSTRUCT& item);
    // The background under icon and caption when the button is not transparent.
    virtual void PaintBackground(HDC dc, const RECT& rect);
    virtual void PaintBorder(HDC, const RECT&) {}

    BEGIN_MSG_MAP(CButtonST)
        MSG_OCM_DRAWITEM(DrawItem)
        MSG_OCM_CTLCOLOR(OnReflectedCtlColor)
        REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClicked)
        MSG_WM_MOUSEMOVE(OnMouseMove)
        MSG_WM_MOUSELEAVE(CancelHover)
        MSG_WM_KILLFOCUS(OnKillFocus)
        MSG_WM_CANCELMODE(OnCancelMode)
        MSG_WM_ENABLE(OnEnable)
        MSG_WM_SYSCOLORCHANGE(OnSysColorChange)
        MSG_WM_GETDLGCODE(OnGetDlgCode)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
        MESSAGE_HANDLER(BM_SETCHECK, OnSetCheck)
        MESSAGE_HANDLER(BM_GETCHECK, OnGetCheck)
        MESSAGE_HANDLER(BM_SETSTYLE, OnSetStyle)
    END_MSG_MAP()

private:
    void PaintParentBackground(HDC dc, const RECT& rect);
    void ReleaseBackgroundCopy() noexcept;
    void DrawIconPart(HDC dc, const RECT& item, bool hasCaption, RECT& captionRect) const;
    void DrawCaption(HDC dc, const std::wstring& caption, RECT captionRect) const;

    HBRUSH OnReflectedCtlColor(HDC dc, UINT kind);
    void OnClicked();
    void OnMouseMove(UINT keys, POINT point);
    void CancelHover();
    void OnKillFocus(HWND newFocus);
    void OnCancelMode();
    void OnEnable(BOOL enabled);
    void OnSysColorChange();
    UINT OnGetDlgCode(MSG* message);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);

    UniqueIcon icon_;
    UINT iconId_ = 0;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    HDC backgroundDC_ = nullptr;
    UniqueBitmap backgroundBitmap_;
    HGDIOBJ backgroundPrevious_ = nullptr;
};

// As CButtonST; its own background would come from shade images, which this setup never makes, so
// it paints none: in transparent mode it shows the page's picture, otherwise what lies beneath.
class CShadeButtonST : public CButtonST {
protected:
    void PaintBackground(HDC, const RECT&) override {}
};

} // namespace quenx
