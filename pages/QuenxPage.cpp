/*
 * Implements the helpers the pages call from OnInitDialog and their click handlers. They cover
 * picture buttons, label and link colours, check and option icons, the DPI-scaled agreement box,
 * staying topmost, the modal requirements page and repainting under transparent text. The helpers
 * keep no state of their own. Only ToggleAgreement changes setup state, flipping licenceAgreed in
 * the SetupConfig it is given.
 */
#include "pages/QuenxPage.h"

#include "app/MessageTable.h"
#include "controls/Dpi.h"
#include "controls/HtmlDlg.h"
#include "framework/Paths.h"
#include "framework/WinApp.h"

namespace quenx {
namespace {

constexpr wchar_t kRequirementsPage[] = L"REQUIREMENT";
constexpr int kAgreementBoxSide = 16;

} // namespace

UniqueIcon LoadPageIcon()
{
    // If LoadImageW fails, the UniqueIcon is empty, and CQuenxPage checks for that before calling
    // SetIcon.
    return UniqueIcon(static_cast<HICON>(::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(kIconWindow), IMAGE_ICON,
                                                      ::GetSystemMetrics(SM_CXSMICON),
                                                      ::GetSystemMetrics(SM_CYSMICON), 0)));
}

void SetButtonPictures(CSoftBitmapButton& button, const ButtonPictures& pictures, bool sizeToPicture)
{
    button.LoadBitmaps(pictures.normal, pictures.pressed, pictures.hover, pictures.disabled);
    // With sizeToPicture false, the button keeps the size the template gave it.
    if (sizeToPicture) button.SizeToContent();
}

void StyleLabel(CLabelEx& label, COLORREF colour)
{
    label.labelTextColor = colour;
    // Before the window exists, only the colour is stored; nothing is invalidated.
    if (label.Hwnd()) label.Invalidate(false);
}

void StyleLink(CLabelEx& label, COLORREF colour, bool hand)
{
    StyleLabel(label, colour);
    // A null cursor hands the choice to the label's own fallback cursor.
    label.SetHoverCursor(hand ? ::LoadCursorW(nullptr, IDC_HAND) : nullptr);
}

void StyleLicenceLink(CLabelEx& link)
{
    StyleLink(link, kWhite, true);
    link.underline = 1;
    link.underlineColor = kLinkUnderline;
}

void SetCheckIcon(CButtonST& box, bool checked)
{
    box.SetStateIcon(checked ? kIconChecked : kIconUnchecked);
}

void SizeAgreementBox(CButtonST& box)
{
    if (!box.Hwnd()) return;
    // The box keeps the centre of its template rectangle. For example, left 10 and right 30 give
    // centreX 20, so a side of 16 places the box from 12 to 28.
    const int side = ScaleByDpi(kAgreementBoxSide);
    const RECT rect = box.RectInParent();
    const int centreX = (rect.left + rect.right) / 2;
    const int centreY = (rect.top + rect.bottom) / 2;
    ::MoveWindow(box.Hwnd(), centreX - side / 2, centreY - side / 2, side, side, TRUE);
}

void ToggleAgreement(CButtonST& box, SetupConfig& config)
{
    // The flag is flipped first, so the icon always shows the new state.
    config.licenceAgreed = !config.licenceAgreed;
    SetCheckIcon(box, config.licenceAgreed);
}

void SetOptionIcon(CButtonST& option, bool selected)
{
    option.SetStateIcon(selected ? kIconOptionOn : kIconOptionOff);
}

void SetOptionTextColour(CButtonST& option, COLORREF colour)
{
    // One colour for normal, hover and focus, so the caption never changes colour as the mouse or
    // focus moves.
    option.normalText = colour;
    option.overText = colour;
    option.focusText = colour;
}

void MakeTopmost(HWND page)
{
    ::SetWindowPos(page, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void ShowRequirementsPage(HWND page, const CLabelEx& link)
{
    CHtmlDlg dialog;
    dialog.resourceName = kRequirementsPage;
    dialog.title = link.GetWindowText();
    dialog.modulePath = MessageTable::Instance().ModulePath();
    // The page's client rectangle: the dialog opens at the page's size, then is centred.
    ::GetClientRect(page, &dialog.initialRect);
    // Owned by the page, which waits (disabled) until it closes and which it stays in front of.
    dialog.DoModal(page);
}

void SetTransparentText(CWindow& control, const std::wstring& text)
{
    control.SetWindowText(text);
    HWND parent = control.GetParent();
    if (!parent) return;
    const RECT rect = control.RectInParent();
    ::InvalidateRect(parent, &rect, TRUE);
}

} // namespace quenx
