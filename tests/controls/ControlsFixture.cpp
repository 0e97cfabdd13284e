/*
 * Implements the shared helpers of the skinned-control tests: placing and showing a window,
 * counting recorded commands, converting a child's rectangle to parent coordinates, and finding
 * the bounding box of drawn pixels. A global environment, registered during static initialisation,
 * sets up the test resource module before the tests run.
 */
#include "tests/controls/ControlsFixture.h"

#include "tests/support/ResourceModuleEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quenx::test {
namespace {

// Templates, pictures and icons of these tests come from their own module, which holds the setup's
// module too; texts come from IntallerRes.dll beside the test program.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ResourceModuleEnvironment(L"ControlsTestRes.dll"));

} // namespace

void ShowTestWindow(HWND window, int width, int height)
{
    UINT flags = SWP_SHOWWINDOW;
    // A zero or negative size keeps the window's current size, so callers can pass only a
    // position.
    if (width <= 0 || height <= 0) flags |= SWP_NOSIZE;
    ::SetWindowPos(window, HWND_TOP, 700, 520, width, height, flags);
    ::UpdateWindow(window);
    // Handles messages for 30 ms, so pending paints are done before the caller captures.
    PumpMessages(std::chrono::milliseconds(30));
}

int CRecordingPage::Count(int id, int code) const
{
    return static_cast<int>(std::count(commands.begin(), commands.end(), std::make_pair(id, code)));
}

RECT ChildRect(HWND child)
{
    // MapWindowPoints treats the RECT as two POINTs and maps both corners from screen coordinates
    // to the parent's client coordinates.
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT InkBox(const Image& image, const RECT& area, COLORREF background)
{
    // The box starts inverted, so if no pixel differs it comes back with left > right; a 10 × 10
    // area at the origin gives {10, 10, −1, −1}.
    RECT box{area.right, area.bottom, area.left - 1, area.top - 1};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (image.At(x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

} // namespace quenx::test
