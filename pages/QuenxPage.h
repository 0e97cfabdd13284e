#pragma once
// What every wizard page shares: the page results, the common control ids and button pictures, the
// window icon, the first-paint hook, the text colour of plain static texts, staying in front, and
// the system-requirements page.
#include "app/SetupConfig.h"
#include "controls/BitmapDialog.h"
#include "controls/ButtonST.h"
#include "controls/Labels.h"
#include "controls/SoftBitmapButton.h"
#include "framework/Gdi.h"

#include <string>

namespace quenx {

// Page results the flows act on.
enum PageResult : INT_PTR {
    kPageFailed = -1,          // the page could not be created
    kPageSucceeded = 1,        // progress page: the job finished
    kPageCancel = IDCANCEL,    // Cancel (progress page: the job failed)
    kPageBack = 1000,
    kPageNext = 1001,          // Next, or Install on the licence and destination pages
    kPageCustomize = 1017,     // welcome page: choose folder and components
    kPageInstallNow = 1018,    // welcome page: install at once
    kPageLicence = 1038,       // open the licence page
};

// Controls several pages have.
enum CommonControl : int {
    kIdCancel = IDCANCEL,
    kIdBack = 1000,
    kIdNext = 1001,
    kIdRequirementsLink = 1020,
    kIdPageText = 1032,
    kIdAgreeBox = 1037,
    kIdLicenceLink = 1038,
    kIdAgreeText = 1042,
};

// Icons of the resource module.
enum PageIcon : UINT {
    kIconWindow = 128,
    kIconChecked = 131,
    kIconUnchecked = 132,
    kIconOptionOff = 137,
    kIconOptionOn = 138,
};

// The normal, pressed, hover and (optional) disabled pictures of a picture button.
struct ButtonPictures {
    UINT normal = 0;
    UINT pressed = 0;
    UINT hover = 0;
    UINT disabled = 0;
};
inline constexpr ButtonPictures kCustomizePictures{150, 151, 152};
inline constexpr ButtonPictures kInstallPictures{153, 154, 155};
inline constexpr ButtonPictures kInstallPicturesWithDisabled{153, 154, 155, 156};
inline constexpr ButtonPictures kBrowsePictures{157, 158, 159};
inline constexpr ButtonPictures kDarkCancelPictures{160, 161, 162};
inline constexpr ButtonPictures kBackPictures{163, 164, 165};
inline constexpr ButtonPictures kBackPicturesWithDisabled{163, 164, 165, 166};
inline constexpr ButtonPictures kNextPictures{167, 168, 169};
inline constexpr ButtonPictures kCancelPictures{171, 172, 173};
inline constexpr ButtonPictures kFinishPictures{174, 175, 176};

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kLinkUnderline = RGB(125, 125, 125);

// Icon 128 of the resource module at the small icon size.
UniqueIcon LoadPageIcon();
// Gives a picture button its pictures, scaled to the screen's DPI, and (optionally) its picture's size.
void SetButtonPictures(CSoftBitmapButton& button, const ButtonPictures& pictures, bool sizeToPicture = true);
// Label colour; with `hand` the system hand cursor over it, else the label's own fallback cursor.
void StyleLabel(CLabelEx& label, COLORREF colour);
void StyleLink(CLabelEx& label, COLORREF colour, bool hand);
// The link to the licence page: white, the hand cursor, underlined in grey.
void StyleLicenceLink(CLabelEx& link);
// A check box's icon: checked or not.
void SetCheckIcon(CButtonST& box, bool checked);
// The agreement box: a square of 16 pixels (scaled when the DPI scale counts) centred where the
// template put it.
void SizeAgreementBox(CButtonST& box);
// A click on the agreement box: the agreement flips and the box shows it.
void ToggleAgreement(CButtonST& box, SetupConfig& config = TheSetupConfig());
// An option button's icon: selected or not.
void SetOptionIcon(CButtonST& option, bool selected);
// Option buttons that draw their caption in `colour` in every state.
void SetOptionTextColour(CButtonST& option, COLORREF colour);
// Topmost, without moving or sizing.
void MakeTopmost(HWND page);
// Shows the "REQUIREMENT" page of the resource module over `page`, titled with the link's text.
void ShowRequirementsPage(HWND page, const CLabelEx& link);
// The text of a transparent static changed: repaint the page beneath it too.
void SetTransparentText(CWindow& control, const std::wstring& text);

// A wizard page on a skinned dialog base (CBitmapDialog or CXResizingDialog).
template <class Base>
class CQuenxPage : public Base {
public:
    explicit CQuenxPage(UINT templateId) : Base(templateId), icon(LoadPageIcon()) {}

    int firstPaint = 1;
    UniqueIcon icon;

protected:
    // Base initialisation and the small icon; pages go on from here.
    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        if (icon) this->SetIcon(icon.Get(), false);
        return TRUE;
    }
    // Runs once, on the page's first paint message, before the page paints.
    virtual void OnFirstPaint() {}
    // Enter leaves no page of the wizard: only its buttons do.
    void OnOK() override {}

    // Plain static texts in the setup's text colour over the picture (false: the base's answer).
    bool staticTextColour = true;

    BEGIN_MSG_MAP(CQuenxPage)
        MSG_WM_PAINT(OnPagePaint)
        MSG_WM_CTLCOLOR(OnPageCtlColor)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

private:
    void OnPagePaint()
    {
        this->SetMsgHandled(false);
        if (firstPaint == 1) {
            firstPaint = 0;
            OnFirstPaint();
        }
    }
    HBRUSH OnPageCtlColor(HDC dc, HWND, UINT kind)
    {
        if (!staticTextColour || kind != CTLCOLOR_STATIC) {
            this->SetMsgHandled(false);
            return nullptr;
        }
        ::SetTextColor(dc, TheSetupConfig().textColor);
        ::SetBkMode(dc, TRANSPARENT);
        return this->hollowBrush;
    }
};

} // namespace quenx
