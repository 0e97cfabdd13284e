/*
 * Runs the welcome page. DoDataExchange binds the controls and ties the folder edit to
 * folder.folderCopy. OnInitDialog seeds that copy from SetupConfig's targetDir and shows it as a
 * label. Install now needs the agreement, a valid folder and a confirmed folder, and commits the
 * folder only after EndDialog. Customize and the licence link only validate the folder. Next takes
 * the field without validating it.
 */
#include "pages/QuenxWelcomeDlg.h"

#include "app/MessageTable.h"
#include "framework/MessageBox.h"

namespace quenx {

CQuenxWelcomeDlg::CQuenxWelcomeDlg()
    : CQuenxPage(kTemplate), folder(*this, folderEdit, folderLabel, builtin::kInvalidPathCharsWelcome)
{
    // Colour queries get the skinned base's answer here; the labels paint their own colours.
    staticTextColour = false;
}

void CQuenxWelcomeDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Control(kIdAgreeBox, agreeBox);
    dx.Control(kIdDecoration, decoration);
    dx.Control(kIdCustomize, customizeButton);
    dx.Control(kIdInstallNow, installButton);
    dx.Control(kIdBrowse, browseButton);
    dx.Control(kIdCancel, cancelButton);
    dx.Control(kIdFolderEdit, folderEdit);
    dx.Control(kIdPageText, pageText);
    dx.Control(kIdText2, pageText2);
    dx.Control(kIdRequirementsLink, requirementsLink);
    dx.Control(kIdWhiteText, whiteText);
    dx.Control(kIdAgreeText, agreeText);
    dx.Control(kIdLicenceLink, licenceLink);
    dx.Control(kIdFolderLabel, folderLabel);
    // This keeps folderCopy and the edit's text in step; UpdateData(true) in OnInstallNow reads
    // the edit into folderCopy.
    dx.Text(kIdFolderEdit, folder.folderCopy);
}

BOOL CQuenxWelcomeDlg::OnInitDialog()
{
    SetupConfig& config = TheSetupConfig();
    // folderCopy starts as the configured target folder, so the field shows that folder until the
    // user changes it.
    folder.folderCopy = config.targetDir;
    CQuenxPage::OnInitDialog();
    LoadBackground(kBackground);

    SetButtonPictures(browseButton, kBrowsePictures);
    SetButtonPictures(customizeButton, kCustomizePictures);
    SetButtonPictures(installButton, kInstallPictures);
    SetButtonPictures(cancelButton, kDarkCancelPictures);

    StyleLabel(pageText, config.textColor);
    StyleLabel(pageText2, config.textColor);
    StyleLink(requirementsLink, kWhite, true);
    StyleLabel(whiteText, kWhite);
    StyleLabel(agreeText, kWhite);
    StyleLicenceLink(licenceLink);

    folder.ShowAsLabel(config.targetDir);

    SetCheckIcon(agreeBox, config.licenceAgreed);
    SizeAgreementBox(agreeBox);

    MakeTopmost(Hwnd());
    // Unlike the finish page, this returns TRUE, so the dialog manager gives focus to the first
    // tab stop.
    return TRUE;
}

void CQuenxWelcomeDlg::OnFirstPaint()
{
    // The icon is set again at first paint, after SizeAgreementBox has resized the box, and the
    // box then copies the page's picture as its background.
    SetCheckIcon(agreeBox, TheSetupConfig().licenceAgreed);
    agreeBox.UseParentBackground();
}

void CQuenxWelcomeDlg::LeaveFor(PageResult result)
{
    if (!folder.TakeAndValidate()) return;
    // licenceReturnPage is reset to 0 only on the way to the licence page; Customize leaves it
    // unchanged.
    if (result == kPageLicence) TheSetupConfig().licenceReturnPage = 0;
    EndDialog(result);
}

void CQuenxWelcomeDlg::OnNext()
{
    // There is no TakeAndValidate and no confirmation here, so the folder goes on as typed.
    TakeFolderField(folder);
    EndDialog(kPageNext);
}

void CQuenxWelcomeDlg::OnInstallNow()
{
    SetupConfig& config = TheSetupConfig();
    // The controls are read into their variables before any check runs.
    UpdateData(true);
    if (!config.licenceAgreed) {
        AppMessageBox(LoadMessage(kMsgMustAgree, builtin::kMustAgree), MB_OK);
        return;
    }
    // The checks run in order: agreement, then validation, then confirmation. Any refusal returns
    // and leaves the page open. CommitTargetFolder runs only after all three pass.
    if (!folder.TakeAndValidate(config)) return;
    if (!ConfirmTargetFolder(folder, config)) return;
    EndDialog(kPageInstallNow);
    CommitTargetFolder(config);
}

} // namespace quenx
