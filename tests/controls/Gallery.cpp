// The gallery: every skinned control on a skinned page with the setup's own pictures, written as
// screenshots (BMP) into the folder given on the command line. tools/gallery.sh runs it under Xvfb.
//
//   ControlsGallery.exe OUTPUT_FOLDER
#include "controls/BitmapDialog.h"
#include "controls/ButtonST.h"
#include "controls/Dpi.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/Labels.h"
#include "controls/SoftBitmapButton.h"
#include "controls/XResizingDialog.h"
#include "framework/Paths.h"
#include "framework/WinApp.h"
#include "job/InstallStage.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/support/WindowCapture.h"

#include "res/resource.h"

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>

namespace quenx {
namespace {

// Ink for text on light areas of the page pictures; white for text drawn over dark areas.
constexpr COLORREF kInk = RGB(0x1B, 0x2A, 0x3C);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The output folder, set once in wmain; g_shots counts the files written and decides the exit
// code.
std::wstring g_output;
int g_shots = 0;

void Settle(HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test::PumpMessages(std::chrono::milliseconds(80));
}

void Shoot(HWND window, const wchar_t* name)
{
    Settle(window);
    // The file is written as OUTPUT_FOLDER\name.bmp, and its path is printed on success.
    const std::wstring path = g_output + L"\\" + name + L".bmp";
    if (test::SaveBmp(test::CaptureWindow(window), path)) {
        ++g_shots;
        std::wprintf(L"%ls\n", path.c_str());
    } else {
        std::wprintf(L"could not write %ls\n", path.c_str());
    }
}

// The page of the gallery: the template's controls bound to the skinned control classes.
template <typename Base>
class CGalleryPage : public Base {
public:
    // Base is CBitmapDialog or CXResizingDialog; both are built from the same page template.
    CGalleryPage() : Base(IDD_GALLERY_PAGE) {}

    CLabelEx title, text, folderCaption, agreeText, licence, requirements;
    CLabelPath path;
    CSoftBitmapButton browse, back, next, cancel;
    CButtonST component1, agree;
    CShadeButtonST component2, option1, option2;
    CGradientProgressCtrl progress;
    // Owned by the page, so the title's font lives as long as the page does.
    UniqueFont titleFont;

protected:
    void DoDataExchange(CDataExchange& dx) override
    {
        // Pairs each template control id with the object bound to it; dx.Control attaches each one
        // in turn.
        const std::pair<int, CWindowImpl*> controls[] = {
            {IDC_G_TITLE, &title},     {IDC_G_TEXT, &text},           {IDC_G_FOLDER_CAPTION, &folderCaption},
            {IDC_G_PATH, &path},       {IDC_G_BROWSE, &browse},       {IDC_G_COMPONENT1, &component1},
            {IDC_G_COMPONENT2, &component2}, {IDC_G_OPTION1, &option1}, {IDC_G_OPTION2, &option2},
            {IDC_G_PROGRESS, &progress}, {IDC_G_AGREE, &agree},       {IDC_G_AGREE_TEXT, &agreeText},
            {IDC_G_LICENCE, &licence}, {IDC_G_REQUIREMENTS, &requirements}, {IDC_G_BACK, &back},
            {IDC_G_NEXT, &next},       {IDC_G_CANCEL, &cancel},
        };
        for (const auto& [id, control] : controls) dx.Control(id, *control);
    }

    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        for (CLabelEx* label : {&text, &folderCaption}) label->labelTextColor = kInk;
        for (CLabelEx* label : {&title, &agreeText, &licence}) label->labelTextColor = kWhite;
        requirements.labelTextColor = RGB(0x1F, 0x5F, 0xA8);
        licence.underline = 1;
        licence.underlineColor = RGB(125, 125, 125);
        licence.SetHoverCursor(::LoadCursorW(nullptr, IDC_HAND));
        requirements.SetHoverCursor(::LoadCursorW(nullptr, IDC_HAND));
        path.labelTextColor = kInk;
        path.SetWindowText(L"C:\\Program Files (x86)\\Tellwright\\Corvane 2020\\Program\\Workspaces\\Default");

        LOGFONTW font{};
        ::GetObjectW(this->GetFont(), sizeof font, &font);
        // A negative lfHeight asks for the character height in pixels rather than the cell height;
        // 20 is scaled by DPI, so it becomes 30 at 1.5.
        font.lfHeight = -ScaleByDpi(20);
        font.lfWeight = FW_SEMIBOLD;
        titleFont.Reset(::CreateFontIndirectW(&font));
        title.SetFont(titleFont.Get(), true);

        // The casts give the initializer list a single element type, CButtonST*, for the
        // CShadeButtonST members.
        for (CButtonST* button : {&component1, static_cast<CButtonST*>(&component2), static_cast<CButtonST*>(&option1),
                                  static_cast<CButtonST*>(&option2), &agree}) {
            button->normalText = button->overText = kInk;
            button->UseParentBackground();
        }
        // The agree button overrides the ink set in the loop with white.
        agree.normalText = agree.overText = kWhite;
        component1.SetStateIcon(IDI_CHECK_ON);
        component1.SetCheck(BST_CHECKED);
        component2.SetStateIcon(IDI_CHECK_OFF);
        option1.SetStateIcon(IDI_RADIO_ON);
        option2.SetStateIcon(IDI_RADIO_OFF);
        agree.SetStateIcon(IDI_CHECK_ON);
        agree.SetCheck(BST_CHECKED);

        browse.LoadBitmaps(IDB_BROWSE_NORMAL, IDB_BROWSE_PRESSED, IDB_BROWSE_HOVER);
        back.LoadBitmaps(IDB_CUSTOMIZE_NORMAL, IDB_CUSTOMIZE_PRESSED, IDB_CUSTOMIZE_HOVER);
        next.LoadBitmaps(IDB_INSTALL_NORMAL, IDB_INSTALL_PRESSED, IDB_INSTALL_HOVER, IDB_INSTALL_DISABLED);
        cancel.LoadBitmaps(IDB_CANCEL_DARK_NORMAL, IDB_CANCEL_DARK_PRESSED, IDB_CANCEL_DARK_HOVER);
        // Sized after LoadBitmaps, so each button takes the size of its loaded pictures.
        for (CSoftBitmapButton* button : {&browse, &back, &next, &cancel}) button->SizeToContent();

        progress.SetRange(0, 10);
        progress.SetPos(0);
        return TRUE;
    }
};

// Opens a page, places it, lets `scene` set it up, and returns once it is painted.
template <typename Page>
void ShowPage(Page& page, UINT background, const std::function<void(Page&)>& scene)
{
    if (!page.Create()) {
        std::wprintf(L"the gallery page could not be created\n");
        return;
    }
    // The order is: background, then the scene's setup, then placing the page at (40, 40) on top
    // and showing it, then a full repaint.
    page.LoadBackground(background);
    if (scene) scene(page);
    ::SetWindowPos(page.Hwnd(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    Settle(page.Hwnd());
}

void Hide(std::initializer_list<const CWindow*> controls)
{
    for (const CWindow* control : controls) control->ShowWindow(SW_HIDE);
}

void WelcomeScene()
{
    CGalleryPage<CBitmapDialog> page;
    ShowPage<CGalleryPage<CBitmapDialog>>(page, IDB_WELCOME, [](auto& p) {
        p.title.SetWindowText(L"Welcome to Corvane 2020");
        Hide({&p.progress, &p.option1, &p.option2});
    });
    Shoot(page.Hwnd(), L"01-welcome");
    // The pointer over Install, the Back button held, Install disabled.
    page.next.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    page.back.SetState(true);
    page.component2.SendMessage(WM_MOUSEMOVE, 0, 0);
    Shoot(page.Hwnd(), L"02-welcome-hover-pressed");
    page.back.SetState(false);
    // The hover is cleared before Install is disabled, so the third shot shows the disabled
    // pictures only.
    page.next.SendMessage(WM_MOUSELEAVE);
    page.next.EnableWindow(false);
    page.component2.EnableWindow(false);
    Shoot(page.Hwnd(), L"03-welcome-disabled");
}

void ProgressScene()
{
    CGalleryPage<CBitmapDialog> page;
    ShowPage<CGalleryPage<CBitmapDialog>>(page, IDB_SLIDE1, [](auto& p) {
        p.title.SetWindowText(L"Installing Corvane 2020");
        p.text.SetWindowText(L"Please wait while Setup installs Corvane 2020.");
        Hide({&p.folderCaption, &p.path, &p.browse, &p.component1, &p.component2, &p.option1, &p.option2,
              &p.agree, &p.agreeText, &p.licence, &p.back, &p.next});
        p.progress.SetRange(0, 10);
    });
    // Every step repaints the bar: its frames are stacked into one picture as the page shows them.
    const UINT slides[] = {IDB_SLIDE1, IDB_SLIDE2, IDB_SLIDE3, IDB_SLIDE4, IDB_SLIDE5, IDB_SLIDE6, IDB_SLIDE7,
                           IDB_SLIDE8};
    // Indexed by step from 1 to 9, so the first entry is never read; step 4 gives stage 2 and step
    // 9 gives stage 4.
    const std::int32_t stages[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    test::Image strip;
    for (int step = 1; step <= 9; ++step) {
        // The stage is set before the bar is moved and repainted, so each captured frame is drawn
        // after it changes.
        InstallStage = stages[step];
        page.progress.SetPos(step);
        // UpdateWindow paints at once, so the capture that follows shows the new position.
        page.progress.UpdateWindow();
        const test::Image frame = test::CaptureClient(page.progress.Hwnd());
        // The strip takes its width from the first frame; each frame is appended below the one
        // before, then four white rows are added, so a bar 20 pixels tall gives 9 × 24 = 216 rows.
        if (strip.width == 0) strip.width = frame.width;
        strip.pixels.insert(strip.pixels.end(), frame.pixels.begin(), frame.pixels.end());
        strip.height += frame.height;
        strip.pixels.insert(strip.pixels.end(), static_cast<size_t>(frame.width) * 4, 0x00FFFFFF);
        strip.height += 4;
        // Whole-page shots are taken at steps 1, 4, 6 and 8, each over slides[step - 1], for
        // example IDB_SLIDE4 at step 4.
        if (step == 1 || step == 4 || step == 6 || step == 8) {
            page.LoadBackground(slides[step - 1]);
            wchar_t name[48];
            // The size argument of 48 keeps the formatted name inside the buffer.
            std::swprintf(name, 48, L"04-progress-step%d", step);
            Shoot(page.Hwnd(), name);
        }
    }
    const std::wstring path = g_output + L"\\05-progress-steps.bmp";
    if (test::SaveBmp(strip, path)) {
        ++g_shots;
        std::wprintf(L"%ls\n", path.c_str());
    }
    for (int slide = 0; slide < 8; ++slide) {
        page.LoadBackground(slides[slide]);
        wchar_t name[48];
        std::swprintf(name, 48, L"06-slide%d", slide + 1);
        Shoot(page.Hwnd(), name);
    }
    // Reset, so that the scenes after this one do not see the last stage left behind by this loop.
    InstallStage = kStageNotStarted;
}

void MaintenanceScene()
{
    CGalleryPage<CBitmapDialog> page;
    ShowPage<CGalleryPage<CBitmapDialog>>(page, IDB_MAINTENANCE, [](auto& p) {
        p.title.SetWindowText(L"Modify, repair or remove Corvane 2020");
        p.text.SetWindowText(L"Choose what Setup does with Corvane 2020.");
        Hide({&p.folderCaption, &p.path, &p.browse, &p.progress, &p.agree, &p.agreeText, &p.licence});
        p.component1.SetWindowText(L"Modify");
        p.component1.SetStateIcon(IDI_RADIO_OFF);
        p.component1.SetCheck(BST_UNCHECKED);
        p.component2.SetWindowText(L"Repair");
        p.component2.SetStateIcon(IDI_RADIO_OFF);
        p.option1.SetWindowText(L"Remove");
        p.option1.SetStateIcon(IDI_RADIO_ON);
        Hide({&p.option2});
        // The maintenance page swaps in the Back and Next picture sets that include a disabled
        // picture, then resizes all three buttons to them.
        p.back.LoadBitmaps(IDB_BACK_NORMAL, IDB_BACK_PRESSED, IDB_BACK_HOVER, IDB_BACK_DISABLED);
        p.next.LoadBitmaps(IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_HOVER, IDB_NEXT_DISABLED);
        p.cancel.LoadBitmaps(IDB_CANCEL_NORMAL, IDB_CANCEL_PRESSED, IDB_CANCEL_HOVER);
        for (CSoftBitmapButton* button : {&p.back, &p.next, &p.cancel}) button->SizeToContent();
        p.back.EnableWindow(false);
    });
    Shoot(page.Hwnd(), L"07-maintenance");
}

// classic picks which of the two choices shows the selected radio icon.
void FinishScene(UINT background, const wchar_t* name, bool classic)
{
    CGalleryPage<CXResizingDialog> page;
    ShowPage<CGalleryPage<CXResizingDialog>>(page, background, [classic](auto& p) {
        p.title.SetWindowText(L"Corvane 2020 is installed");
        p.text.SetWindowText(L"Choose the workspace Corvane starts with.");
        Hide({&p.folderCaption, &p.path, &p.browse, &p.progress, &p.agree, &p.agreeText, &p.licence,
              &p.component1, &p.component2, &p.back, &p.cancel});
        p.option1.SetStateIcon(classic ? IDI_RADIO_OFF : IDI_RADIO_ON);
        p.option2.SetStateIcon(classic ? IDI_RADIO_ON : IDI_RADIO_OFF);
        p.next.LoadBitmaps(IDB_FINISH_NORMAL, IDB_FINISH_PRESSED, IDB_FINISH_HOVER);
        p.next.SizeToContent();
    });
    Shoot(page.Hwnd(), name);
}

void ResizedFinishScene()
{
    CGalleryPage<CXResizingDialog> page;
    ShowPage<CGalleryPage<CXResizingDialog>>(page, IDB_FINISH_MAINTENANCE, [](auto& p) {
        p.title.SetWindowText(L"Corvane 2020 has been repaired");
        p.text.SetWindowText(L"The grip in the corner makes the page larger.");
        Hide({&p.folderCaption, &p.path, &p.browse, &p.progress, &p.agree, &p.agreeText, &p.licence,
              &p.component1, &p.component2, &p.option1, &p.option2, &p.back, &p.cancel});
        p.next.LoadBitmaps(IDB_FINISH_NORMAL, IDB_FINISH_PRESSED, IDB_FINISH_HOVER);
        p.next.SizeToContent();
    });
    // The page grows by 160 × 90 pixels over its current window size, keeping its position and z
    // order.
    const RECT window = page.WindowRect();
    ::SetWindowPos(page.Hwnd(), nullptr, 0, 0, window.right - window.left + 160, window.bottom - window.top + 90,
                   SWP_NOMOVE | SWP_NOZORDER);
    Shoot(page.Hwnd(), L"10-finish-resized");
}

void IconSheet()
{
    // The state icons at the four DPI sizes, on the plain page picture.
    CGalleryPage<CBitmapDialog> page;
    ShowPage<CGalleryPage<CBitmapDialog>>(page, IDB_PAGE, [](auto& p) {
        p.title.SetWindowText(L"Check boxes and choices by DPI");
        Hide({&p.text, &p.folderCaption, &p.path, &p.browse, &p.progress, &p.agree, &p.agreeText, &p.licence,
              &p.requirements, &p.back, &p.next, &p.cancel});
    });
    // Each row sets its own DPI scale before loading its icon, so the icon is loaded at that size;
    // its caption shows the percent and the icon width, for example "125 % (20 pixels)".
    CButtonST* rows[] = {&page.component1, &page.component2, &page.option1, &page.option2};
    const double scales[] = {1.0, 1.25, 1.5, 2.0};
    const UINT icons[] = {IDI_CHECK_ON, IDI_CHECK_OFF, IDI_RADIO_ON, IDI_RADIO_OFF};
    for (int i = 0; i < 4; ++i) {
        SetDpiScale(scales[i]);
        rows[i]->SetStateIcon(icons[i]);
        ::SetWindowPos(rows[i]->Hwnd(), nullptr, 20, 110 + i * 46, 260, 42, SWP_NOZORDER);
        wchar_t caption[32];
        std::swprintf(caption, 32, L"%d %% (%d pixels)", static_cast<int>(scales[i] * 100), rows[i]->IconWidth());
        rows[i]->SetWindowText(caption);
    }
    SetDpiScale(0.0);
    Shoot(page.Hwnd(), L"11-icons-by-dpi");
}

} // namespace
} // namespace quenx

int wmain(int argc, wchar_t** argv)
{
    using namespace quenx;
    // The first argument names the output folder, otherwise the program's folder is used; the
    // result of CreateDirectoryW is not checked, so an existing folder does not stop the run.
    g_output = argc > 1 ? argv[1] : ProgramFolder();
    ::CreateDirectoryW(g_output.c_str(), nullptr);
    // The common controls are registered before any page is created from its template.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Templates, pictures and icons are loaded from ControlsTestRes.dll beside the program;
    // without it the run exits with 2.
    const std::wstring modulePath = ProgramFolder() + L"\\ControlsTestRes.dll";
    HMODULE module = ::LoadLibraryW(modulePath.c_str());
    if (!module) {
        std::wprintf(L"missing %ls\n", modulePath.c_str());
        return 2;
    }
    SetResourceHandle(module);

    WelcomeScene();
    ProgressScene();
    MaintenanceScene();
    FinishScene(IDB_FINISH_DEFAULT, L"08-finish-default", false);
    FinishScene(IDB_FINISH_CLASSIC, L"09-finish-classic", true);
    ResizedFinishScene();
    IconSheet();
    std::wprintf(L"%d screenshots\n", g_shots);
    // Exit code 0 when at least one file was written, 1 when none were.
    return g_shots > 0 ? 0 : 1;
}
