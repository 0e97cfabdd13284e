#pragma once
// The finish page: after a new installation the user picks the product's workspace here, and the
// page hands the choice to the product's registry writer when it closes, however it is closed.
// After a maintenance run the job has done that already; the page only says goodbye.
#include "controls/XResizingDialog.h"
#include "pages/QuenxPage.h"

#include <string>

namespace quenx {

// The closing work of a new installation: runs the registry writer with the workspace choice and,
// when it ran and the installed copy of Setup.ini exists, records the choice there as "CLASSIC".
void ApplyWorkspaceChoice(SetupConfig& config, const std::wstring& sourceDir);

class CQuenxFinishDlg : public CQuenxPage<CXResizingDialog> {
public:
    static constexpr UINT kTemplate = 110;
    static constexpr UINT kMaintenanceBackground = 140;
    static constexpr UINT kDefaultBackground = 187;
    static constexpr UINT kClassicBackground = 188;
    enum Control : int {
        kIdDefaultWorkspace = 1014,
        kIdClassicWorkspace = 1015,
    };

    CQuenxFinishDlg();

    CButtonST defaultChoice, classicChoice;
    CLabelEx pageText;
    CSoftBitmapButton finishButton;
    bool closingWorkDone = false;
    std::wstring sourceDir;  // the medium, where the registry writer lies (the setup's own folder)

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFirstPaint() override;
    void OnOK() override { EndDialog(IDOK); }

    BEGIN_MSG_MAP(CQuenxFinishDlg)
        COMMAND_HANDLER(kIdNext, BN_CLICKED, OnFinish)
        COMMAND_HANDLER(kIdDefaultWorkspace, BN_CLICKED, OnDefaultWorkspace)
        COMMAND_HANDLER(kIdClassicWorkspace, BN_CLICKED, OnClassicWorkspace)
        MSG_WM_DESTROY(OnDestroy)
        CHAIN_MSG_MAP(CQuenxPage<CXResizingDialog>)
    END_MSG_MAP()

private:
    void OnFinish() { EndDialog(kPageNext); }
    void OnDefaultWorkspace() { ChooseWorkspace(0); }
    void OnClassicWorkspace() { ChooseWorkspace(1); }
    void ChooseWorkspace(int classic);
    void OnDestroy();

    UniqueFont choiceFont_;
};

} // namespace quenx
