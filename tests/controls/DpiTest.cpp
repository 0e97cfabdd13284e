/*
 * Checks the DPI helpers under ScopedDpiScale, which sets a scale for one scope and restores it
 * afterwards. The tests cover integer rounding in ScaleByDpi, the screen scale taken from
 * LOGPIXELSX, and bitmap resizing that keeps the bit depth and returns the same handle at scale 1.
 * They also check that the colours survive scaling, and that CButtonST loads its state icons at
 * the scaled size. SizeOf and DepthOf read a bitmap's dimensions and bits per pixel through
 * GetObjectW.
 */
#include "controls/ButtonST.h"
#include "controls/Dpi.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ControlsTestRes.h"
#include "framework/WinApp.h"

#include "res/resource.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

using test::ScopedDpiScale;

TEST(Dpi, ScaleByDpiRoundsAboveOneAndLeavesTheRestAlone)
{
    struct Case {
        double scale;
        int value;
        int expected;
    } cases[] = {
        {1.0, 16, 16},  {1.0, 15, 15},  {0.75, 16, 16}, {1.25, 16, 20}, {1.25, 15, 19}, {1.25, 0, 0},
        {1.5, 16, 24},  {1.5, 15, 23},  {1.5, 13, 20},  {2.0, 16, 32},  {2.0, 15, 30},  {2.0, 1, 2},
    };
    for (const Case& c : cases) {
        ScopedDpiScale scale(c.scale);
        EXPECT_EQ(ScaleByDpi(c.value), c.expected) << c.scale << " x " << c.value;
    }
}

TEST(Dpi, TheScreensScaleIsItsLogicalPixelsOver96)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    EXPECT_DOUBLE_EQ(ScreenDpiScale(), dpi / 96.0);
    // With no scale set by a test, the scale in use is the screen's scale, and it returns to that
    // once the scoped override ends.
    EXPECT_DOUBLE_EQ(DpiScale(), ScreenDpiScale());
    {
        ScopedDpiScale scale(1.75);
        EXPECT_DOUBLE_EQ(DpiScale(), 1.75);
    }
    EXPECT_DOUBLE_EQ(DpiScale(), ScreenDpiScale());
}

SIZE SizeOf(HBITMAP bitmap)
{
    // Zero-initialised, so a failed GetObjectW reports a 0 × 0 size and a depth of 0.
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

int DepthOf(HBITMAP bitmap)
{
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    return info.bmBitsPixel;
}

TEST(Dpi, BitmapsAreScaledInTheirOwnFormat)
{
    struct Case {
        double scale;
        UINT flags;  // LR_CREATEDIBSECTION: a DIB section; 0: a device bitmap
        UINT id;
        SIZE expected;
    } cases[] = {
        {2.0, 0, IDB_TEST_STATE_NORMAL, {40, 20}},
        {1.5, 0, IDB_TEST_STATE_NORMAL, {30, 15}},
        {2.0, LR_CREATEDIBSECTION, IDB_TEST_QUAD8, {80, 60}},
        {1.25, LR_CREATEDIBSECTION, IDB_TEST_QUAD24, {50, 38}},
        {1.0, 0, IDB_TEST_STATE_NORMAL, {20, 10}},
    };
    for (const Case& c : cases) {
        ScopedDpiScale scale(c.scale);
        UniqueBitmap bitmap(static_cast<HBITMAP>(
            ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, c.flags)));
        ASSERT_TRUE(bitmap);
        const int depth = DepthOf(bitmap.Get());
        const HBITMAP before = bitmap.Get();
        ScaleBitmapToDpi(bitmap);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(SizeOf(bitmap.Get()).cx, c.expected.cx) << c.scale << " " << c.id;
        EXPECT_EQ(SizeOf(bitmap.Get()).cy, c.expected.cy) << c.scale << " " << c.id;
        EXPECT_EQ(DepthOf(bitmap.Get()), depth) << "same format";
        // At scale 1 the bitmap is left alone and keeps its handle.
        if (c.scale <= 1.0) {
            EXPECT_EQ(bitmap.Get(), before) << "untouched at scale 1";
        }
    }
    ScopedDpiScale scale(2.0);
    // An empty bitmap handle stays empty after scaling.
    UniqueBitmap none;
    ScaleBitmapToDpi(none);
    EXPECT_FALSE(none);
}

TEST(Dpi, ScaledPictureKeepsItsColours)
{
    ScopedDpiScale scale(2.0);
    UniqueBitmap bitmap(static_cast<HBITMAP>(
        ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(IDB_TEST_QUAD24), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    ScaleBitmapToDpi(bitmap);
    CCompatibleDC memory(nullptr);
    ScopedSelect select(memory, bitmap.Get());
    // The 80 × 60 scaled picture is sampled once inside each quadrant: red, green, blue and
    // yellow.
    const test::Image image = test::CaptureDC(memory, 0, 0, 80, 60);
    EXPECT_EQ(image.At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(image.At(70, 10), RGB(0, 255, 0));
    EXPECT_EQ(image.At(10, 50), RGB(0, 0, 255));
    EXPECT_EQ(image.At(70, 50), RGB(255, 255, 0));
}

TEST(Dpi, StateIconsAreLoadedAtTheScaledSize)
{
    struct Case {
        double scale;
        int size;
    } cases[] = {{1.0, 16}, {1.25, 20}, {1.5, 24}, {2.0, 32}};
    for (const Case& c : cases) {
        ScopedDpiScale scale(c.scale);
        for (UINT icon : {IDI_CHECK_ON, IDI_CHECK_OFF, IDI_RADIO_OFF, IDI_RADIO_ON}) {
            CButtonST button;
            button.SetStateIcon(icon);
            ASSERT_NE(button.Icon(), nullptr) << icon;
            EXPECT_EQ(button.IconWidth(), c.size) << c.scale << " icon " << icon;
            EXPECT_EQ(button.IconHeight(), c.size) << c.scale << " icon " << icon;
        }
    }
    CButtonST button;
    // An icon id with no resource leaves the button without an icon and with a width of 0.
    button.SetStateIcon(999);
    EXPECT_EQ(button.Icon(), nullptr);
    EXPECT_EQ(button.IconWidth(), 0);
}

} // namespace
} // namespace quenx
