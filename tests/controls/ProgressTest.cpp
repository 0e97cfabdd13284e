/*
 * Checks the gradient progress control in two ways. Its pure helpers (strip layout, filled width,
 * stage caption, caption font) are called directly with worked numbers. A fixture then subclasses
 * a real dialog's progress item and compares captured pixels with what those helpers predict. The
 * caption depends on the global InstallStage, so tests change it only through ScopedInstallStage,
 * which puts the old value back. Every pixel check calls Shot, which sets the position and forces
 * a paint before capturing; a test that changes only a flag or the stage must invalidate the bar
 * first.
 */
#include "controls/BitmapDialog.h"
#include "controls/GradientProgressCtrl.h"
#include "framework/WinApp.h"
#include "job/InstallStage.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ControlsTestRes.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <set>

namespace quenx {
namespace {

using test::Image;

// The bar's default gradient ends. The pixel tests feed the same pair to ComputeGradientStrips to
// predict what the control paints.
constexpr COLORREF kPageStart = RGB(47, 109, 185);
constexpr COLORREF kPageEnd = RGB(61, 146, 230);
// The caption is recognised by counting pixels of exactly this colour.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Sets InstallStage for one scope and restores it, so a failing assertion cannot leak a stage into
// later tests.
class ScopedInstallStage {
public:
    // exchange stores the new stage and yields the previous one in a single call.
    explicit ScopedInstallStage(std::int32_t stage) : previous_(InstallStage.exchange(stage)) {}
    ~ScopedInstallStage() { InstallStage = previous_; }
    // Not copyable, so one saved value is restored exactly once.
    ScopedInstallStage(const ScopedInstallStage&) = delete;
    ScopedInstallStage& operator=(const ScopedInstallStage&) = delete;

private:
    std::int32_t previous_;
};

// The strip count follows the largest channel difference. Blue goes 185 to 230 (45), green 37 and
// red 14, so there are 45 strips of 405 / 45 = 9 pixels. Strip i adds int(i * difference / 45),
// computed in float, to each start channel.
TEST(GradientStrips, PageColoursMake45StripsStepByStep)
{
    const auto strips = ComputeGradientStrips(kPageStart, kPageEnd, 405);
    ASSERT_EQ(strips.size(), 45u) << "the blue channel changes most: 185 to 230";
    for (int i = 0; i < 45; ++i) {
        const GradientStrip& s = strips[static_cast<size_t>(i)];
        EXPECT_EQ(s.left, i * 9);
        EXPECT_EQ(s.right, (i + 1) * 9);
        // Truncation, not rounding: for i = 44, red gets int(44 * 14 / 45 = 13.69) = 13, so 60.
        EXPECT_EQ(GetRValue(s.colour), 47 + static_cast<int>(static_cast<float>(i) * (14.0f / 45.0f))) << i;
        EXPECT_EQ(GetGValue(s.colour), 109 + static_cast<int>(static_cast<float>(i) * (37.0f / 45.0f))) << i;
        EXPECT_EQ(GetBValue(s.colour), 185 + i) << i;
    }
    // Zero width yields no strips at all, so callers must not take back() of an empty result.
    EXPECT_EQ(ComputeGradientStrips(kPageStart, kPageEnd, 0).size(), 0u);
    // Equal colours: one strip of the start colour over the filled part.
    const auto flat = ComputeGradientStrips(kPageStart, kPageStart, 50);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].right, 50);
    EXPECT_EQ(flat[0].colour, kPageStart);
    // Position times width over the range end, in integers: 9 * 450 / 10 = 405, and 1 * 100 / 3 =
    // 33.33 gives 33. A range end of 0 gives 0 instead of dividing by zero.
    EXPECT_EQ(FilledWidth(9, 10, 450), 405);
    EXPECT_EQ(FilledWidth(1, 3, 100), 33);
    EXPECT_EQ(FilledWidth(1, 0, 100), 0);
}

// Stages 1 and 2 share one caption, and stage 0 and anything outside 1 to 4 (5, -1) fall back to
// the overall caption.
TEST(GradientCaption, TextFollowsTheInstallStage)
{
    struct Case {
        std::int32_t stage;
        const wchar_t* text;
    } cases[] = {
        {0, L"Overall progress..."},
        {1, L"Insalling Corvane and Help..."},
        {2, L"Insalling Corvane and Help..."},
        {3, L"Installing Corvane Colllbaration System..."},
        {4, L"Registering environment variables and writing registry information..."},
        {5, L"Overall progress..."},
        {-1, L"Overall progress..."},
    };
    for (const Case& c : cases) EXPECT_EQ(StageCaption(c.stage), c.text) << c.stage;
}

// Only the height follows the DPI scale. Width, weight and face come out the same at every scale.
TEST(GradientCaption, FontIsScaledAndWidenedFromTheContextsFont)
{
    LOGFONTW base{};
    base.lfHeight = 16;
    base.lfWidth = 7;
    base.lfWeight = FW_BOLD;
    lstrcpyW(base.lfFaceName, L"System");
    struct Case {
        double scale;
        LONG height;
        LONG expected;
    } cases[] = {{1.0, 16, 16}, {1.5, 16, 24}, {1.5, -13, -20}, {2.0, -11, -22}, {1.5, 0, 0}, {1.25, -16, -20}};
    for (const Case& c : cases) {
        test::ScopedDpiScale scale(c.scale);
        // base is reused across cases; only its height changes, so the other fields stay the
        // inputs every case checks.
        base.lfHeight = c.height;
        const LOGFONTW font = CaptionFont(base);
        EXPECT_EQ(font.lfHeight, c.expected) << c.scale << " " << c.height;
        // 9 at every scale, so the width ignores the DPI scale.
        EXPECT_EQ(font.lfWidth, 9) << "7 x 1.3, truncated";
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
    }
}

// Each test gets a fresh dialog shown on screen with the bar 450 pixels wide over the range 0 to
// 10. One step is therefore 45 pixels, and FilledWidth(position, 10, 450) predicts the fill edge.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page must exist before its item can be subclassed.
        ASSERT_TRUE(page.Create());
        test::ShowTestWindow(page.Hwnd(), 520, 300);
        // Subclassing makes the dialog's existing progress item paint through
        // CGradientProgressCtrl.
        ASSERT_TRUE(bar.SubclassDlgItem(IDC_T_PROGRESS, page.Hwnd()));
        ::SetWindowPos(bar.Hwnd(), nullptr, 10, 200, 450, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.SetRange(0, 10);
    }
    // UpdateWindow forces the pending paint to run now, so the capture holds the new position and
    // not the previous frame.
    Image Shot(int position)
    {
        bar.SetPos(position);
        bar.UpdateWindow();
        return test::CaptureClient(bar.Hwnd());
    }
    // The empty track's tile (bitmap 186), read back.
    static Image Tile()
    {
        UniqueBitmap tile(static_cast<HBITMAP>(
            ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(IDB_PROGRESS_TRACK), IMAGE_BITMAP, 0, 0, 0)));
        BITMAP info{};
        ::GetObjectW(tile.Get(), sizeof info, &info);
        CCompatibleDC memory(nullptr);
        ScopedSelect select(memory, tile.Get());
        return test::CaptureDC(memory, 0, 0, info.bmWidth, info.bmHeight);
    }

    CBitmapDialog page{IDD_TEST_PAGE};
    CGradientProgressCtrl bar;
};

// Only the two ends paint plain button face: position 0 has no fill and position 10 has no track.
// Every position in between must show something else. The recorded position, lower and upper
// follow SetPos and SetRange.
TEST_F(ProgressTest, AtItsBoundsTheBarIsPlainButtonFace)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (int position = 0; position <= 10; ++position) {
        const Image image = Shot(position);
        const bool plain = image.All(RECT{0, 0, image.width, image.height}, face);
        EXPECT_EQ(plain, position == 0 || position == 10) << "position " << position;
        EXPECT_EQ(bar.position, position);
    }
    EXPECT_EQ(bar.lower, 0);
    EXPECT_EQ(bar.upper, 10);
}

TEST_F(ProgressTest, FilledPartIs45StripsAndTheRestIsTheTiledTrack)
{
    // The caption is switched off so its white text cannot fall over the strips being compared.
    bar.showCaption = 0;
    const Image image = Shot(9);
    const auto strips = ComputeGradientStrips(kPageStart, kPageEnd, 405);
    // Rows 0, 10 and 19 are the top, middle and last rows of the 20-pixel bar, so each strip must
    // cover the full height.
    for (int y : {0, 10, 19})
        for (const GradientStrip& s : strips)
            EXPECT_TRUE(image.All(RECT{s.left, y, s.right, y + 1}, s.colour)) << "strip at " << s.left << " row " << y;
    std::set<COLORREF> colours;
    // Exactly 45 distinct colours across the 405 filled pixels, so there are no in-between shades.
    for (int x = 0; x < 405; ++x) colours.insert(image.At(x, 10));
    EXPECT_EQ(colours.size(), 45u);

    const Image tile = Tile();
    ASSERT_GT(tile.width, 0);
    // Every pixel right of x = 405 must equal the tile at x mod its width. The tile is therefore
    // anchored at the client origin and not at the fill edge.
    int mismatches = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 405; x < image.width; ++x)
            if (image.At(x, y) != tile.At(x % tile.width, y % tile.height)) ++mismatches;
    EXPECT_EQ(mismatches, 0) << "empty track tiled from bitmap 186";
}

TEST_F(ProgressTest, CaptionIsWhiteFromX30AndFollowsTheStage)
{
    // Counts white pixels in the full-height column band from fromX up to toX, exclusive.
    const auto captionPixels = [](const Image& image, int fromX, int toX) {
        return image.Count(RECT{fromX, 0, toX, image.height}, kWhite);
    };
    Image stage1;
    Image stage2;
    Image stage3;
    {
        ScopedInstallStage stage(1);
        stage1 = Shot(5);
    }
    {
        ScopedInstallStage stage(2);
        // The position stays 5, so without this invalidation the next Shot could capture a bar
        // that was never repainted for the new stage.
        bar.Invalidate(false);
        stage2 = Shot(5);
    }
    {
        ScopedInstallStage stage(3);
        bar.Invalidate(false);
        stage3 = Shot(5);
    }
    // The caption starts at x = 30 and draws over a half-filled bar.
    EXPECT_EQ(captionPixels(stage2, 0, 30), 0) << "nothing left of x = 30";
    EXPECT_GT(captionPixels(stage2, 30, stage2.width), 20);
    EXPECT_EQ(stage1.pixels, stage2.pixels) << "stages 1 and 2 share the caption";
    // Stage 3 has a different caption, so different pixels prove the text really follows the
    // stage.
    EXPECT_NE(stage2.pixels, stage3.pixels);

    bar.showCaption = 0;
    bar.Invalidate(false);
    // With showCaption cleared, no white pixel remains across the whole 450-pixel bar.
    EXPECT_EQ(captionPixels(Shot(5), 0, 450), 0);
}

TEST_F(ProgressTest, EachStepRepaintsTheWholeBarWithoutErasing)
{
    // The erase request paints nothing.
    DibSection target = CreateDibSection32(8, 8);
    // An 8 by 8 DIB is filled with magenta and handed to WM_ERASEBKGND. A nonzero result marks the
    // erase as handled, yet the magenta must stay untouched.
    CCompatibleDC dc(nullptr);
    ScopedSelect select(dc, target.bitmap.Get());
    dc.FillSolidRect(RECT{0, 0, 8, 8}, RGB(255, 0, 255));
    EXPECT_NE(bar.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get())), 0);
    EXPECT_TRUE(test::CaptureDC(dc, 0, 0, 8, 8).All(RECT{0, 0, 8, 8}, RGB(255, 0, 255)));

    bar.showCaption = 0;
    const Image tile = Tile();
    // Positions 1 to 9 fill 45 to 405 pixels. The first pixel must be the start colour, the last
    // filled pixel the last strip's colour, and the first empty pixel the tile.
    for (int position = 1; position < 10; ++position) {
        const Image image = Shot(position);
        const int filled = FilledWidth(position, 10, 450);
        const auto strips = ComputeGradientStrips(kPageStart, kPageEnd, filled);
        EXPECT_EQ(image.At(0, 10), kPageStart) << position;
        EXPECT_EQ(image.At(filled - 1, 10), strips.back().colour) << position;
        EXPECT_EQ(image.At(filled, 10), tile.At(filled % tile.width, 10 % tile.height)) << position;
    }
    // Going back also repaints all of it.
    const Image back = Shot(2);
    // At position 2 only 90 pixels are filled. x = 200 was gradient at higher positions, so
    // finding the tile there shows the track is repainted when the bar shrinks.
    EXPECT_EQ(back.At(200, 10), tile.At(200 % tile.width, 10 % tile.height));
}

// With equal ends, position 5 fills 225 pixels with the single start colour, and x = 225 already
// belongs to the track.
TEST_F(ProgressTest, EqualColoursFillTheBarWithTheStartColour)
{
    bar.showCaption = 0;
    bar.endColor = bar.startColor = RGB(30, 130, 60);
    const Image image = Shot(5);
    EXPECT_TRUE(image.All(RECT{0, 0, 225, image.height}, RGB(30, 130, 60)));
    EXPECT_NE(image.At(225, 10), RGB(30, 130, 60));
}

} // namespace
} // namespace quenx
