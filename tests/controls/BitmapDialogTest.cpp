/*
 * Checks that the skinned dialog stretches its background picture over the client, keeps an old
 * picture when a new one fails to load, erases with the button-face colour when it has no picture,
 * and hands out a hollow brush with transparent text only to statics and buttons while a picture
 * is set. Each test opens a dialog, loads a picture, forces a repaint that paints at once, and
 * compares the captured pixels with the quadrant layout from QuadrantAt.
 */
#include "controls/BitmapDialog.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ControlsTestRes.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace quenx {
namespace {

using test::CaptureClient;
using test::Image;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// The quadrant picture stretched over a client of `width` × `height`: the colour at (x, y).
COLORREF QuadrantAt(int x, int y, int width, int height)
{
    // Maps the pixel back onto a 40 × 30 source whose halves split at 20 and 15. For a 240-wide
    // client, x = 119 gives 4760 / 240 = 19 (left) and x = 120 gives 20 (right); rows work the
    // same way with 30.
    const bool right = x * 40 / width >= 20;
    const bool bottom = y * 30 / height >= 15;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

void ExpectQuadrants(const Image& image, const char* when)
{
    const int w = image.width;
    const int h = image.height;
    // Samples the four corners and the pixels two apart around the centre, never the seam itself,
    // so rounding in the stretch at the boundary cannot fail the check. At 330 wide, x = 164 maps
    // to 19 and x = 166 maps to 20.
    const POINT samples[] = {{0, 0},         {w - 1, 0},     {0, h - 1},     {w - 1, h - 1}, {w / 2 - 1, h / 2 - 1},
                             {w / 2 + 1, h / 2 - 1}, {w / 2 - 1, h / 2 + 1}, {w / 2 + 1, h / 2 + 1}};
    for (const POINT& p : samples)
        EXPECT_EQ(image.At(p.x, p.y), QuadrantAt(p.x, p.y, w, h)) << when << " at " << p.x << "," << p.y;
}

class BitmapDialogTest : public ::testing::Test {
protected:
    // A width or height of 0 keeps the template's own size, because ShowTestWindow then adds
    // SWP_NOSIZE.
    void Open(UINT templateId, int width = 0, int height = 0)
    {
        dialog = std::make_unique<CBitmapDialog>(templateId);
        ASSERT_TRUE(dialog->Create());
        test::ShowTestWindow(dialog->Hwnd(), width, height);
    }
    // Resizes only for a positive width, then invalidates with erase and paints at once with
    // RDW_UPDATENOW, children included, so a capture taken right after sees the new frame.
    void Repaint(int width = 0, int height = 0)
    {
        if (width > 0)
            ::SetWindowPos(dialog->Hwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::RedrawWindow(dialog->Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    std::unique_ptr<CBitmapDialog> dialog;
};

TEST_F(BitmapDialogTest, BackgroundIsStretchedToTheClientSize)
{
    Open(IDD_TEST_EMPTY, 240, 180);
    ASSERT_TRUE(dialog->LoadBackground(IDB_TEST_QUAD24));
    EXPECT_EQ(dialog->backgroundMode, 1);
    Repaint();
    ExpectQuadrants(CaptureClient(dialog->Hwnd()), "240 x 180");
    Repaint(330, 150);
    const Image wider = CaptureClient(dialog->Hwnd());
    EXPECT_EQ(wider.width, 330);
    ExpectQuadrants(wider, "330 x 150");
}

TEST_F(BitmapDialogTest, MissingBitmapKeepsThePreviousPicture)
{
    Open(IDD_TEST_EMPTY, 200, 100);
    ASSERT_TRUE(dialog->LoadBackground(IDB_TEST_QUAD24));
    // A failed load must return false and leave the earlier pixels in place, which the repaint
    // below confirms.
    EXPECT_FALSE(dialog->LoadBackground(IDB_TEST_MISSING));
    EXPECT_TRUE(dialog->background.HasPixels());
    Repaint();
    ExpectQuadrants(CaptureClient(dialog->Hwnd()), "after a missing id");
}

TEST_F(BitmapDialogTest, WithoutPictureThePageErasesWithTheDialogColour)
{
    Open(IDD_TEST_EMPTY, 120, 80);
    Repaint();
    const Image image = CaptureClient(dialog->Hwnd());
    EXPECT_TRUE(image.All(RECT{0, 0, image.width, image.height}, ::GetSysColor(COLOR_BTNFACE)));
}

TEST_F(BitmapDialogTest, PicturesOfEveryDepthDrawExactly)
{
    const UINT ids[] = {IDB_TEST_QUAD8, IDB_TEST_QUAD24, IDB_TEST_QUAD32};
    Open(IDD_TEST_EMPTY, 160, 120);
    for (UINT id : ids) {
        ASSERT_TRUE(dialog->LoadBackground(id));
        Repaint();
        ExpectQuadrants(CaptureClient(dialog->Hwnd()), id == IDB_TEST_QUAD8 ? "8-bit" : "deeper");
    }
    ASSERT_TRUE(dialog->LoadBackground(IDB_TEST_QUAD8));
    EXPECT_EQ(dialog->background.BitsPerPixel(), 8);
    ASSERT_NE(dialog->background.Palette(), nullptr);
    // On a 32-bit screen realising the palette changes nothing: the query answers false, and an
    // announcement from another window is handled without repainting.
    ::ValidateRect(dialog->Hwnd(), nullptr);
    // The update region is cleared first, so any region found afterwards can only come from these
    // two palette messages.
    EXPECT_EQ(dialog->SendMessage(WM_QUERYNEWPALETTE), FALSE);
    EXPECT_FALSE(::GetUpdateRect(dialog->Hwnd(), nullptr, FALSE));
    // Passing the desktop window as wParam makes the notice come from a window other than the
    // dialog.
    dialog->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(::GetDesktopWindow()));
    EXPECT_FALSE(::GetUpdateRect(dialog->Hwnd(), nullptr, FALSE)) << "nothing to repaint";
}

TEST_F(BitmapDialogTest, ColourQueriesMakeStaticsAndButtonsTransparent)
{
    Open(IDD_TEST_PAGE);
    struct Case {
        UINT message;
        int control;
        bool transparent;
        const char* name;
    } cases[] = {
        {WM_CTLCOLORSTATIC, IDC_T_STATIC, true, "static text"},
        {WM_CTLCOLORSTATIC, IDC_T_CHECK, true, "check box"},
        {WM_CTLCOLORBTN, IDC_T_PUSH, true, "button"},
        {WM_CTLCOLORSTATIC, IDC_T_TRACKBAR, false, "trackbar keeps its own background"},
        {WM_CTLCOLOREDIT, IDC_T_EDIT, false, "edit box"},
    };
    // The first pass runs before any picture is loaded, where every control must get the normal
    // colours; only the second pass expects the hollow brush.
    for (bool withPicture : {false, true}) {
        if (withPicture) {
            ASSERT_TRUE(dialog->LoadBackground(IDB_TEST_QUAD24));
        }
        for (const Case& c : cases) {
            HWND control = dialog->GetDlgItem(c.control);
            DibSection target = CreateDibSection32(4, 4);
            // The DC starts opaque, so reading TRANSPARENT afterwards proves the handler switched
            // it.
            CCompatibleDC dc(nullptr);
            ::SetBkMode(dc, OPAQUE);
            const auto brush = reinterpret_cast<HBRUSH>(
                dialog->SendMessage(c.message, reinterpret_cast<WPARAM>(dc.Get()), reinterpret_cast<LPARAM>(control)));
            const bool transparent = withPicture && c.transparent;
            EXPECT_EQ(brush == dialog->hollowBrush, transparent) << c.name << (withPicture ? " on a picture" : "");
            EXPECT_EQ(::GetBkMode(dc) == TRANSPARENT, transparent) << c.name;
        }
    }
}

TEST_F(BitmapDialogTest, CheckBoxAndStaticAreDrawnOverThePicture)
{
    Open(IDD_TEST_PAGE);
    ASSERT_TRUE(dialog->LoadBackground(IDB_TEST_QUAD24));
    Repaint();
    const Image image = CaptureClient(dialog->Hwnd());
    for (int id : {IDC_T_CHECK, IDC_T_STATIC}) {
        const RECT rect = test::ChildRect(dialog->GetDlgItem(id));
        // The right end of the control holds no text: the picture shows through.
        const int x = rect.right - 3;
        // Three pixels in from the right edge and halfway down is a spot with none of the
        // control's text, where the captured colour must equal the stretched picture.
        const int y = (rect.top + rect.bottom) / 2;
        EXPECT_EQ(image.At(x, y), QuadrantAt(x, y, image.width, image.height)) << "control " << id;
    }
}

} // namespace
} // namespace quenx
