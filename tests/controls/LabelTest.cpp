/*
 * Tests the skinned labels on a CRecordingPage that each test creates and shows. Shot sets a
 * label's text, repaints the page and its children at once, and captures the label's client area.
 * Measure uses the label font's metrics to work out where the text and its underline should lie.
 * The tests check where the underline lies and how long it is, the empty label,
 * PathLabelCharacterCount and the cut-off path text, click notification, the page font, the hover
 * cursor and the help hand cursor.
 */
#include "controls/BitmapDialog.h"
#include "controls/Labels.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/controls/ControlsTestRes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace quenx {
namespace {

using test::CaptureClient;
using test::Image;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(125, 125, 125);

struct TextGeometry {
    int y = 0;       // top of the text
    int height = 0;  // character height
    int width = 0;   // width of the whole text
};

// Selects the label's own font into a client DC so the metrics match the drawing; the text is
// centred vertically, so a client 30 pixels high with tmHeight 16 gives y = 7.
TextGeometry Measure(HWND label, const std::wstring& text)
{
    CClientDC dc(label);
    ScopedSelect font(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT client{};
    ::GetClientRect(label, &client);
    return TextGeometry{(client.bottom - metrics.tmHeight) / 2, metrics.tmHeight, extent.cx};
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.Create());
        test::ShowTestWindow(page.Hwnd());
    }
    Image Shot(const CWindow& label, const std::wstring& text)
    {
        label.SetWindowText(text);
        ::RedrawWindow(page.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return CaptureClient(label.Hwnd());
    }

    test::CRecordingPage page;  // no picture: the background is the dialog colour
    // With no picture, the colour every non-ink pixel is compared against.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
};

TEST_F(LabelTest, UnderlineLiesOnePixelBelowTheTextFromTwoPixelsLeftOfIt)
{
    CLabelEx label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_T_LABEL, page.Hwnd()));
    label.labelTextColor = kWhite;
    label.underline = 1;
    label.underlineColor = kGrey;
    const std::wstring text = L"Licence";
    const Image image = Shot(label, text);
    const TextGeometry g = Measure(label.Hwnd(), text);
    // One row below the text's bottom: with y 7 and height 16, the underline is expected on row
    // 24.
    const int lineY = g.y + g.height + 1;
    ASSERT_LT(lineY, image.height);

    // Grey from x = 2 up to, but not including, 2 + width, with no grey at x = 1 or at the end;
    // the total count of grey pixels equal to the width proves it is a single row.
    EXPECT_TRUE(image.All(RECT{2, lineY, 2 + g.width, lineY + 1}, kGrey));
    EXPECT_NE(image.At(1, lineY), kGrey);
    EXPECT_NE(image.At(2 + g.width, lineY), kGrey);
    EXPECT_EQ(image.Count(RECT{0, 0, image.width, image.height}, kGrey), g.width) << "no other grey pixels";
    // InkBox bounds the pixels above the underline that differ from the page colour.
    const RECT ink = test::InkBox(image, RECT{0, 0, image.width, lineY}, face);
    EXPECT_GE(ink.left, 4) << "text starts at x = 4";
    EXPECT_GE(ink.top, g.y);
    EXPECT_GT(image.Count(RECT{0, 0, image.width, lineY}, kWhite), 0) << "white text";
}

TEST_F(LabelTest, EmptyLabelDrawsNothingEvenWithUnderline)
{
    CLabelEx label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_T_LABEL, page.Hwnd()));
    label.underline = 1;
    const Image image = Shot(label, L"");
    // Every pixel stays the page colour.
    EXPECT_TRUE(image.All(RECT{0, 0, image.width, image.height}, face));
}

TEST(PathLabel, CharacterCountFollowsTheEstimatedWidth)
{
    struct Case {
        int width;
        int average;
        bool fixedPitch;
        int count;
    } cases[] = {
        {200, 6, false, 16},  // 200 / 12
        {200, 6, true, 22},   // 200 / 9
        {11, 6, false, 0},    {-5, 6, false, 0}, {200, 0, false, INT_MAX}, {200, 1, true, 200}, {200, 1, false, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathLabelCharacterCount(c.width, c.average, c.fixedPitch), c.count)
            << c.width << "/" << c.average << (c.fixedPitch ? " fixed" : " proportional");
}

TEST_F(LabelTest, PathLabelCutsTheTextAtTheComputedWidthAndUnderlinesAllOfIt)
{
    CLabelPath label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_T_PATH, page.Hwnd()));
    label.underline = 1;
    label.underlineColor = kGrey;
    std::wstring path = L"C:\\";
    while (path.size() < 80) path += L"Corvane\\";
    path.resize(80);

    CClientDC dc(label.Hwnd());
    ScopedSelect font(dc, label.GetFont());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int width = label.ClientSize().cx;
    // The TMPF_FIXED_PITCH bit is set for variable-pitch fonts, so a clear bit is what passes true
    // as fixedPitch.
    const int count = PathLabelCharacterCount(width, metrics.tmAveCharWidth,
                                              (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0);
    // Between 3 and 79 characters, so the text is cut and the drawn prefix can be compared with
    // its extents.
    ASSERT_GT(count, 2);
    ASSERT_LT(count, 80);
    const auto extent = [&](int characters) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, path.c_str(), characters, &size);
        return static_cast<int>(size.cx);
    };

    const Image image = Shot(label, path);
    const TextGeometry g = Measure(label.Hwnd(), path);
    const int lineY = g.y + g.height + 1;
    const RECT ink = test::InkBox(image, RECT{0, 0, image.width, lineY}, face);
    // Drawing starts at x = 4; the right edge of the ink must lie past count - 1 characters and no
    // further than count characters plus one pixel.
    EXPECT_GT(ink.right, 4 + extent(count - 1)) << count << " characters drawn";
    EXPECT_LE(ink.right, 4 + extent(count) + 1) << "and no more";
    // The underline is as long as the whole text: here it reaches the label's right edge.
    EXPECT_TRUE(image.All(RECT{2, lineY, image.width, lineY + 1}, kGrey));

    const std::wstring shortPath = L"C:\\Corvane";
    const Image whole = Shot(label, shortPath);
    const RECT shortInk = test::InkBox(whole, RECT{0, 0, whole.width, lineY}, face);
    EXPECT_LE(shortInk.right, 4 + extent(static_cast<int>(shortPath.size())) + 1);
    EXPECT_GT(shortInk.right, 4 + extent(static_cast<int>(shortPath.size()) - 1)) << "a short text is drawn whole";
}

TEST_F(LabelTest, LabelsNotifyClicksTakeThePageFontAndShowTheirCursor)
{
    CLabelEx label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_T_LABEL, page.Hwnd()));
    EXPECT_TRUE(label.Style() & SS_NOTIFY);
    EXPECT_EQ(label.GetFont(), page.GetFont());

    // A button press and release at (2, 2) form the click that should send STN_CLICKED to the
    // page.
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_GE(page.Count(IDC_T_LABEL, STN_CLICKED), 1) << "STN_CLICKED reaches the page";

    const auto query = [&] {
        // Asks the label, as over its client area during a mouse move, whether it sets the cursor;
        // TRUE means it did.
        return label.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(label.Hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    EXPECT_EQ(query(), FALSE) << "no hover cursor: not handled";
    HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    label.SetHoverCursor(hand);
    EXPECT_EQ(query(), TRUE);
    EXPECT_EQ(::GetCursor(), hand);
}

TEST(LabelCursor, HelpHandCursorIsMissingWithoutTheHelpProgram)
{
    test::ScopedFolder folder;
    // No cursor is returned from an empty folder or from an empty path.
    EXPECT_FALSE(LoadHelpHandCursor(folder.Path()));
    EXPECT_FALSE(LoadHelpHandCursor(L""));
    // No cursor given: the label takes the hand of the Windows folder's help program when that program
    // has one, and none otherwise; a cursor given before is let go either way.
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const bool helpProgramHasTheHand = static_cast<bool>(LoadHelpHandCursor(windows));
    const HCURSOR given = ::LoadCursorW(nullptr, IDC_HAND);
    CLabelEx label;
    label.SetHoverCursor(given);
    // Clearing with nullptr lets go of the cursor given before; what is left depends only on the
    // help program's hand found above.
    label.SetHoverCursor(nullptr);
    EXPECT_EQ(label.hoverCursor != nullptr, helpProgramHasTheHand);
    EXPECT_NE(label.hoverCursor, given);
}

} // namespace
} // namespace quenx
