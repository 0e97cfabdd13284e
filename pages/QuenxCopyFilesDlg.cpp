/*
 * Runs the progress page. OnInitDialog sizes the bar from the step count, starts the job through
 * startJob and keeps its thread id. Each step message advances the bar. The success or failure
 * message goes to Finish, which fills the bar, stops the slideshow timer, posts WM_QUIT to the job
 * thread and rolls back on failure. slideIndex carries the slideshow between timer ticks.
 */
#include "pages/QuenxCopyFilesDlg.h"

#include "job/InstallJob.h"
#include "job/InstallThread.h"
#include "ops/Uninstall.h"

namespace quenx {

// With 8 slides and slideIndex 1 it returns kSlides[1] and stores 2. At slideIndex 8 it would
// store 9, which is at least count + 1, so it returns kSlides[0] and stores 1. The cycle is
// therefore 142…190, then 141 again. A negative index also restarts.
UINT NextSlide(int& slideIndex)
{
    constexpr int count = static_cast<int>(std::size(kSlides));
    const int shown = slideIndex;
    slideIndex = shown + 1;
    if (slideIndex >= count + 1 || shown < 0) {
        slideIndex = 1;
        return kSlides[0];
    }
    return kSlides[shown];
}

// For total 5, position 4 gives 0. A total of 0 or less returns 0 instead of taking a modulo by
// zero.
int AdvanceStep(int position, int total)
{
    return total > 0 ? (position + 1) % total : 0;
}

CQuenxCopyFilesDlg::CQuenxCopyFilesDlg()
    : CQuenxPage(kTemplate),
      startJob([](HWND page) { return StartInstallThread(page).threadId; }),
      rollBack([] { RollBackFailedInstall(); })
{
}

bool CQuenxCopyFilesDlg::Removing() const
{
    return TheSetupConfig().mode == SetupMode::Remove;
}

void CQuenxCopyFilesDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Control(kIdRequirementsLink, requirementsLink);
    dx.Control(kIdWhiteText, whiteText);
    dx.Control(kIdPageText, pageText);
    dx.Control(kIdPageText2, pageText2);
    dx.Control(kIdCancel, cancelButton);
    dx.Control(kIdProgress, progressBar);
}

BOOL CQuenxCopyFilesDlg::OnInitDialog()
{
    const SetupConfig& config = TheSetupConfig();
    CQuenxPage::OnInitDialog();
    if (Removing()) {
        LoadBackground(kRemoveBackground);
    } else {
        LoadBackground(kSlides[0]);
        ::SetTimer(Hwnd(), kSlideTimer, kSlidePeriodMs, nullptr);
    }

    StyleLabel(pageText, config.textColor);
    StyleLabel(pageText2, config.textColor);
    SetButtonPictures(cancelButton, kDarkCancelPictures, false);
    StyleLink(requirementsLink, kWhite, true);
    StyleLabel(whiteText, kWhite);

    // One count for the page and the job: the step messages of the job's own plan.
    progressBar.ShowWindow(SW_SHOW);
    stepTotal = CountInstallSteps(config);
    progressBar.SetRange(0, stepTotal);
    // The bar starts one step in, not empty.
    stepPosition = 1;
    progressBar.SetPos(stepPosition);

    // With no startJob the id is 0, so the no-thread path runs.
    installThread = startJob ? startJob(Hwnd()) : 0;
    // Nothing would ever end the page: say so on the error page rather than wait.
    if (installThread == 0) PostMessage(kNoThreadMessage);
    return TRUE;
}

LRESULT CQuenxCopyFilesDlg::OnStepFinished(WPARAM, LPARAM)
{
    stepPosition = AdvanceStep(stepPosition, stepTotal);
    progressBar.SetPos(stepPosition);
    return 0;
}

LRESULT CQuenxCopyFilesDlg::Finish(bool succeeded)
{
    // The bar is shown full before leaving, whatever the outcome.
    stepPosition = stepTotal;
    progressBar.SetPos(stepPosition);
    if (!Removing()) ::KillTimer(Hwnd(), kSlideTimer);
    // WM_QUIT ends a message loop running on the job thread; it is posted before any rollback
    // starts.
    if (installThread != 0) ::PostThreadMessageW(installThread, WM_QUIT, 0, 0);
    // The rollback runs on this thread before the page ends.
    if (!succeeded && rollBack) rollBack();
    EndDialog(succeeded ? kPageSucceeded : kPageCancel);
    return 0;
}

LRESULT CQuenxCopyFilesDlg::OnNoThread(WPARAM, LPARAM)
{
    // No rollback here, since no job ran.
    if (!Removing()) ::KillTimer(Hwnd(), kSlideTimer);
    EndDialog(kPageCancel);
    return 0;
}

void CQuenxCopyFilesDlg::OnTimer(UINT_PTR id)
{
    // Other timers go on to the chained base map.
    if (id != kSlideTimer) {
        SetMsgHandled(false);
        return;
    }
    LoadBackground(NextSlide(slideIndex));
    // Repaints the whole page so the new background appears.
    Invalidate(true);
}

} // namespace quenx
