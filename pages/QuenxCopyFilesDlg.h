#pragma once
// The progress page: starts the installation job on its own thread, moves the bar with the job's
// step messages, shows a slideshow meanwhile, and ends with the job's final message: 1 after
// success, 2 after a failure (rolled back first). The user cannot cancel a running installation.
#include "controls/BitmapDialog.h"
#include "controls/GradientProgressCtrl.h"
#include "job/InstallMessages.h"
#include "pages/QuenxPage.h"

#include <functional>

namespace quenx {

// The slideshow's pictures in order; the first is the page's picture when it opens.
inline constexpr UINT kSlides[] = {141, 142, 143, 144, 145, 146, 189, 190};
// The picture the slideshow shows next, counting `slideIndex` on (it starts at 1).
UINT NextSlide(int& slideIndex);
// The bar's position after one more finished step: it starts again from 0 past the total.
int AdvanceStep(int position, int total);

class CQuenxCopyFilesDlg : public CQuenxPage<CBitmapDialog> {
public:
    static constexpr UINT kTemplate = 111;
    static constexpr UINT kRemoveBackground = 139;
    static constexpr UINT_PTR kSlideTimer = 1;
    static constexpr UINT kSlidePeriodMs = 5000;
    enum Control : int {
        kIdWhiteText = 1039,
        kIdPageText2 = 1033,
        kIdProgress = 1013,
    };

    CQuenxCopyFilesDlg();

    CLabelEx requirementsLink, whiteText, pageText, pageText2;
    CSoftBitmapButton cancelButton;
    CGradientProgressCtrl progressBar;

    int stepTotal = 0;
    int stepPosition = 0;
    DWORD installThread = 0;  // the install thread's id, 0 when none was started
    int slideIndex = 1;

    // Starts the job for this page and returns its thread's id (0: none started); after a failure,
    // the rollback. The installation job and RollBackFailedInstall unless replaced.
    std::function<DWORD(HWND page)> startJob;
    std::function<void()> rollBack;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // The installation cannot be stopped from here: Enter, Escape and Cancel do nothing.
    void OnOK() override {}
    void OnCancel() override {}

    BEGIN_MSG_MAP(CQuenxCopyFilesDlg)
        MESSAGE_HANDLER(WM_STEP_FINISHED, OnStepFinished)
        MESSAGE_HANDLER(WM_INSTALL_SUCCEEDED, OnSucceeded)
        MESSAGE_HANDLER(WM_INSTALL_FAILED, OnFailed)
        MESSAGE_HANDLER(kNoThreadMessage, OnNoThread)
        MSG_WM_TIMER(OnTimer)
        COMMAND_HANDLER(kIdRequirementsLink, BN_CLICKED, OnRequirements)
        CHAIN_MSG_MAP(CQuenxPage<CBitmapDialog>)
    END_MSG_MAP()

private:
    // Posted to itself when no install thread could be started: the page ends as a failed run.
    static constexpr UINT kNoThreadMessage = WM_APP + 1;

    bool Removing() const;
    LRESULT OnStepFinished(WPARAM, LPARAM);
    LRESULT OnSucceeded(WPARAM, LPARAM) { return Finish(true); }
    LRESULT OnFailed(WPARAM, LPARAM) { return Finish(false); }
    LRESULT OnNoThread(WPARAM, LPARAM);
    LRESULT Finish(bool succeeded);
    void OnTimer(UINT_PTR id);
    void OnRequirements() { ShowRequirementsPage(Hwnd(), requirementsLink); }
};

} // namespace quenx
