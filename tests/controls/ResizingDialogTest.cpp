/*
 * Checks CXResizingDialog against a dialog built from a test template. Its sizes are set from
 * window messages: the size at creation becomes the minimum tracking size, WM_SIZE records the
 * client size and restretches the background, and destroying the window clears all four. The grip
 * is a rectangle in the client's bottom-right corner that WM_NCHITTEST reports as a sizing border.
 * SetUp records the window size before showing the dialog, and Resize follows each move with
 * UpdateWindow so the resulting paint is finished before pixels are read.
 */
#include "controls/XResizingDialog.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ControlsTestRes.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

class ResizingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create());
        const RECT window = dialog.WindowRect();
        // The outer window size, not the client size, is what the minimum tracking size is
        // compared with.
        created = SIZE{window.right - window.left, window.bottom - window.top};
        test::ShowTestWindow(dialog.Hwnd());
    }
    // Changes only the size, so the dialog's position and z-order are kept.
    void Resize(int width, int height)
    {
        ::SetWindowPos(dialog.Hwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        dialog.UpdateWindow();
    }

    CXResizingDialog dialog{IDD_TEST_RESIZING};
    SIZE created{};
};

TEST_F(ResizingDialogTest, MinimumTrackingSizeIsTheCreatedSize)
{
    EXPECT_EQ(dialog.minWidth, created.cx);
    EXPECT_EQ(dialog.minHeight, created.cy);
    MINMAXINFO info{};
    // The handler is given a preset maximum. It must keep the width at 1000 and change only the
    // height.
    info.ptMaxTrackSize = POINT{1000, 900};
    dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, created.cx);
    EXPECT_EQ(info.ptMinTrackSize.y, created.cy);
    EXPECT_EQ(info.ptMaxTrackSize.x, 1000);
    EXPECT_EQ(info.ptMaxTrackSize.y, 865) << "35 pixels less";
    EXPECT_EQ(dialog.TemplateIdText(), L"1f5");
}

TEST_F(ResizingDialogTest, GripTurnsTheBottomRightCornerIntoASizingBorder)
{
    const RECT window = dialog.WindowRect();
    // The grip is measured from the window's outer bottom-right corner, while the client corner
    // lies inside the frame. This assertion makes sure part of the grip covers client pixels, so
    // the first case tests a point inside the client area.
    const SIZE grip = CXResizingDialog::GripSize();
    const RECT client = dialog.ClientRect();
    // The centre of the client area, far from the grip, converted to screen coordinates.
    POINT centre{client.right / 2, client.bottom / 2};
    ::ClientToScreen(dialog.Hwnd(), &centre);
    // The client's bottom-right corner on the screen (exclusive); the frame lies beyond it.
    POINT corner{client.right, client.bottom};
    ::ClientToScreen(dialog.Hwnd(), &corner);
    ASSERT_LT(window.right - corner.x, grip.cx) << "the grip reaches into the client area";
    struct Case {
        POINT point;
        int showGrip;
        LRESULT hit;
        const char* name;
    } cases[] = {
        {{corner.x - 1, corner.y - 1}, 1, HTBOTTOMRIGHT, "inside the grip"},
        {{window.right - grip.cx, window.bottom - grip.cy}, 1, HTBOTTOMRIGHT, "grip's top-left pixel"},
        {{window.right - grip.cx - 1, corner.y - 1}, 1, HTCLIENT, "left of the grip"},
        {{corner.x - 1, window.bottom - grip.cy - 1}, 1, HTCLIENT, "above the grip"},
        {centre, 1, HTCLIENT, "centre"},
        {{corner.x - 1, corner.y - 1}, 0, HTCLIENT, "grip switched off"},
    };
    for (const Case& c : cases) {
        dialog.showGrip = c.showGrip;
        // WM_NCHITTEST takes screen coordinates packed into the low and high words.
        EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.hit) << c.name;
    }
}

TEST_F(ResizingDialogTest, ResizingRecordsTheClientSizeAndRestretchesThePicture)
{
    // The test picture must load before the resize so that WM_SIZE has something to restretch.
    ASSERT_TRUE(dialog.LoadBackground(IDB_TEST_QUAD24));
    // Growing the window by 120 by 60 pixels above the created size stays within the minimum
    // tracking size and forces a WM_SIZE.
    Resize(created.cx + 120, created.cy + 60);
    const RECT client = dialog.ClientRect();
    EXPECT_EQ(dialog.lastWidth, client.right);
    EXPECT_EQ(dialog.lastHeight, client.bottom);
    const test::Image image = test::CaptureClient(dialog.Hwnd());
    // Pixels near the new bottom-right and in the upper right half keep the picture's colours.
    // This shows the picture covers the enlarged client area and not just its old size.
    EXPECT_EQ(image.At(image.width - 30, image.height - 30), RGB(255, 255, 0)) << "picture stretched to the new size";
    EXPECT_EQ(image.At(image.width / 2 + 2, 30), RGB(0, 255, 0));
    // The grip is drawn in the client's bottom-right corner.
    const SIZE grip = CXResizingDialog::GripSize();
    // gripRect is in client coordinates and sits flush with the client's bottom-right corner,
    // unlike the hit test, which works from window coordinates.
    EXPECT_EQ(dialog.gripRect.right, client.right);
    EXPECT_EQ(dialog.gripRect.bottom, client.bottom);
    EXPECT_EQ(dialog.gripRect.left, client.right - grip.cx);
    EXPECT_EQ(dialog.gripRect.top, client.bottom - grip.cy);
    EXPECT_GT(image.Count(dialog.gripRect, ::GetSysColor(COLOR_3DSHADOW)), 0) << "the grip's marks";
    // The pixel just left of the grip still shows the picture, so the grip paints only inside its
    // own rectangle.
    EXPECT_EQ(image.At(dialog.gripRect.left - 1, dialog.gripRect.bottom - 1), RGB(255, 255, 0));
}

TEST_F(ResizingDialogTest, MinimisingLeavesTheSizesAlone)
{
    Resize(created.cx + 40, created.cy + 20);
    const int width = dialog.lastWidth;
    const int height = dialog.lastHeight;
    // Minimising sends WM_SIZE with an iconic client area. The recorded sizes must not drop to it,
    // or restoring would start from zero.
    dialog.ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(::IsIconic(dialog.Hwnd()));
    EXPECT_EQ(dialog.lastWidth, width);
    EXPECT_EQ(dialog.lastHeight, height);
    EXPECT_EQ(dialog.minWidth, created.cx);
    dialog.ShowWindow(SW_RESTORE);
    EXPECT_EQ(dialog.lastWidth, width);
}

// Destroying the window returns all four recorded sizes to zero, so a second Create starts from
// fresh values.
TEST_F(ResizingDialogTest, DestroyingClearsTheSizes)
{
    Resize(created.cx + 10, created.cy + 10);
    ::DestroyWindow(dialog.Hwnd());
    EXPECT_EQ(dialog.minWidth, 0);
    EXPECT_EQ(dialog.minHeight, 0);
    EXPECT_EQ(dialog.lastWidth, 0);
    EXPECT_EQ(dialog.lastHeight, 0);
}

} // namespace
} // namespace quenx
