#pragma once
// The destination page: the installation folder, the optional components and the agreement. In mode
// Modify (maintenance) the folder is fixed and only the components matter.
#include "controls/BitmapDialog.h"
#include "pages/FolderField.h"
#include "pages/QuenxPage.h"

#include <memory>
#include <vector>

namespace quenx {

// One component row's place: the template's first-row cells moved down by `row` steps.
struct ComponentRowLayout {
    RECT checkCell{};
    RECT descriptionCell{};
};
// The row of sub-package `index`, from the first row's cells and the second row's check cell.
ComponentRowLayout ComponentRowAt(const RECT& firstCheck, const RECT& firstDescription, const RECT& secondCheck,
                                  int index);

// True when the installed copy of Setup.ini in `targetDir` records component `index` (0-based) as installed.
bool IsComponentInstalled(const std::wstring& targetDir, int index);

// What a click on component `index` does to its check: false when the click is refused (the first
// component once checked; in mode Modify, a component the installed copy records as installed).
bool ToggleComponent(SetupConfig& config, int index);

class CQuenxFeatureDlg : public CQuenxPage<CBitmapDialog> {
public:
    static constexpr UINT kTemplate = 105;
    static constexpr UINT kBackground = 139;
    static constexpr UINT kModifyBackground = 185;
    static constexpr int kFirstComponentId = 3001;
    static constexpr int kFirstDescriptionId = 4001;
    enum Control : int {
        kIdFolderCaption = 1027,
        kIdFolderEdit = 1025,
        kIdFolderLabel = 1041,
        kIdBrowse = 1026,
        kIdFirstCheckCell = 1034,
        kIdFirstDescriptionCell = 1035,
        kIdSecondCheckCell = 1036,
    };

    CQuenxFeatureDlg();

    CLabelEx pageText, folderCaption, requirementsLink, agreeText, licenceLink;
    CEdit folderEdit;
    CLabelPath folderLabel;
    CSoftBitmapButton browseButton, backButton, nextButton, cancelButton;
    CButtonST agreeBox;
    std::vector<std::unique_ptr<CShadeButtonST>> componentButtons;
    std::vector<std::unique_ptr<CStatic>> componentLabels;
    CFolderField folder;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFirstPaint() override;

    BEGIN_MSG_MAP(CQuenxFeatureDlg)
        COMMAND_HANDLER(kIdBack, BN_CLICKED, OnBack)
        COMMAND_HANDLER(kIdNext, BN_CLICKED, OnNext)
        COMMAND_HANDLER(kIdBrowse, BN_CLICKED, OnBrowse)
        COMMAND_HANDLER(kIdFolderLabel, BN_CLICKED, OnFolderLabel)
        COMMAND_HANDLER(kIdAgreeBox, BN_CLICKED, OnAgree)
        COMMAND_HANDLER(kIdLicenceLink, BN_CLICKED, OnLicenceLink)
        COMMAND_HANDLER(kIdRequirementsLink, BN_CLICKED, OnRequirements)
        QUENX_MSG_ENTRY(m.id == WM_COMMAND && HIWORD(m.wParam) == BN_CLICKED && IsComponentCommand(LOWORD(m.wParam)),
                        (OnComponent(LOWORD(m.wParam) - kFirstComponentId), m.result = 0))
        CHAIN_MSG_MAP(CQuenxPage<CBitmapDialog>)
    END_MSG_MAP()

private:
    bool Modifying() const;
    bool IsComponentCommand(int id) const;
    void CreateComponentRows();
    void OnBack() { LeaveFor(kPageBack); }
    void OnLicenceLink() { LeaveFor(kPageLicence); }
    void OnNext();
    void OnBrowse() { BrowseForTargetFolder(folder); }
    void OnFolderLabel();
    void OnAgree() { ToggleAgreement(agreeBox); }
    void OnRequirements() { ShowRequirementsPage(Hwnd(), requirementsLink); }
    void OnComponent(int index);
    void LeaveFor(PageResult result);
};

} // namespace quenx
