/*
 * Converts a GDI bitmap into a held device-independent copy and draws it back. CopyFromBitmap
 * sizes the header and pixel rows, reads the rows through GetDIBits and builds a palette from the
 * colour table. The drawing methods realise that palette before handing the rows to StretchDIBits.
 * Any failed step leaves nothing held, and HasPixels gates every draw.
 */
#include "controls/DIBitmap.h"

#include <algorithm>
#include <new>

namespace quenx {
namespace {

// Rows are padded to whole 32-bit words: 10 pixels at 24 bits are 30 bytes, held as 32.
int RowBytes(int bitsPerPixel, int width) noexcept
{
    return ((bitsPerPixel * width + 31) / 32) * 4;
}

} // namespace

int CDIBitmap::ColourTableEntries(int bitsPerPixel) noexcept
{
    switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

const BITMAPINFO* CDIBitmap::Info() const noexcept
{
    return info_.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(info_.data());
}

int CDIBitmap::Width() const noexcept
{
    return info_.empty() ? 0 : Info()->bmiHeader.biWidth;
}

int CDIBitmap::Height() const noexcept
{
    return info_.empty() ? 0 : Info()->bmiHeader.biHeight;
}

int CDIBitmap::BitsPerPixel() const noexcept
{
    return info_.empty() ? 0 : Info()->bmiHeader.biBitCount;
}

void CDIBitmap::Clear() noexcept
{
    info_.clear();
    info_.shrink_to_fit();
    pixels_.clear();
    pixels_.shrink_to_fit();
}

bool CDIBitmap::CopyFromBitmap(HDC deviceContext, HBITMAP bitmap)
{
    BITMAP source{};
    // A missing, unreadable or empty bitmap also drops whatever was held before.
    if (!bitmap || ::GetObjectW(bitmap, sizeof source, &source) == 0 || source.bmWidth <= 0 || source.bmHeight <= 0) {
        Clear();
        palette_.reset();
        return false;
    }
    // Deeper pictures are all read at 24 bits, which need no colour table. A 100 × 50 picture at 8
    // bits holds 5000 pixel bytes and a 1064-byte header with its table.
    const int depth = source.bmBitsPixel <= 8 ? source.bmBitsPixel : 24;
    const int tableEntries = ColourTableEntries(depth);
    try {
        pixels_.assign(static_cast<size_t>(RowBytes(depth, source.bmWidth)) * static_cast<size_t>(source.bmHeight), 0);
        info_.assign(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(tableEntries) * sizeof(RGBQUAD), 0);
    } catch (const std::bad_alloc&) {
        // "could not allocate data storage" / "could not allocate BITMAPINFO struct"
        Clear();
        palette_.reset();
        return false;
    }

    auto* info = reinterpret_cast<BITMAPINFO*>(info_.data());
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = source.bmWidth;
    header.biHeight = source.bmHeight;
    header.biPlanes = source.bmPlanes;
    header.biBitCount = static_cast<WORD>(depth);
    header.biCompression = BI_RGB;
    // The size of the rows held, at the depth held.
    header.biSizeImage = static_cast<DWORD>(pixels_.size());

    // GetDIBits fills the rows and, at 8 bits or fewer, the colour table behind the header.
    const int lines = ::GetDIBits(deviceContext, bitmap, 0, static_cast<UINT>(source.bmHeight), pixels_.data(), info,
                                  DIB_RGB_COLORS);
    // Fewer lines than the height count as a failure, and the partial copy is discarded.
    if (lines < source.bmHeight) {
        // "call to GetDIBits did not return full number of requested scan lines"
        Clear();
        palette_.reset();
        return false;
    }
    // GetDIBits may have rewritten the header; keep it describing what is held.
    header.biBitCount = static_cast<WORD>(depth);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(pixels_.size());
    BuildPalette();
    return true;
}

void CDIBitmap::BuildPalette()
{
    palette_.reset();
    const BITMAPINFOHEADER& header = Info()->bmiHeader;
    const int tableEntries = ColourTableEntries(header.biBitCount);
    if (tableEntries == 0) return;
    // The used-colours count, or the whole table when it is 0; never more than the table holds.
    const int count = header.biClrUsed != 0 ? std::min<int>(static_cast<int>(header.biClrUsed), tableEntries)
                                            : tableEntries;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + static_cast<size_t>(count) * sizeof(PALETTEENTRY));
    auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
    // 0x300 is the version number a LOGPALETTE must carry.
    description->palVersion = 0x300;
    description->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        const RGBQUAD& colour = Info()->bmiColors[i];
        description->palPalEntry[i] = PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
    }
    auto palette = std::make_unique<CBmpPalette>();
    // If the palette fails to create, palette_ stays empty and drawing goes ahead without one.
    if (palette->CreatePalette(*description)) palette_ = std::move(palette);
}

void CDIBitmap::StretchTo(HDC deviceContext, int x, int y, int width, int height) const
{
    if (!HasPixels()) return;
    ScopedPalette palette(deviceContext, palette_ ? palette_->Get() : nullptr, false);
    palette.Realize();
    // The earlier stretch mode is put back only when this call returned one (a zero return means
    // the set failed).
    const int previousMode = ::SetStretchBltMode(deviceContext, COLORONCOLOR);
    ::StretchDIBits(deviceContext, x, y, width, height, 0, 0, Width(), Height(), pixels_.data(), Info(),
                    DIB_RGB_COLORS, SRCCOPY);
    if (previousMode) ::SetStretchBltMode(deviceContext, previousMode);
}

void CDIBitmap::DrawAt(HDC deviceContext, const RECT& destination, POINT source) const
{
    if (!HasPixels()) return;
    // Example: a 200 × 100 picture, source (150, 20) and a 100 × 100 destination give width
    // min(100, 50) = 50 and height min(100, 80) = 80. The source rows then start 100 − 20 − 80 = 0
    // from the bottom.
    const int width = std::min<int>(destination.right - destination.left, Width() - source.x);
    const int height = std::min<int>(destination.bottom - destination.top, Height() - source.y);
    // Negative source offsets, or nothing left to copy, draw nothing.
    if (width <= 0 || height <= 0 || source.x < 0 || source.y < 0) return;
    ScopedPalette palette(deviceContext, palette_ ? palette_->Get() : nullptr, false);
    palette.Realize();
    // The rows are bottom-up: the source rectangle is counted from the last row.
    ::StretchDIBits(deviceContext, destination.left, destination.top, width, height, source.x,
                    Height() - source.y - height, width, height, pixels_.data(), Info(), DIB_RGB_COLORS, SRCCOPY);
}

void CDIBitmap::DrawAt(HDC deviceContext, POINT at) const
{
    DrawAt(deviceContext, RECT{at.x, at.y, at.x + Width(), at.y + Height()}, POINT{0, 0});
}

} // namespace quenx
