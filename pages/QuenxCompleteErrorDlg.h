#pragma once
// The error page: the end of a road that did not succeed (a cancelled page, a failed installation).
#include "controls/BitmapDialog.h"
#include "pages/QuenxPage.h"

namespace quenx {

// Its button and Cancel both close it.
class CQuenxCompleteErrorDlg : public CQuenxPage<CBitmapDialog> {
public:
    static constexpr UINT kTemplate = 109;
    static constexpr UINT kBackground = 185;

    CQuenxCompleteErrorDlg() : CQuenxPage(kTemplate) {}

    CLabelEx pageText;
    CSoftBitmapButton finishButton;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override { EndDialog(IDOK); }

    BEGIN_MSG_MAP(CQuenxCompleteErrorDlg)
        COMMAND_HANDLER(kIdNext, BN_CLICKED, OnFinish)
        CHAIN_MSG_MAP(CQuenxPage<CBitmapDialog>)
    END_MSG_MAP()

private:
    void OnFinish() { EndDialog(kPageNext); }
};

} // namespace quenx
