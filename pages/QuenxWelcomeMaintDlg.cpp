/*
 * Handles the maintenance page. The three choices write SetupConfig's mode at once, and ShowChoice
 * redraws the option icons from it, so the page keeps no selection of its own. On Next, Remove
 * asks for confirmation and ends the page with Next or Cancel. Any other mode writes the product
 * key and ends the page. For Modify or Repair it then marks the product not installed and loads
 * the installed choices.
 */
#include "pages/QuenxWelcomeMaintDlg.h"

#include "app/InstalledState.h"
#include "app/MessageTable.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"

namespace quenx {

void TakeInstalledChoices(SetupConfig& config)
{
    const std::wstring ini = InstalledSetupIni(config.targetDir);
    if (!FileExists(ini)) return;
    // Component i reads the key "check" of ComponentSection(i). A missing key returns the default
    // 0, so a component with no section in the installed ini is left unchecked.
    for (size_t i = 0; i < config.subPackages.size(); ++i)
        config.subPackages[i].check =
            static_cast<int>(::GetPrivateProfileIntW(ComponentSection(i).c_str(), L"check", 0, ini.c_str()));
    // A missing CLASSIC key gives 0, the default workspace, the same value the finish page maps to
    // the default background.
    config.classicWorkspace = static_cast<int>(::GetPrivateProfileIntW(L"SETUP", L"CLASSIC", 0, ini.c_str()));
}

void CQuenxWelcomeMaintDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Control(kIdModify, modifyChoice);
    dx.Control(kIdRepair, repairChoice);
    dx.Control(kIdRemove, removeChoice);
    dx.Control(kIdPageText, pageText);
    dx.Control(kIdBack, backButton);
    dx.Control(kIdNext, nextButton);
    dx.Control(kIdCancel, cancelButton);
}

BOOL CQuenxWelcomeMaintDlg::OnInitDialog()
{
    const SetupConfig& config = TheSetupConfig();
    CQuenxPage::OnInitDialog();
    LoadBackground(kBackground);
    StyleLabel(pageText, config.textColor);
    SetButtonPictures(backButton, kBackPicturesWithDisabled);
    SetButtonPictures(nextButton, kNextPictures);
    SetButtonPictures(cancelButton, kCancelPictures);
    ShowChoice();
    for (CButtonST* choice : {&modifyChoice, &repairChoice, &removeChoice}) SetOptionTextColour(*choice, config.textColor);
    MakeTopmost(Hwnd());
    // Returning TRUE lets the dialog manager place the initial focus.
    return TRUE;
}

void CQuenxWelcomeMaintDlg::OnFirstPaint()
{
    ::SetForegroundWindow(Hwnd());
    // At first paint, each choice copies the page's picture as its background.
    for (CButtonST* choice : {&modifyChoice, &repairChoice, &removeChoice}) choice->UseParentBackground();
}

void CQuenxWelcomeMaintDlg::ShowChoice()
{
    const SetupMode mode = TheSetupConfig().mode;
    // Any other value leaves the icons as the template has them.
    if (mode != SetupMode::Modify && mode != SetupMode::Repair && mode != SetupMode::Remove) return;
    SetOptionIcon(modifyChoice, mode == SetupMode::Modify);
    SetOptionIcon(repairChoice, mode == SetupMode::Repair);
    SetOptionIcon(removeChoice, mode == SetupMode::Remove);
}

void CQuenxWelcomeMaintDlg::Choose(SetupMode mode)
{
    TheSetupConfig().mode = mode;
    ShowChoice();
}

void CQuenxWelcomeMaintDlg::OnNext()
{
    SetupConfig& config = TheSetupConfig();
    if (config.mode == SetupMode::Remove) {
        // The message box is system-modal and topmost so it stays in front of this topmost page.
        const UINT style = MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND;
        const bool confirmed = ShowMessageBox(Hwnd(), LoadMessage(kMsgConfirmUninstall, builtin::kConfirmUninstall),
                                              config.displayName, style) == IDYES;
        // Declining gives kPageCancel, the same result as the Cancel button.
        EndDialog(confirmed ? kPageNext : kPageCancel);
        return;
    }
    // Remove never reaches this; the product key is written only for the other modes.
    WriteProductKey(config);
    EndDialog(kPageNext);
    // EndDialog only marks the page to close, so the config changes below still run before the
    // flow reads the result.
    if (config.mode == SetupMode::Modify || config.mode == SetupMode::Repair) {
        // The job installs again into the installed location, with the installed choices.
        config.installed = false;
        TakeInstalledChoices(config);
    }
}

} // namespace quenx
