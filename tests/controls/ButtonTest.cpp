/*
 * Exercises the owner-drawn button classes on a page that records commands: how subclassing reads
 * and replaces the button type, how check state and clicks reach the page, and how the pressed,
 * hover, disabled and transparent looks show up in captured pixels. Bind gives each CButtonST
 * distinct background and text colours, so one sampled pixel tells the states apart, and Shot
 * repaints before it captures. The bitmap-button tests reuse the page and check that each state
 * shows its own picture, that missing pictures fall back to the normal one, and that pictures
 * scale with the DPI.
 */
#include "controls/BitmapDialog.h"
#include "controls/ButtonST.h"
#include "controls/SoftBitmapButton.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ControlsTestRes.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <memory>

namespace quenx {
namespace {

using test::CaptureClient;
using test::Image;
using test::PumpUntil;

constexpr COLORREF kNormalBack = RGB(10, 20, 30);
constexpr COLORREF kOverBack = RGB(40, 200, 90);
constexpr COLORREF kText = RGB(250, 0, 250);

// Pixels of a clearly blue hue (the brand colours of the icons).
int BluePixels(const Image& image, const RECT& area)
{
    // Counts a pixel when blue beats red by more than 60 and green by more than 30, so RGB(40, 90,
    // 200) counts and a grey such as RGB(128, 128, 128) does not.
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = image.At(x, y);
            if (GetBValue(c) > GetRValue(c) + 60 && GetBValue(c) > GetGValue(c) + 30) ++count;
        }
    return count;
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.Create());
        test::ShowTestWindow(page.Hwnd());
    }
    // A CButtonST on template control `id`, with distinct colours and the check icon.
    std::unique_ptr<CButtonST> Bind(int id, UINT icon = IDI_CHECK_ON)
    {
        auto button = std::make_unique<CButtonST>();
        EXPECT_TRUE(button->SubclassDlgItem(id, page.Hwnd()));
        // Normal and focus share one colour, so keyboard focus cannot change the sampled
        // background; the text colour is the same in both states, so counting it does not depend
        // on hover.
        button->normalBackground = button->focusBackground = kNormalBack;
        button->overBackground = kOverBack;
        button->normalText = button->overText = kText;
        button->SetStateIcon(icon);
        return button;
    }
    // Repaints synchronously before capturing, so the image reflects the state just set.
    Image Shot(const CWindow& button)
    {
        ::RedrawWindow(button.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return CaptureClient(button.Hwnd());
    }
    // The left 30 pixels are taken as the icon's area; the disabled test treats the caption as
    // starting at x = 30.
    static RECT IconArea(const Image& image) { return RECT{0, 0, 30, image.height}; }

    test::CRecordingPage page;
};

TEST_F(ButtonTest, SubclassingRecordsTheTypeAndMakesTheButtonOwnerDrawn)
{
    struct Case {
        int id;
        UINT styleType;
        int isCheckBox;
        int isDefault;
        UINT dialogCode;
    } cases[] = {
        {IDC_T_ICONCHECK, BS_AUTOCHECKBOX, 1, 0, DLGC_UNDEFPUSHBUTTON},
        {IDC_T_DEFAULT, BS_PUSHBUTTON, 0, 1, DLGC_DEFPUSHBUTTON},
        {IDC_T_ROW, BS_PUSHBUTTON, 0, 0, DLGC_UNDEFPUSHBUTTON},
        {IDC_T_RADIO, BS_AUTORADIOBUTTON, 0, 0, DLGC_UNDEFPUSHBUTTON},
    };
    for (const Case& c : cases) {
        auto button = Bind(c.id);
        EXPECT_EQ(button->styleType, c.styleType) << c.id;
        EXPECT_EQ(button->isCheckBox, c.isCheckBox) << c.id;
        EXPECT_EQ(button->isDefault, c.isDefault) << c.id;
        // Whatever type the template gave, the window style after subclassing is BS_OWNERDRAW,
        // while styleType keeps the original type.
        EXPECT_EQ(button->Style() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW)) << c.id;
        // Only the bit for the expected code is tested, since WM_GETDLGCODE can return other flags
        // with it.
        EXPECT_TRUE(button->SendMessage(WM_GETDLGCODE) & c.dialogCode) << c.id;
    }
    auto row = Bind(IDC_T_ROW);
    // Setting the default style updates isDefault without losing BS_OWNERDRAW; setting the plain
    // push style clears isDefault again.
    row->SetButtonStyle(BS_DEFPUSHBUTTON);
    EXPECT_EQ(row->isDefault, 1);
    EXPECT_EQ(row->Style() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW)) << "stays owner-drawn";
    row->SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_EQ(row->isDefault, 0);
}

TEST_F(ButtonTest, CheckBoxKeepsItsCheckedStateAndClicksReachThePage)
{
    auto check = Bind(IDC_T_ICONCHECK);
    struct Case {
        WPARAM state;
        int checked;
    } cases[] = {{BST_CHECKED, 1}, {BST_UNCHECKED, 0}, {BST_INDETERMINATE, 1}, {BST_UNCHECKED, 0}};
    for (const Case& c : cases) {
        check->SetCheck(static_cast<int>(c.state));
        EXPECT_EQ(check->checked, c.checked);
        EXPECT_EQ(check->GetCheck(), c.checked);
    }
    // Each BM_CLICK toggles the check box and sends BN_CLICKED to the page, which has recorded two
    // by the end.
    check->SendMessage(BM_CLICK);
    EXPECT_EQ(check->checked, 1);
    check->SendMessage(BM_CLICK);
    EXPECT_EQ(check->checked, 0);
    EXPECT_EQ(page.Count(IDC_T_ICONCHECK, BN_CLICKED), 2);

    // A component row created with the push-button style is not a check box.
    auto row = Bind(IDC_T_ROW);
    // A push-style row ignores SetCheck and clicks, yet its click still reaches the page once.
    row->SetCheck(BST_CHECKED);
    EXPECT_EQ(row->checked, 0);
    row->SendMessage(BM_CLICK);
    EXPECT_EQ(row->checked, 0);
    EXPECT_EQ(page.Count(IDC_T_ROW, BN_CLICKED), 1);
}

TEST_F(ButtonTest, CheckedCheckBoxDrawsPressedWithoutMovingItsIcon)
{
    auto check = Bind(IDC_T_ICONCHECK);
    const Image plain = Shot(*check);
    // The pixel at (width − 2, 1) lies clear of the icon and the caption, so it shows only the
    // background.
    EXPECT_EQ(plain.At(plain.width - 2, 1), kNormalBack);
    // InkBox against the background finds where the icon was drawn, so positions can be compared
    // between states.
    const RECT icon = test::InkBox(plain, IconArea(plain), kNormalBack);

    check->SetCheck(BST_CHECKED);
    const Image checked = Shot(*check);
    EXPECT_EQ(checked.At(checked.width - 2, 1), kOverBack) << "pressed look";
    const RECT checkedIcon = test::InkBox(checked, IconArea(checked), kOverBack);
    // A checked box shows the pressed colour but draws its icon at the unchanged position.
    EXPECT_EQ(checkedIcon.left, icon.left);
    EXPECT_EQ(checkedIcon.top, icon.top);

    // A held push-style row shows pressed with its icon moved one pixel right and down.
    auto row = Bind(IDC_T_ROW);
    const Image rowPlain = Shot(*row);
    const RECT rowIcon = test::InkBox(rowPlain, IconArea(rowPlain), kNormalBack);
    EXPECT_EQ(rowIcon.left, 3) << "icon 3 pixels from the left edge";
    row->SetState(true);
    const Image held = Shot(*row);
    EXPECT_EQ(held.At(held.width - 2, 1), kOverBack);
    const RECT heldIcon = test::InkBox(held, IconArea(held), kOverBack);
    // A held row, by contrast, moves its icon one pixel right and down from its place 3 pixels off
    // the left edge.
    EXPECT_EQ(heldIcon.left, rowIcon.left + 1);
    EXPECT_EQ(heldIcon.top, rowIcon.top + 1);
    row->SetState(false);
    EXPECT_EQ(Shot(*row).At(2, 1), kNormalBack) << "released: normal again";
}

TEST_F(ButtonTest, DisabledCaptionIsEmbossedAndIconGreyed)
{
    auto row = Bind(IDC_T_ROW);
    const Image enabled = Shot(*row);
    const RECT all{0, 0, enabled.width, enabled.height};
    EXPECT_GT(enabled.Count(all, kText), 0);
    EXPECT_GT(BluePixels(enabled, IconArea(enabled)), 20) << "the check icon's blue";
    row->EnableWindow(false);
    const Image disabled = Shot(*row);
    EXPECT_EQ(row->disabled, 1);
    // Disabled text uses no normal text colour; the caption right of x = 30 must show both the 3D
    // highlight and the 3D shadow colours.
    EXPECT_EQ(disabled.Count(all, kText), 0) << "no normal text colour";
    const RECT caption{30, 0, disabled.width, disabled.height};
    EXPECT_GT(disabled.Count(caption, ::GetSysColor(COLOR_3DHILIGHT)), 0) << "highlight";
    EXPECT_GT(disabled.Count(caption, ::GetSysColor(COLOR_3DSHADOW)), 0) << "shadow";
    // Takes the right edge of all ink in the caption; its last column holds no shadow colour, so
    // the highlight copy is drawn one pixel right of the shadow copy.
    const RECT highlight = test::InkBox(disabled, caption, kNormalBack);
    EXPECT_EQ(disabled.Count(RECT{highlight.right - 1, 0, highlight.right, disabled.height},
                             ::GetSysColor(COLOR_3DSHADOW)), 0)
        << "the highlight lies one pixel further right than the shadow";
    // Once greyed, no pixel of the icon area keeps a clear blue hue.
    EXPECT_EQ(BluePixels(disabled, IconArea(disabled)), 0) << "greyed icon";
}

TEST_F(ButtonTest, HoverHighlightsUntilTheMouseLeavesAlsoOnAnInactivePage)
{
    auto row = Bind(IDC_T_ROW);
    // Another window of the thread is active: the button tracks anyway (alwaysTrack).
    CBitmapDialog other(IDD_TEST_EMPTY);
    ASSERT_TRUE(other.Create());
    ::SetWindowPos(other.Hwnd(), HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetActiveWindow(other.Hwnd());

    const RECT screen = row->WindowRect();
    const POINT inside{(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};
    // Held button and not yet over it: nothing happens.
    ::SetCursorPos(inside.x, inside.y);
    // The cursor is placed inside the button first; a move with the left button held must not set
    // mouseOver.
    row->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(row->mouseOver, 0);

    // A move with no button held starts hover, and the next paint uses the hover colour.
    row->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(row->mouseOver, 1);
    EXPECT_EQ(Shot(*row).At(row->ClientSize().cx - 2, 1), kOverBack);

    ::SetCursorPos(5, 5);
    // Moving the real cursor outside lets the leave notification arrive; PumpUntil keeps handling
    // messages until mouseOver drops, and the test fails if it never does.
    EXPECT_TRUE(PumpUntil([&] { return row->mouseOver == 0; })) << "mouse-leave notification";
    EXPECT_EQ(Shot(*row).At(row->ClientSize().cx - 2, 1), kNormalBack);
}

TEST_F(ButtonTest, TransparentButtonShowsTheParentsPicture)
{
    ASSERT_TRUE(page.LoadBackground(IDB_TEST_QUAD24));
    auto row = Bind(IDC_T_ROW);
    // With the parent's background the row paints none of its own colours, so its corner pixels
    // show the page's picture.
    row->UseParentBackground();
    const Image image = Shot(*row);
    // The row lies in the page's bottom-left quadrant (blue).
    EXPECT_EQ(image.At(image.width - 2, 1), RGB(0, 0, 255));
    EXPECT_EQ(image.At(image.width - 2, image.height - 2), RGB(0, 0, 255));

    // A shade button paints no background of its own either.
    CShadeButtonST shade;
    ASSERT_TRUE(shade.SubclassDlgItem(IDC_T_ICONCHECK, page.Hwnd()));
    shade.UseParentBackground();
    const Image shaded = Shot(shade);
    const RECT rect = test::ChildRect(shade.Hwnd());
    const Image pageShot = CaptureClient(page.Hwnd());
    // The shade button's corner pixel must match the page's pixel at the same spot, mapped into
    // page coordinates with ChildRect.
    EXPECT_EQ(shaded.At(shaded.width - 2, 1), pageShot.At(rect.right - 2, rect.top + 1));
}

class SoftBitmapButtonTest : public ButtonTest {
protected:
    void Bind(UINT normal, UINT pressed, UINT hover, UINT disabled)
    {
        ASSERT_TRUE(button.SubclassDlgItem(IDC_T_BITMAP, page.Hwnd()));
        ASSERT_TRUE(button.LoadBitmaps(normal, pressed, hover, disabled));
        // SizeToContent resizes the control to the normal picture, which these tests expect to be
        // 20 × 10.
        button.SizeToContent();
    }
    COLORREF Centre()
    {
        const Image image = Shot(button);
        return image.At(image.width / 2, image.height / 2);
    }

    CSoftBitmapButton button;
};

constexpr COLORREF kNormalPicture = RGB(200, 0, 0);
constexpr COLORREF kPressedPicture = RGB(0, 160, 0);
constexpr COLORREF kHoverPicture = RGB(0, 0, 200);
constexpr COLORREF kDisabledPicture = RGB(200, 200, 0);

TEST_F(SoftBitmapButtonTest, EachStateShowsItsPicture)
{
    Bind(IDB_TEST_STATE_NORMAL, IDB_TEST_STATE_PRESSED, IDB_TEST_STATE_HOVER, IDB_TEST_STATE_DISABLED);
    EXPECT_EQ(button.ClientSize().cx, 20);
    EXPECT_EQ(button.ClientSize().cy, 10);
    EXPECT_EQ(button.Style() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(Centre(), kNormalPicture);
    // The states are visited one at a time, releasing and leaving before the next, so only one
    // look applies to each capture.
    button.SetState(true);
    EXPECT_EQ(Centre(), kPressedPicture);
    button.SetState(false);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(button.mouseOver, 1);
    EXPECT_EQ(Centre(), kHoverPicture);
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(button.mouseOver, 0);
    EXPECT_EQ(Centre(), kNormalPicture);
    button.EnableWindow(false);
    EXPECT_EQ(Centre(), kDisabledPicture);
}

TEST_F(SoftBitmapButtonTest, MissingPicturesFallBackToTheNormalOne)
{
    // Zero ids leave the hover and disabled pictures unset, and those states then draw the normal
    // picture.
    Bind(IDB_TEST_STATE_NORMAL, IDB_TEST_STATE_PRESSED, 0, 0);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(Centre(), kNormalPicture) << "no hover picture";
    button.SendMessage(WM_MOUSELEAVE);
    button.EnableWindow(false);
    EXPECT_EQ(Centre(), kNormalPicture) << "no disabled picture";
    // Without a normal picture the whole load fails.
    EXPECT_FALSE(CSoftBitmapButton().LoadBitmaps(IDB_TEST_MISSING)) << "no normal picture";
}

TEST_F(SoftBitmapButtonTest, PicturesAreScaledToTheDpi)
{
    // At a scale of 2.0 the 20 × 10 pictures become 40 × 20, and every pixel stays the normal
    // colour, so the scaling adds no blended edge.
    test::ScopedDpiScale scale(2.0);
    Bind(IDB_TEST_STATE_NORMAL, IDB_TEST_STATE_PRESSED, IDB_TEST_STATE_HOVER, 0);
    EXPECT_EQ(button.ClientSize().cx, 40);
    EXPECT_EQ(button.ClientSize().cy, 20);
    const Image image = Shot(button);
    EXPECT_TRUE(image.All(RECT{0, 0, 40, 20}, kNormalPicture));
}

} // namespace
} // namespace quenx
