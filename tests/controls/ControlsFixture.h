#pragma once
// What the skinned-control tests share: the test resource module as the resource handle, test
// windows placed in one spot of the screen, and a DPI scale for one test.
#include "controls/BitmapDialog.h"
#include "controls/Dpi.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/support/WindowCapture.h"

#include <windows.h>

#include <utility>
#include <vector>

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

// A skinned test page that records the commands its controls send (and handles them as usual).
class CRecordingPage : public CBitmapDialog {
public:
    explicit CRecordingPage(UINT templateId = IDD_TEST_PAGE) : CBitmapDialog(templateId) {}
    std::vector<std::pair<int, int>> commands;  // control id, notification code
    int Count(int id, int code) const;

    BEGIN_MSG_MAP(CRecordingPage)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        CHAIN_MSG_MAP(CBitmapDialog)
    END_MSG_MAP()

private:
    LRESULT OnCommand(WPARAM wParam, LPARAM)
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        SetMsgHandled(false);
        return 0;
    }
};

// The rectangle of a child control in its parent's client coordinates.
RECT ChildRect(HWND child);
// The bounding box of the pixels of `image` inside `area` that differ from `background`.
RECT InkBox(const Image& image, const RECT& area, COLORREF background);

} // namespace quenx::test
