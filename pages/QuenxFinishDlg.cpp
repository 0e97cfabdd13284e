/*
 * Runs the finish page. OnInitDialog styles the page and puts the two workspace choices in a bold
 * font. It also picks the background from SetupConfig's mode and classicWorkspace. A click on a
 * choice rewrites classicWorkspace and repaints the page. OnDestroy then passes the choice to
 * ApplyWorkspaceChoice, only in Install mode and only once. The choice lives in the shared
 * SetupConfig, not in the page, so the value applied is the last click or, without one, what the
 * config held on entry.
 */
#include "pages/QuenxFinishDlg.h"

#include "framework/Paths.h"
#include "job/InstallPlan.h"
#include "ops/Runners.h"

namespace quenx {

void ApplyWorkspaceChoice(SetupConfig& config, const std::wstring& sourceDir)
{
    const std::wstring writer = sourceDir + L"\\files\\" + RegistryWriterName(config);
    if (!RunWithProductProperties(config, writer, nullptr)) return;
    const std::wstring installedIni = InstalledSetupIni(config.targetDir);
    if (FileExists(installedIni)) WriteWorkspaceChoice(installedIni, config.classicWorkspace);
}

// sourceDir is fixed at construction from ProgramFolder(), so OnDestroy uses the setup's own
// folder even if the working directory changes.
CQuenxFinishDlg::CQuenxFinishDlg() : CQuenxPage(kTemplate), sourceDir(ProgramFolder()) {}

void CQuenxFinishDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Control(kIdDefaultWorkspace, defaultChoice);
    dx.Control(kIdClassicWorkspace, classicChoice);
    dx.Control(kIdPageText, pageText);
    dx.Control(kIdNext, finishButton);
}

BOOL CQuenxFinishDlg::OnInitDialog()
{
    const SetupConfig& config = TheSetupConfig();
    CQuenxPage::OnInitDialog();
    ::SetForegroundWindow(Hwnd());
    StyleLabel(pageText, config.textColor);

    // The choices in bold at a character height of 15 pixels.
    LOGFONTW face{};
    // The font copies the control's current face and changes only height and weight. If the
    // control has no font or GetObjectW fails, both choices keep the template font. choiceFont_
    // owns the new font for as long as the page lives.
    if (HFONT current = defaultChoice.GetFont(); current && ::GetObjectW(current, sizeof face, &face)) {
        face.lfHeight = -15;
        face.lfWeight = FW_BOLD;
        choiceFont_.Reset(::CreateFontIndirectW(&face));
        defaultChoice.SetFont(choiceFont_.Get(), true);
        classicChoice.SetFont(choiceFont_.Get(), true);
    }
    SetButtonPictures(finishButton, kFinishPictures);

    // In Install mode the background follows the current choice: 0 is the default workspace, any
    // other value the classic one. Every other mode hides both choices.
    if (config.mode == SetupMode::Install) {
        LoadBackground(config.classicWorkspace == 0 ? kDefaultBackground : kClassicBackground);
    } else {
        LoadBackground(kMaintenanceBackground);
        defaultChoice.ShowWindow(SW_HIDE);
        classicChoice.ShowWindow(SW_HIDE);
    }
    MakeTopmost(Hwnd());
    return FALSE;
}

void CQuenxFinishDlg::OnFirstPaint()
{
    defaultChoice.UseParentBackground();
    classicChoice.UseParentBackground();
}

void CQuenxFinishDlg::ChooseWorkspace(int classic)
{
    // This writes straight into the shared config, so OnDestroy later applies whichever choice was
    // clicked last.
    TheSetupConfig().classicWorkspace = classic;
    LoadBackground(classic == 0 ? kDefaultBackground : kClassicBackground);
    // The new background is loaded before the choices copy the parent's picture again. The Finish
    // button is then redrawn at once over the new picture.
    Invalidate(true);
    defaultChoice.UseParentBackground();
    classicChoice.UseParentBackground();
    ::RedrawWindow(finishButton.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CQuenxFinishDlg::OnDestroy()
{
    // Not handled here, so WM_DESTROY still reaches the base message maps.
    SetMsgHandled(false);
    SetupConfig& config = TheSetupConfig();
    // closingWorkDone limits the registry writer to one run per page, even if this handler is
    // reached again.
    if (closingWorkDone || config.mode != SetupMode::Install) return;
    closingWorkDone = true;
    ApplyWorkspaceChoice(config, sourceDir);
}

} // namespace quenx
