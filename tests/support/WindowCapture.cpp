/*
 * Reads window pixels back through a 32-bit DIB section, gives per-pixel colour access and colour
 * counts over rectangles, writes a 24-bit BMP, and runs the calling thread's message loop.
 * CaptureClient and CaptureWindow pick a device context and a size, then CaptureDC copies the
 * pixels with BitBlt. SaveBmp reads the picture back through At.
 */
#include "tests/support/WindowCapture.h"

#include "framework/Gdi.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace quenx::test {

COLORREF Image::At(int x, int y) const
{
    // Outside the picture the answer is CLR_INVALID, so Count never counts those pixels.
    if (!Contains(x, y)) return CLR_INVALID;
    // Row-major, top-down: for example, x=2, y=1 in a 10-wide picture is index 12.
    const DWORD p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    // Swaps the stored 0x00RRGGBB into COLORREF order, so 0x00FF8000 becomes RGB(255,128,0).
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Image::Count(const RECT& area, COLORREF colour) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == colour) ++count;
    return count;
}

bool Image::All(const RECT& area, COLORREF colour) const
{
    // An empty rectangle has zero pixels and zero matches, so it yields true.
    return Count(area, colour) == (area.right - area.left) * (area.bottom - area.top);
}

Image CaptureDC(HDC dc, int x, int y, int width, int height)
{
    Image image;
    DibSection dib = CreateDibSection32(width, height);
    // On failure the picture stays 0 by 0, which SaveBmp refuses.
    if (!dib.bitmap) return image;
    {
        // The scope deselects the bitmap and frees the memory DC before dib.bits is read. GdiFlush
        // makes batched drawing finish first.
        CCompatibleDC memory(dc);
        ScopedSelect select(memory, dib.bitmap.Get());
        ::BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY);
        ::GdiFlush();
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(dib.bits, dib.bits + static_cast<size_t>(width) * static_cast<size_t>(height));
    // The top byte is masked off so that stored pixels compare equal regardless of what BitBlt
    // left there.
    for (DWORD& p : image.pixels) p &= 0x00FFFFFF;
    return image;
}

Image CaptureClient(HWND window)
{
    ::UpdateWindow(window);
    RECT client{};
    ::GetClientRect(window, &client);
    CClientDC dc(window);
    return CaptureDC(dc, 0, 0, client.right, client.bottom);
}

Image CaptureWindow(HWND window, bool repaint)
{
    if (repaint) ::RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    // The window DC includes the frame, with its origin at the window's top-left corner.
    HDC dc = ::GetWindowDC(window);
    Image image = CaptureDC(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top);
    ::ReleaseDC(window, dc);
    return image;
}

bool SaveBmp(const Image& image, const std::wstring& path)
{
    if (image.width <= 0 || image.height <= 0) return false;
    // BMP rows are padded to 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const int stride = (image.width * 3 + 3) & ~3;
    const DWORD dataSize = static_cast<DWORD>(stride) * static_cast<DWORD>(image.height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + dataSize;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = image.width;
    // A positive height means rows are stored bottom-up, so the loop starts at the last row.
    info.biHeight = image.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = dataSize;
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    std::vector<char> row(static_cast<size_t>(stride), 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = image.At(x, y);
            row[static_cast<size_t>(x) * 3] = static_cast<char>(GetBValue(c));
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>(GetGValue(c));
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(GetRValue(c));
        }
        out.write(row.data(), stride);
    }
    return static_cast<bool>(out);
}

void PumpMessages(std::chrono::milliseconds duration)
{
    PumpUntil([] { return false; }, duration);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG message;
        // The queue is drained before `done` is checked, so it sees what the messages did. The
        // wait then sleeps up to 10 ms instead of spinning.
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string ColourText(COLORREF colour)
{
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%d,%d,%d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

} // namespace quenx::test
