#pragma once
// What the skinned-control tests share: the test resource module as the resource handle, test
// windows placed in one spot of the screen, and a DPI scale for one test.
#include "controls/Dpi.h"
#include "tests/support/WindowCapture.h"

#include <windows.h>

namespace quenx::test {

// Shows a test window at a fixed place of the screen, without a frame of its own in the way, and
// lets it paint.
void ShowTestWindow(HWND window, int width = 0, int height = 0);

// The DPI scale for one test.
class ScopedDpiScale {
public:
    explicit ScopedDpiScale(double scale) { SetDpiScale(scale); }
    ~ScopedDpiScale() { SetDpiScale(0.0); }
    ScopedDpiScale(const ScopedDpiScale&) = delete;
    ScopedDpiScale& operator=(const ScopedDpiScale&) = delete;
};

// The rectangle of a child control in its parent's client coordinates.
RECT ChildRect(HWND child);
// The bounding box of the pixels of `image` inside `area` that differ from `background`.
RECT InkBox(const Image& image, const RECT& area, COLORREF background);

} // namespace quenx::test
