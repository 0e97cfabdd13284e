#pragma once
// Pictures of real windows for pixel checks and screenshots: a window's client area (or whole window)
// read back into a 32-bit DIB, pixel access, and a BMP file writer.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quenx::test {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // top-down 0x00RRGGBB

    COLORREF At(int x, int y) const;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // How many pixels of `colour` lie in the rectangle.
    int Count(const RECT& area, COLORREF colour) const;
    // True when every pixel of the rectangle has `colour`.
    bool All(const RECT& area, COLORREF colour) const;
};

// The client area as it is painted now (after the pending paints are done).
Image CaptureClient(HWND window);
// The whole window, frame included; repainted first unless `repaint` is false (a window of another
// process is taken as it shows: a repaint there may not have reached the screen yet).
Image CaptureWindow(HWND window, bool repaint = true);
// The pixels of a device context's rectangle.
Image CaptureDC(HDC dc, int x, int y, int width, int height);
// Writes the picture as a 24-bit BMP file.
bool SaveBmp(const Image& image, const std::wstring& path);

// Runs the thread's message loop for `duration`.
void PumpMessages(std::chrono::milliseconds duration);
// Runs the message loop until `done` or the time-out; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));

inline COLORREF Rgb(int r, int g, int b) { return RGB(r, g, b); }
std::string ColourText(COLORREF colour);

} // namespace quenx::test
