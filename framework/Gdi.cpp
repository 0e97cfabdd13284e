/*
 * Implements the device-context wrappers, scoped selection of objects and palettes, palette
 * queries and 32-bit DIB creation. Each wrapper undoes its own call in its destructor.
 */
#include "framework/Gdi.h"

namespace quenx {

void CDC::FillSolidRect(const RECT& rect, COLORREF colour) const
{
    // ExtTextOutW with ETO_OPAQUE and no text only fills the rectangle with the background colour.
    // The previous colour is put back afterwards.
    const COLORREF previous = ::SetBkColor(dc_, colour);
    ::ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc_, previous);
}

RECT CDC::ClipBox() const
{
    // A failed GetClipBox leaves an all-zero rectangle.
    RECT box{};
    ::GetClipBox(dc_, &box);
    return box;
}

CPaintDC::CPaintDC(HWND window) : window_(window)
{
    dc_ = ::BeginPaint(window_, &paint_);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(window_, &paint_);
}

CClientDC::CClientDC(HWND window) : window_(window)
{
    dc_ = ::GetDC(window_);
}

CClientDC::~CClientDC()
{
    // A null window yields the screen's context, which is released the same way.
    if (dc_) ::ReleaseDC(window_, dc_);
}

CCompatibleDC::CCompatibleDC(HDC reference)
{
    dc_ = ::CreateCompatibleDC(reference);
}

CCompatibleDC::~CCompatibleDC()
{
    if (dc_) ::DeleteDC(dc_);
}

// A null context or object selects nothing and leaves previous_ null, so the destructor does
// nothing.
ScopedSelect::ScopedSelect(HDC dc, HGDIOBJ object) noexcept
    : dc_(dc), previous_(dc && object ? ::SelectObject(dc, object) : nullptr)
{
}

ScopedSelect::~ScopedSelect()
{
    if (Selected()) ::SelectObject(dc_, previous_);
}

ScopedPalette::ScopedPalette(HDC dc, HPALETTE palette, bool background) noexcept
    : dc_(dc), previous_(dc && palette ? ::SelectPalette(dc, palette, background ? TRUE : FALSE) : nullptr)
{
}

ScopedPalette::~ScopedPalette()
{
    // The old palette is restored as a background palette, so it does not take over the system
    // palette.
    if (previous_) ::SelectPalette(dc_, previous_, TRUE);
}

UINT ScopedPalette::Realize() const noexcept
{
    if (!previous_) return 0;
    const UINT changed = ::RealizePalette(dc_);
    // GDI_ERROR is reported as 0 changes.
    return changed == GDI_ERROR ? 0 : changed;
}

bool CPalette::CreatePalette(const LOGPALETTE& description)
{
    palette_.Reset(::CreatePalette(&description));
    return static_cast<bool>(palette_);
}

int CPalette::EntryCount() const noexcept
{
    WORD count = 0;
    // GetObjectW on a palette fills a WORD with its number of entries.
    if (!palette_ || ::GetObjectW(palette_.Get(), sizeof count, &count) == 0) return 0;
    return count;
}

PALETTEENTRY CPalette::Entry(int index) const noexcept
{
    PALETTEENTRY entry{};
    // Negative or out-of-range indices leave the entry all zero.
    if (palette_ && index >= 0) ::GetPaletteEntries(palette_.Get(), static_cast<UINT>(index), 1, &entry);
    return entry;
}

DibSection CreateDibSection32(int width, int height)
{
    DibSection dib;
    if (width <= 0 || height <= 0) return dib;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down. Pixel (x, y) is bits[y * width + x] because
    // 32-bit rows need no padding; with width 3, pixel (2, 1) is bits[5].
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib.bitmap.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // On failure the result keeps null bits and a zero size.
    if (!dib.bitmap) return dib;
    dib.bits = static_cast<DWORD*>(bits);
    dib.width = width;
    dib.height = height;
    return dib;
}

} // namespace quenx
