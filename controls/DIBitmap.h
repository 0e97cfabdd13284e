#pragma once
// A device-independent copy of a bitmap: the header with its colour table, the pixel rows and, for
// pictures of 256 colours or fewer, a palette built from the table.
#include "framework/Gdi.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quenx {

class CBmpPalette : public CPalette {};

class CDIBitmap {
public:
    CDIBitmap() = default;
    virtual ~CDIBitmap() = default;
    CDIBitmap(const CDIBitmap&) = delete;
    CDIBitmap& operator=(const CDIBitmap&) = delete;

    // Takes `bitmap`'s picture: up to 8 bits per pixel as it is (with its colour table), deeper pictures
    // as 24 bits per pixel. False, with nothing held, when memory or the pixel read fails.
    bool CopyFromBitmap(HDC deviceContext, HBITMAP bitmap);

    // Unscaled: the part of the picture from `source` (top-left based) into `destination`.
    virtual void DrawAt(HDC deviceContext, const RECT& destination, POINT source) const;
    // The whole picture stretched into the rectangle (the palette realised first when there is one).
    virtual void StretchTo(HDC deviceContext, int x, int y, int width, int height) const;
    // The whole picture at its own size.
    virtual void DrawAt(HDC deviceContext, POINT at) const;

    bool HasPixels() const noexcept { return !pixels_.empty() && !info_.empty(); }
    int Width() const noexcept;
    int Height() const noexcept;
    int BitsPerPixel() const noexcept;
    const BITMAPINFO* Info() const noexcept;
    std::size_t InfoSize() const noexcept { return info_.size(); }
    std::size_t PixelBytes() const noexcept { return pixels_.size(); }
    const CBmpPalette* Palette() const noexcept { return palette_.get(); }

    // Entries of the colour table for a depth: 2, 16, 256, or none above 8 bits.
    static int ColourTableEntries(int bitsPerPixel) noexcept;

private:
    void Clear() noexcept;
    void BuildPalette();

    std::vector<BYTE> info_;      // BITMAPINFOHEADER and colour table
    std::vector<BYTE> pixels_;    // bottom-up rows, each a multiple of 4 bytes
    std::unique_ptr<CBmpPalette> palette_;
};

} // namespace quenx
