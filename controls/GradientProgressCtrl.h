#pragma once
// The progress page's bar: the filled part a horizontal colour gradient, the empty part a tiled
// picture (bitmap 186), and over both a caption naming the installation's stage. It is drawn
// off-screen and copied in one step, and never erases, so it does not flicker when stepped.
#include "framework/Controls.h"
#include "framework/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quenx {

// An off-screen context for one paint: covers the target's clip box in the target's own coordinates
// and copies itself onto the target when it ends. Draws straight into a printing context.
class CMemDC3 : public CDC {
public:
    explicit CMemDC3(HDC target);
    ~CMemDC3() override;
    bool OffScreen() const noexcept { return offScreen_; }
    const RECT& Area() const noexcept { return rect_; }

private:
    HDC target_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    RECT rect_{};
    bool offScreen_ = false;
};

// One strip of the gradient: x from `left` to `right` (exclusive).
struct GradientStrip {
    int left = 0;
    int right = 0;
    COLORREF colour = 0;
};

// The strips of a gradient from `start` to `end` over `filledWidth` pixels: as many as the largest
// channel difference, each a channel step further. Equal colours give one strip of the start colour.
std::vector<GradientStrip> ComputeGradientStrips(COLORREF start, COLORREF end, int filledWidth);
// Filled width of a bar: (position / upper) × width in single precision, truncated.
int FilledWidth(int position, int upper, int width) noexcept;
// The caption for an installation stage (message table texts).
std::wstring StageCaption(std::int32_t stage);
// The caption font made from the paint context's font: normal weight, the stage font's face,
// the height's magnitude scaled to the DPI (kept negative), the width × 1.3.
LOGFONTW CaptionFont(LOGFONTW base);

class CGradientProgressCtrl : public CProgressCtrl {
public:
    int lower = 0;
    int upper = 100;
    int position = 0;
    COLORREF startColor = RGB(47, 109, 185);
    COLORREF endColor = RGB(61, 146, 230);
    COLORREF captionColor = RGB(255, 255, 255);
    int showCaption = 1;

protected:
    BEGIN_MSG_MAP(CGradientProgressCtrl)
        MSG_WM_PAINT(OnPaint)
        MSG_WM_ERASEBKGND(OnEraseBkgnd)
        MESSAGE_HANDLER(PBM_SETRANGE, OnSetRange)
        MESSAGE_HANDLER(PBM_SETRANGE32, OnSetRange)
        MESSAGE_HANDLER(PBM_SETPOS, OnPositionChange)
        MESSAGE_HANDLER(PBM_DELTAPOS, OnPositionChange)
        MESSAGE_HANDLER(PBM_STEPIT, OnPositionChange)
    END_MSG_MAP()

private:
    void OnPaint();
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnPositionChange(WPARAM wParam, LPARAM lParam);

    void DrawBar(HDC dc, const RECT& client) const;
    void DrawCaption(HDC dc, HDC paintContext, const RECT& client) const;
};

} // namespace quenx
