/*
 * Declares the welcome page on CQuenxPage over CBitmapDialog. The message map sends some buttons
 * to handlers that act on the page: Browse, the folder label, the agreement box and the
 * requirements link. The others end the page with a PageResult, either through LeaveFor or through
 * the Install now path. CFolderField folder ties the page, folderEdit and folderLabel together. It
 * also holds folderCopy, the copy of the typed folder that the handlers validate and commit.
 */
#pragma once
// The welcome page: the first page of a new installation, with a complete quick installation on it
// (the folder, the agreement, Install now) and the way to the destination and licence pages.
#include "controls/BitmapDialog.h"
#include "pages/FolderField.h"
#include "pages/QuenxPage.h"

namespace quenx {

class CQuenxWelcomeDlg : public CQuenxPage<CBitmapDialog> {
public:
    static constexpr UINT kTemplate = 102;
    static constexpr UINT kBackground = 129;
    enum Control : int {
        kIdDecoration = 1019,
        // These two ids have the same values as kPageCustomize and kPageInstallNow.
        kIdCustomize = 1017,
        kIdInstallNow = 1018,
        kIdBrowse = 1024,
        kIdFolderEdit = 1023,
        kIdText2 = 1031,
        kIdWhiteText = 1039,
        kIdFolderLabel = 1040,
    };

    CQuenxWelcomeDlg();

    CButtonST agreeBox;
    CShadeButtonST decoration;
    CSoftBitmapButton customizeButton, installButton, browseButton, cancelButton;
    CEdit folderEdit;
    CLabelEx pageText, pageText2, requirementsLink, whiteText, agreeText, licenceLink;
    CLabelPath folderLabel;
    // folder is declared after folderEdit and folderLabel, and its constructor takes references to
    // both, so this member order must stay.
    CFolderField folder;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFirstPaint() override;

    BEGIN_MSG_MAP(CQuenxWelcomeDlg)
        COMMAND_HANDLER(kIdInstallNow, BN_CLICKED, OnInstallNow)
        COMMAND_HANDLER(kIdCustomize, BN_CLICKED, OnCustomize)
        COMMAND_HANDLER(kIdLicenceLink, BN_CLICKED, OnLicenceLink)
        COMMAND_HANDLER(kIdNext, BN_CLICKED, OnNext)
        COMMAND_HANDLER(kIdBrowse, BN_CLICKED, OnBrowse)
        COMMAND_HANDLER(kIdFolderLabel, BN_CLICKED, OnFolderLabel)
        COMMAND_HANDLER(kIdAgreeBox, BN_CLICKED, OnAgree)
        COMMAND_HANDLER(kIdRequirementsLink, BN_CLICKED, OnRequirements)
        CHAIN_MSG_MAP(CQuenxPage<CBitmapDialog>)
    END_MSG_MAP()

private:
    void OnInstallNow();
    // LeaveFor validates the folder first; an invalid folder keeps the page open.
    void OnCustomize() { LeaveFor(kPageCustomize); }
    void OnLicenceLink() { LeaveFor(kPageLicence); }
    void OnNext();
    void OnBrowse() { BrowseForTargetFolder(folder); }
    void OnFolderLabel() { folder.OnLabelClicked(true); }
    // ToggleAgreement falls back to TheSetupConfig(), so the flag is shared with the licence page.
    void OnAgree() { ToggleAgreement(agreeBox); }
    void OnRequirements() { ShowRequirementsPage(Hwnd(), requirementsLink); }
    void LeaveFor(PageResult result);
};

} // namespace quenx
