/*
 * Works out the DPI scale in force and applies it to sizes and bitmaps. The screen's scale is read
 * once, and a positive override set with SetDpiScale replaces it. ScaleByDpi and ScaleBitmapToDpi
 * change nothing unless the scale is above 1; a bitmap is rescaled into a new one of the same kind
 * and swapped in.
 */
#include "controls/Dpi.h"

#include <atomic>
#include <vector>

namespace quenx {
namespace {

// 0 means no override; the value is atomic so it can be set and read from different threads.
std::atomic<double> g_scaleOverride{0.0};

// A bitmap of `width` × `height` in the format of `source`: a DIB section of the same depth and
// colour table for a DIB section, a bitmap compatible with the screen for a device bitmap.
UniqueBitmap CreateLikeBitmap(HBITMAP source, int width, int height)
{
    DIBSECTION section{};
    // Only a DIB section fills the whole DIBSECTION; a device bitmap returns a smaller size and
    // takes the compatible-bitmap path.
    if (::GetObjectW(source, sizeof section, &section) != sizeof section) {
        CClientDC screen(nullptr);
        return UniqueBitmap(::CreateCompatibleBitmap(screen, width, height));
    }
    const int depth = section.dsBmih.biBitCount;
    // Room for a full 256-entry colour table, which also covers the three colour masks.
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader = section.dsBmih;
    info->bmiHeader.biWidth = width;
    // Keeping the sign of the height keeps a top-down source top-down.
    info->bmiHeader.biHeight = section.dsBmih.biHeight < 0 ? -height : height;
    info->bmiHeader.biSizeImage = 0;
    info->bmiHeader.biCompression = section.dsBmih.biCompression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
    if (depth <= 8) {
        CCompatibleDC memory(nullptr);
        ScopedSelect select(memory, source);
        // GetDIBColorTable reads from the bitmap selected into the context, hence the selection
        // above; at 8 bits it asks for 1 << 8 = 256 entries.
        const UINT count = ::GetDIBColorTable(memory, 0, 1u << depth, info->bmiColors);
        info->bmiHeader.biClrUsed = count;
    } else if (info->bmiHeader.biCompression == BI_BITFIELDS) {
        auto* masks = reinterpret_cast<DWORD*>(info->bmiColors);
        masks[0] = section.dsBitfields[0];
        masks[1] = section.dsBitfields[1];
        masks[2] = section.dsBitfields[2];
    }
    void* bits = nullptr;
    return UniqueBitmap(::CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

} // namespace

double ScreenDpiScale()
{
    static const double scale = [] {
        CClientDC screen(nullptr);
        const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
        // 120 DPI gives 1.25; an unreadable screen or a non-positive value gives 1.
        return dpi > 0 ? dpi / 96.0 : 1.0;
    }();
    return scale;
}

double DpiScale()
{
    const double forced = g_scaleOverride.load();
    return forced > 0.0 ? forced : ScreenDpiScale();
}

void SetDpiScale(double scale)
{
    g_scaleOverride.store(scale > 0.0 ? scale : 0.0);
}

bool DpiScaleCounts()
{
    return DpiScale() > 1.0;
}

int ScaleByDpi(int value)
{
    if (!DpiScaleCounts()) return value;
    // At 1.25, 16 becomes 20, and 13 becomes 16 (16.25 + 0.5, truncated).
    return static_cast<int>(value * DpiScale() + 0.5);
}

void ScaleBitmapToDpi(UniqueBitmap& bitmap)
{
    if (!DpiScaleCounts() || !bitmap) return;
    BITMAP info{};
    if (::GetObjectW(bitmap.Get(), sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return;
    const int width = ScaleByDpi(info.bmWidth);
    const int height = ScaleByDpi(info.bmHeight);
    UniqueBitmap scaled = CreateLikeBitmap(bitmap.Get(), width, height);
    // If a bitmap of the scaled size can't be made, the original is kept unscaled.
    if (!scaled) return;

    {
        CCompatibleDC from(nullptr);
        CCompatibleDC to(nullptr);
        ScopedSelect selectFrom(from, bitmap.Get());
        // HALFTONE stretching needs the brush origin set after the mode is chosen, hence the reset
        // to (0, 0).
        ScopedSelect selectTo(to, scaled.Get());
        ::SetStretchBltMode(to, HALFTONE);
        ::SetBrushOrgEx(to, 0, 0, nullptr);
        ::StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }  // both bitmaps are out of the contexts before the old one is deleted
    bitmap = std::move(scaled);
}

} // namespace quenx
