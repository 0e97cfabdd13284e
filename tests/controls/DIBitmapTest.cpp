/*
 * Checks how CDIBitmap copies a bitmap into its own device-independent pixels. 8-bit pictures keep
 * a 256-entry palette, while deeper and device bitmaps become 24-bit; the header size and the
 * row-padded pixel size agree; stretched and unscaled drawing land on exact pixels; and a failed
 * copy leaves the object empty. Pictures come from the resource module as DIB sections and are
 * copied against the desktop's DC.
 */
#include "controls/DIBitmap.h"
#include "framework/WinApp.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ControlsTestRes.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

UniqueBitmap LoadDib(UINT id)
{
    // LR_CREATEDIBSECTION keeps the resource's own depth instead of converting it to the screen's
    // format.
    return UniqueBitmap(static_cast<HBITMAP>(
        ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

bool CopyResource(CDIBitmap& picture, UINT id)
{
    UniqueBitmap bitmap = LoadDib(id);
    if (!bitmap) return false;
    CClientDC desktop(::GetDesktopWindow());
    return picture.CopyFromBitmap(desktop, bitmap.Get());
}

struct DepthCase {
    UINT id;
    int bits;
    size_t infoBytes;
    int paletteEntries;
    const char* name;
};
// The expected info size is the 40-byte BITMAPINFOHEADER alone at 24 bits, plus 256 four-byte
// colour entries at 8 bits: 40 + 1024 = 1064.
const DepthCase kDepthCases[] = {
    {IDB_TEST_QUAD8, 8, 1064, 256, "8-bit"},
    {IDB_TEST_QUAD24, 24, 40, 0, "24-bit"},
    {IDB_TEST_QUAD32, 24, 40, 0, "32-bit"},
};

TEST(DIBitmap, EightBitKeepsItsColoursDeeperBecome24Bit)
{
    for (const DepthCase& c : kDepthCases) {
        CDIBitmap picture;
        ASSERT_TRUE(CopyResource(picture, c.id)) << c.name;
        EXPECT_EQ(picture.BitsPerPixel(), c.bits) << c.name;
        EXPECT_EQ(picture.InfoSize(), c.infoBytes) << c.name;
        EXPECT_EQ(picture.Width(), 40);
        EXPECT_EQ(picture.Height(), 30);
        EXPECT_EQ(picture.Info()->bmiHeader.biSizeImage, picture.PixelBytes()) << c.name;
        // Rows are padded to whole DWORDs. At 24 bits a 40-pixel row is (960 + 31) / 32 = 30
        // DWORDs, or 120 bytes, so 30 rows take 3600; at 8 bits a row is 40 bytes, 1200 in all.
        EXPECT_EQ(picture.PixelBytes(), static_cast<size_t>(((c.bits * 40 + 31) / 32) * 4 * 30)) << c.name;
        if (c.paletteEntries == 0) {
            EXPECT_EQ(picture.Palette(), nullptr) << c.name;
            continue;
        }
        ASSERT_NE(picture.Palette(), nullptr) << c.name;
        EXPECT_EQ(picture.Palette()->EntryCount(), c.paletteEntries);
        const PALETTEENTRY green = picture.Palette()->Entry(1);
        EXPECT_EQ(RGB(green.peRed, green.peGreen, green.peBlue), RGB(0, 255, 0));
        const PALETTEENTRY extra = picture.Palette()->Entry(200);
        EXPECT_EQ(RGB(extra.peRed, extra.peGreen, extra.peBlue), RGB(200, 55, 200 * 7 % 256)) << "all 256 kept";
        EXPECT_EQ(extra.peFlags, 0);
    }
}

TEST(DIBitmap, StretchedAndUnscaledDrawingIsPixelExact)
{
    for (const DepthCase& c : kDepthCases) {
        CDIBitmap picture;
        ASSERT_TRUE(CopyResource(picture, c.id));
        DibSection target = CreateDibSection32(80, 60);
        CCompatibleDC memory(nullptr);
        ScopedSelect select(memory, target.bitmap.Get());
        // Stretching the 40 × 30 picture by exactly 2 puts the quadrant seams between columns 39
        // and 40 and between rows 29 and 30.
        picture.StretchTo(memory, 0, 0, 80, 60);
        test::Image image = test::CaptureDC(memory, 0, 0, 80, 60);
        EXPECT_EQ(image.At(39, 29), RGB(255, 0, 0)) << c.name;
        EXPECT_EQ(image.At(40, 29), RGB(0, 255, 0)) << c.name;
        EXPECT_EQ(image.At(39, 30), RGB(0, 0, 255)) << c.name;
        EXPECT_EQ(image.At(79, 59), RGB(255, 255, 0)) << c.name;

        // Unscaled from a source offset: the bottom-right quadrant alone.
        picture.DrawAt(memory, RECT{0, 0, 20, 15}, POINT{20, 15});
        // DrawAt copied source pixels from (20, 15) into the 20 × 15 rectangle at the origin and
        // nowhere else, so the stretched red remains at x = 20.
        image = test::CaptureDC(memory, 0, 0, 80, 60);
        EXPECT_TRUE(image.All(RECT{0, 0, 20, 15}, RGB(255, 255, 0))) << c.name;
        EXPECT_EQ(image.At(20, 0), RGB(255, 0, 0)) << "nothing drawn beyond the rectangle";
        // Drawn unscaled at (40, 30), the picture's 40 × 30 pixels fill the lower-right quarter
        // exactly.
        picture.DrawAt(memory, POINT{40, 30});
        image = test::CaptureDC(memory, 0, 0, 80, 60);
        EXPECT_EQ(image.At(40, 30), RGB(255, 0, 0)) << c.name;
        EXPECT_EQ(image.At(79, 59), RGB(255, 255, 0)) << c.name;
    }
}

TEST(DIBitmap, DeviceBitmapsBecome24Bit)
{
    CClientDC screen(nullptr);
    UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, 7, 3));
    CDIBitmap picture;
    ASSERT_TRUE(picture.CopyFromBitmap(screen, bitmap.Get()));
    EXPECT_EQ(picture.BitsPerPixel(), 24);
    EXPECT_EQ(picture.PixelBytes(), 24u * 3) << "rows of 21 bytes padded to 24";
}

TEST(DIBitmap, FailedCopyLeavesNothing)
{
    CDIBitmap picture;
    ASSERT_TRUE(CopyResource(picture, IDB_TEST_QUAD8));
    CClientDC screen(nullptr);
    // A copy from a null bitmap fails and discards the earlier pixels, palette and header instead
    // of keeping them.
    EXPECT_FALSE(picture.CopyFromBitmap(screen, nullptr));
    EXPECT_FALSE(picture.HasPixels());
    EXPECT_EQ(picture.Palette(), nullptr);
    EXPECT_EQ(picture.Info(), nullptr);
    // Drawing an empty picture does nothing.
    picture.StretchTo(screen, 0, 0, 10, 10);
}

} // namespace
} // namespace quenx
