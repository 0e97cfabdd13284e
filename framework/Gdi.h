#pragma once
// Paint helpers: owning wrappers for GDI objects, device contexts that release themselves, the
// selection of an object or palette for one scope, and the palette class.
#include "framework/Handles.h"

#include <windows.h>

namespace quenx {

template <typename T>
struct GdiObjectTraits {
    static T Invalid() noexcept { return nullptr; }
    static bool IsValid(T h) noexcept { return h != nullptr; }
    static void Close(T h) noexcept { ::DeleteObject(h); }
};
struct IconTraits {
    static HICON Invalid() noexcept { return nullptr; }
    static bool IsValid(HICON h) noexcept { return h != nullptr; }
    static void Close(HICON h) noexcept { ::DestroyIcon(h); }
};
struct CursorTraits {
    static HCURSOR Invalid() noexcept { return nullptr; }
    static bool IsValid(HCURSOR h) noexcept { return h != nullptr; }
    static void Close(HCURSOR h) noexcept { ::DestroyCursor(h); }
};

using UniqueBitmap = UniqueResource<HBITMAP, GdiObjectTraits<HBITMAP>>;
using UniqueBrush = UniqueResource<HBRUSH, GdiObjectTraits<HBRUSH>>;
using UniqueFont = UniqueResource<HFONT, GdiObjectTraits<HFONT>>;
using UniquePen = UniqueResource<HPEN, GdiObjectTraits<HPEN>>;
using UniquePalette = UniqueResource<HPALETTE, GdiObjectTraits<HPALETTE>>;
using UniqueIcon = UniqueResource<HICON, IconTraits>;
using UniqueCursor = UniqueResource<HCURSOR, CursorTraits>;

// A device context the holder does not own: drawing helpers over a plain HDC.
class CDC {
public:
    CDC() noexcept = default;
    explicit CDC(HDC dc) noexcept : dc_(dc) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    HDC Get() const noexcept { return dc_; }
    operator HDC() const noexcept { return dc_; }

    void FillSolidRect(const RECT& rect, COLORREF colour) const;
    // The bounding rectangle of what the context may paint (the paint's clip box).
    RECT ClipBox() const;

protected:
    HDC dc_ = nullptr;
};

// BeginPaint/EndPaint for one WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND window);
    ~CPaintDC() override;
    const PAINTSTRUCT& Paint() const noexcept { return paint_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

// GetDC/ReleaseDC of a window's client area (the screen when the window is null).
class CClientDC : public CDC {
public:
    explicit CClientDC(HWND window);
    ~CClientDC() override;

private:
    HWND window_;
};

// A memory device context compatible with another context (or the screen).
class CCompatibleDC : public CDC {
public:
    explicit CCompatibleDC(HDC reference);
    ~CCompatibleDC() override;
};

// Selects a GDI object into a context for one scope and puts the previous one back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) noexcept;
    ~ScopedSelect();
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    bool Selected() const noexcept { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Selects a palette for one scope (foreground or background) and puts the previous one back.
class ScopedPalette {
public:
    ScopedPalette(HDC dc, HPALETTE palette, bool background) noexcept;
    ~ScopedPalette();
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;
    // RealizePalette on the context: the number of entries that changed in the system palette.
    UINT Realize() const noexcept;

private:
    HDC dc_;
    HPALETTE previous_;
};

// The palette object: owns one logical palette.
class CPalette {
public:
    CPalette() noexcept = default;
    virtual ~CPalette() = default;
    CPalette(const CPalette&) = delete;
    CPalette& operator=(const CPalette&) = delete;

    bool CreatePalette(const LOGPALETTE& description);
    HPALETTE Get() const noexcept { return palette_.Get(); }
    int EntryCount() const noexcept;
    PALETTEENTRY Entry(int index) const noexcept;

private:
    UniquePalette palette_;
};

// A 32-bit top-down DIB section of the given size with its pixels reachable as BGRA words.
struct DibSection {
    UniqueBitmap bitmap;
    DWORD* bits = nullptr;
    int width = 0;
    int height = 0;
};
DibSection CreateDibSection32(int width, int height);

} // namespace quenx
