/*
 * Paints the progress bar without flicker. Range and position messages pass through to the
 * control, and their results are then mirrored into fields. OnPaint draws through a CMemDC3, which
 * copies itself to the screen when it goes out of scope, and DrawBar and DrawCaption fill it. The
 * free functions hold the arithmetic and the texts, so strips, filled width, caption and font can
 * be computed apart from any window.
 */
#include "controls/GradientProgressCtrl.h"

#include "app/MessageTable.h"
#include "controls/Dpi.h"
#include "framework/WinApp.h"
#include "job/InstallStage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quenx {
namespace {

// Resource id of the tile bitmap for the unfilled part of the bar.
constexpr UINT kTrackBitmap = 186;

int Channel(COLORREF colour, int index) noexcept
{
    switch (index) {
    case 0: return GetRValue(colour);
    case 1: return GetGValue(colour);
    default: return GetBValue(colour);
    }
}

} // namespace

CMemDC3::CMemDC3(HDC target) : CDC(target), target_(target)
{
    ::GetClipBox(target, &rect_);
    // Printers and empty clip boxes leave the base context on the target, so drawing goes straight
    // there and the destructor copies nothing.
    if (::GetDeviceCaps(target, TECHNOLOGY) == DT_RASPRINTER) return;
    const int width = rect_.right - rect_.left;
    const int height = rect_.bottom - rect_.top;
    if (width <= 0 || height <= 0) return;
    HDC memory = ::CreateCompatibleDC(target);
    if (!memory) return;
    bitmap_.Reset(::CreateCompatibleBitmap(target, width, height));
    if (!bitmap_) {
        ::DeleteDC(memory);
        return;
    }
    previous_ = ::SelectObject(memory, bitmap_.Get());
    ::SetWindowOrgEx(memory, rect_.left, rect_.top, nullptr);
    dc_ = memory;
    offScreen_ = true;
}

CMemDC3::~CMemDC3()
{
    // The rendered clip box is copied back, then the old bitmap is reselected. bitmap_ is released
    // only after this body runs, once it is out of the context.
    if (!offScreen_) return;
    ::BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, dc_, rect_.left,
             rect_.top, SRCCOPY);
    ::SelectObject(dc_, previous_);
    ::DeleteDC(dc_);
}

std::vector<GradientStrip> ComputeGradientStrips(COLORREF start, COLORREF end, int filledWidth)
{
    float difference[3];
    int count = 0;
    for (int c = 0; c < 3; ++c) {
        difference[c] = static_cast<float>(Channel(end, c) - Channel(start, c));
        // With the default colours (47,109,185) to (61,146,230), the differences are 14, 37 and
        // 45, giving 45 strips. Over 90 pixels each strip is 2 wide, and strip 1 spans 2 to 4 in
        // colour (47,109,186).
        count = std::max(count, std::abs(Channel(end, c) - Channel(start, c)));
    }
    if (filledWidth <= 0) return {};
    if (count == 0) return {GradientStrip{0, filledWidth, start}};

    const float stripWidth = static_cast<float>(filledWidth) / static_cast<float>(count);
    std::vector<GradientStrip> strips;
    strips.reserve(static_cast<size_t>(count));
    // Colours step from start towards end; the last strip stops one step short of end in the
    // largest channel.
    for (int i = 0; i < count; ++i) {
        int value[3];
        for (int c = 0; c < 3; ++c)
            value[c] = static_cast<int>(static_cast<float>(Channel(start, c)) +
                                        static_cast<float>(i) * (difference[c] / static_cast<float>(count)));
        // Each strip's right edge uses the same formula as the next strip's left edge, so strips
        // neither overlap nor leave gaps.
        strips.push_back(GradientStrip{static_cast<int>(static_cast<float>(i) * stripWidth),
                                       static_cast<int>(static_cast<float>(i + 1) * stripWidth),
                                       RGB(value[0], value[1], value[2])});
    }
    return strips;
}

int FilledWidth(int position, int upper, int width) noexcept
{
    if (upper == 0) return 0;
    // Example: position 30 with upper 100 over 250 pixels fills 75; an upper of 0 fills nothing.
    return static_cast<int>(static_cast<float>(position) / static_cast<float>(upper) * static_cast<float>(width));
}

std::wstring StageCaption(std::int32_t stage)
{
    switch (stage) {
    // Prerequisites and components share the installing text; any other stage value gets the
    // overall-progress text.
    case kStagePrerequisites:
    case kStageComponents:
        return LoadMessage(kMsgStageInstalling, builtin::kStageInstalling);
    case kStageCollaboration:
        return LoadMessage(kMsgStageCollaboration, builtin::kStageCollaboration);
    case kStageRegistration:
        return LoadMessage(kMsgStageRegistering, builtin::kStageRegistering);
    default:
        return LoadMessage(kMsgOverallProgress, builtin::kOverallProgress);
    }
}

LOGFONTW CaptionFont(LOGFONTW base)
{
    base.lfWeight = FW_NORMAL;
    const std::wstring face = LoadMessage(kMsgStageFont, builtin::kStageFont);
    // The face name is cut to LF_FACESIZE − 1 characters so the terminator always fits.
    const size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.c_str(), length, base.lfFaceName);
    base.lfFaceName[length] = L'\0';
    // A height of −12 at scale 1.25 becomes −15; the sign, which picks cell or character height,
    // is kept.
    base.lfHeight = base.lfHeight > 0 ? ScaleByDpi(base.lfHeight) : -ScaleByDpi(-base.lfHeight);
    // A width of 0 stays 0, which leaves the width to the font mapper.
    base.lfWidth = static_cast<LONG>(static_cast<float>(base.lfWidth) * 1.3f);
    return base;
}

LRESULT CGradientProgressCtrl::OnSetRange(WPARAM wParam, LPARAM lParam)
{
    const Message& m = *CurrentMessage();
    // PBM_SETRANGE packs two 16-bit bounds into lParam; PBM_SETRANGE32 passes full ints in wParam
    // and lParam.
    if (m.id == PBM_SETRANGE) {
        lower = LOWORD(lParam);
        upper = HIWORD(lParam);
    } else {
        lower = static_cast<int>(wParam);
        upper = static_cast<int>(lParam);
    }
    const LRESULT result = Default();
    // The position is read back after the control has handled the message, so the field matches
    // what the control keeps.
    position = static_cast<int>(CProgressCtrl::GetPos());
    Invalidate(false);
    return result;
}

LRESULT CGradientProgressCtrl::OnPositionChange(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    position = static_cast<int>(CProgressCtrl::GetPos());
    // The caption spans the whole bar: repaint all of it, without erasing.
    Invalidate(false);
    return result;
}

void CGradientProgressCtrl::OnPaint()
{
    CPaintDC paint(hwnd_);
    const RECT client = ClientRect();
    // Only a position strictly between the bounds draws the bar. At lower or upper (e.g. 0 or 100
    // of 0–100) the control is a flat button-face fill with no caption.
    if (!(position > lower && position < upper)) {
        paint.FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    // memory is declared after paint, so it copies itself onto the paint context before the paint
    // ends.
    CMemDC3 memory(paint);
    DrawBar(memory, client);
    if (showCaption) DrawCaption(memory, paint, client);
}

void CGradientProgressCtrl::DrawBar(HDC dc, const RECT& client) const
{
    const int filled = FilledWidth(position, upper, client.right - client.left);
    const std::vector<GradientStrip> strips = ComputeGradientStrips(startColor, endColor, filled);
    CDC target(dc);
    for (const GradientStrip& strip : strips)
        target.FillSolidRect(RECT{strip.left, 0, strip.right, client.bottom + 1}, strip.colour);

    // The tiled part starts where the last strip ends, or at 0 when nothing is filled.
    const RECT track{strips.empty() ? 0 : strips.back().right, 0, client.right, client.bottom};
    UniqueBitmap tile(static_cast<HBITMAP>(
        ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(kTrackBitmap), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    UniqueBrush pattern(tile ? ::CreatePatternBrush(tile.Get()) : nullptr);
    // When the tile can't be loaded or made into a brush, the empty part is filled with plain
    // button face.
    if (!pattern) {
        target.FillSolidRect(track, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    // The tiles start at the control's own corner, whatever part of it is painted.
    POINT origin{};
    ::GetWindowOrgEx(dc, &origin);
    ::SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
    ::FillRect(dc, &track, pattern.Get());
}

void CGradientProgressCtrl::DrawCaption(HDC dc, HDC paintContext, const RECT& client) const
{
    LOGFONTW base{};
    ::GetObjectW(::GetCurrentObject(paintContext, OBJ_FONT), sizeof base, &base);
    const LOGFONTW description = CaptionFont(base);
    UniqueFont font(::CreateFontIndirectW(&description));
    // font is declared before select, so the old font is back in the context before font is
    // deleted.
    ScopedSelect select(dc, font.Get());
    ::SetTextColor(dc, captionColor);
    ::SetBkMode(dc, TRANSPARENT);
    RECT area = client;
    // The caption starts 30 pixels from the left and 2 from the top, on one line centred
    // vertically in what remains.
    area.left = 30;
    area.top = 2;
    // The stage is read at each paint, so a stage change shows at the next repaint.
    const std::wstring caption = StageCaption(InstallStage.load(std::memory_order_relaxed));
    ::DrawTextW(dc, caption.c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace quenx
