/*
 * Binds the error page's text and finish button, then loads its background and styles both with
 * the configured text colour.
 */
#include "pages/QuenxCompleteErrorDlg.h"

namespace quenx {

void CQuenxCompleteErrorDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Control(kIdPageText, pageText);
    dx.Control(kIdNext, finishButton);
}

BOOL CQuenxCompleteErrorDlg::OnInitDialog()
{
    CQuenxPage::OnInitDialog();
    LoadBackground(kBackground);
    StyleLabel(pageText, TheSetupConfig().textColor);
    SetButtonPictures(finishButton, kFinishPictures);
    return TRUE;
}

} // namespace quenx
