#pragma once
// The maintenance page: Modify, Repair or Remove the installed product. The choice is SetupConfig's
// mode itself; Remove is confirmed here, Modify and Repair take over the choices the installed copy
// of Setup.ini records.
#include "controls/BitmapDialog.h"
#include "pages/QuenxPage.h"

namespace quenx {

// The component checks and the workspace choice recorded in the installed copy of Setup.ini (in
// targetDir), when that copy exists; otherwise the record keeps what the medium's Setup.ini said.
void TakeInstalledChoices(SetupConfig& config);

class CQuenxWelcomeMaintDlg : public CQuenxPage<CBitmapDialog> {
public:
    static constexpr UINT kTemplate = 108;
    static constexpr UINT kBackground = 185;
    enum Control : int {
        kIdModify = 1011,
        kIdRepair = 1012,
        kIdRemove = 1007,
    };

    CQuenxWelcomeMaintDlg() : CQuenxPage(kTemplate) {}

    CShadeButtonST modifyChoice, repairChoice, removeChoice;
    CLabelEx pageText;
    CSoftBitmapButton backButton, nextButton, cancelButton;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFirstPaint() override;

    BEGIN_MSG_MAP(CQuenxWelcomeMaintDlg)
        COMMAND_HANDLER(kIdNext, BN_CLICKED, OnNext)
        COMMAND_HANDLER(kIdBack, BN_CLICKED, OnBack)
        COMMAND_HANDLER(kIdModify, BN_CLICKED, OnModify)
        COMMAND_HANDLER(kIdRepair, BN_CLICKED, OnRepair)
        COMMAND_HANDLER(kIdRemove, BN_CLICKED, OnRemove)
        CHAIN_MSG_MAP(CQuenxPage<CBitmapDialog>)
    END_MSG_MAP()

private:
    void OnNext();
    void OnBack() {}  // there is no page before this one
    void OnModify() { Choose(SetupMode::Modify); }
    void OnRepair() { Choose(SetupMode::Repair); }
    void OnRemove() { Choose(SetupMode::Remove); }
    void Choose(SetupMode mode);
    void ShowChoice();
};

} // namespace quenx
