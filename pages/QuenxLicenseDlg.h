#pragma once
// The licence page: the end-user licence agreement from License.rtf beside the setup, with the
// agreeing and declining choices. Next needs the agreement and commits the folder chosen before.
#include "controls/BitmapDialog.h"
#include "pages/FolderField.h"
#include "pages/QuenxPage.h"

#include <string>

namespace quenx {

// Streams `path` into a rich edit control as rich text, then makes black its default text colour.
// A file that cannot be opened or read whole leaves the control empty. False when nothing was loaded.
bool LoadLicenceText(HWND richEdit, const std::wstring& path);
// License.rtf beside the running setup.
std::wstring LicenceFilePath();

class CQuenxLicenseDlg : public CQuenxPage<CBitmapDialog> {
public:
    static constexpr UINT kTemplate = 103;
    static constexpr UINT kBackground = 139;
    enum Control : int {
        kIdAgree = 1003,
        kIdDecline = 1004,
        kIdLicenceText = 1002,
        kIdCover = 1043,
    };

    CQuenxLicenseDlg();

    CShadeButtonST agreeChoice, declineChoice;
    CLabelEx pageText, requirementsLink;
    CSoftBitmapButton backButton, nextButton, cancelButton;
    std::wstring licencePath;  // License.rtf beside the setup

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFirstPaint() override;

    BEGIN_MSG_MAP(CQuenxLicenseDlg)
        COMMAND_HANDLER(kIdNext, BN_CLICKED, OnNext)
        COMMAND_HANDLER(kIdBack, BN_CLICKED, OnBack)
        COMMAND_HANDLER(kIdAgree, BN_CLICKED, OnAgree)
        COMMAND_HANDLER(kIdDecline, BN_CLICKED, OnDecline)
        COMMAND_HANDLER(kIdRequirementsLink, BN_CLICKED, OnRequirements)
        CHAIN_MSG_MAP(CQuenxPage<CBitmapDialog>)
    END_MSG_MAP()

private:
    void OnNext();
    void OnBack() { EndDialog(kPageBack); }
    void OnAgree() { ShowAgreement(true); }
    void OnDecline() { ShowAgreement(false); }
    void OnRequirements() { ShowRequirementsPage(Hwnd(), requirementsLink); }
    // Records the choice and shows it: the choices' icons and Next enabled only after agreeing.
    void ShowAgreement(bool agreed);

    // The folder rules' view of this page: it has no folder field of its own.
    class CCommitOnly : public TargetFolderPage {
    public:
        explicit CCommitOnly(CWindow& page) : page_(page) {}
        HWND Window() const override { return page_.Hwnd(); }
        std::wstring ReadFolderField() override { return folderCopy; }
        void ShowFolder(const std::wstring& folder) override { folderCopy = folder; }
        void ShowPathEditor() override {}
        std::wstring_view InvalidCharsText() const override { return {}; }

    private:
        CWindow& page_;
    };
    CCommitOnly folder_;
};

} // namespace quenx
