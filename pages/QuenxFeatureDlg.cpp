/*
 * Builds the destination page. Its free helpers place component rows from the template's first two
 * rows, read the installed Setup.ini, and decide whether a click may change a component's check.
 * At start the page creates one button and one label per named sub-package, with ids counted from
 * kFirstComponentId and kFirstDescriptionId. IsComponentCommand routes those button clicks to
 * OnComponent. OnNext requires the agreement outside Modify, takes the folder, then validates and
 * confirms it (or checks free space in Modify). Only then does it end the page and commit the
 * folder.
 */
#include "pages/QuenxFeatureDlg.h"

#include "app/MessageTable.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"

namespace quenx {
namespace {

// Takes the rectangle by value, so the caller's copy stays unmoved.
RECT Shifted(RECT rect, int dy)
{
    ::OffsetRect(&rect, 0, dy);
    return rect;
}

// Child ids travel in the HMENU argument, as Win32 expects for child windows.
HWND CreateChild(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, const RECT& rect, int id)
{
    return ::CreateWindowExW(0, className, text.c_str(), style, rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
}

} // namespace

ComponentRowLayout ComponentRowAt(const RECT& firstCheck, const RECT& firstDescription, const RECT& secondCheck,
                                  int index)
{
    // One step is the distance between the first and second check cells. With tops 100 and 124 and
    // index 3, the offset is 72, and both cells move by it.
    const int offset = index * (secondCheck.top - firstCheck.top);
    return ComponentRowLayout{Shifted(firstCheck, offset), Shifted(firstDescription, offset)};
}

bool IsComponentInstalled(const std::wstring& targetDir, int index)
{
    const std::wstring ini = InstalledSetupIni(targetDir);
    // A negative index or a missing installed Setup.ini counts as not installed.
    if (index < 0 || !FileExists(ini)) return false;
    // Only the value 1 counts; a missing key reads as 0.
    return ::GetPrivateProfileIntW(ComponentSection(static_cast<size_t>(index)).c_str(), L"check", 0, ini.c_str()) == 1;
}

bool ToggleComponent(SetupConfig& config, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= config.subPackages.size()) return false;
    SubPackage& package = config.subPackages[static_cast<size_t>(index)];
    // The first component, once checked, can never be unchecked, in any mode.
    if (index == 0 && package.check == 1) return false;
    if (package.check != 0) {
        // In Modify, an installed component stays checked; checking an unchecked one is allowed in
        // every mode.
        if (config.mode == SetupMode::Modify && IsComponentInstalled(config.targetDir, index)) return false;
        package.check = 0;
    } else {
        package.check = 1;
    }
    return true;
}

CQuenxFeatureDlg::CQuenxFeatureDlg()
    : CQuenxPage(kTemplate), folder(*this, folderEdit, folderLabel, builtin::kInvalidPathCharsDestination)
{
}

bool CQuenxFeatureDlg::Modifying() const
{
    return TheSetupConfig().mode == SetupMode::Modify;
}

bool CQuenxFeatureDlg::IsComponentCommand(int id) const
{
    const int count = static_cast<int>(TheSetupConfig().subPackages.size());
    // Ids run from 3001 up to 3001 plus the sub-package count. Rows skipped for an empty name keep
    // their id but have no window.
    return id >= kFirstComponentId && id < kFirstComponentId + count;
}

void CQuenxFeatureDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Control(kIdPageText, pageText);
    dx.Control(kIdFolderCaption, folderCaption);
    dx.Control(kIdFolderEdit, folderEdit);
    dx.Control(kIdFolderLabel, folderLabel);
    dx.Control(kIdBrowse, browseButton);
    dx.Control(kIdBack, backButton);
    dx.Control(kIdNext, nextButton);
    dx.Control(kIdCancel, cancelButton);
    dx.Control(kIdRequirementsLink, requirementsLink);
    dx.Control(kIdAgreeBox, agreeBox);
    dx.Control(kIdAgreeText, agreeText);
    dx.Control(kIdLicenceLink, licenceLink);
    // Exchanges the edit text with folderCopy.
    dx.Text(kIdFolderEdit, folder.folderCopy);
}

BOOL CQuenxFeatureDlg::OnInitDialog()
{
    const SetupConfig& config = TheSetupConfig();
    folder.folderCopy = config.targetDir;
    CQuenxPage::OnInitDialog();
    LoadBackground(Modifying() ? kModifyBackground : kBackground);

    StyleLabel(pageText, config.textColor);
    StyleLabel(folderCaption, config.textColor);
    SetButtonPictures(browseButton, kBrowsePictures);
    SetButtonPictures(backButton, kBackPictures);
    SetButtonPictures(nextButton, kInstallPictures);
    SetButtonPictures(cancelButton, kCancelPictures);
    StyleLink(requirementsLink, kWhite, false);
    StyleLabel(agreeText, kWhite);
    StyleLicenceLink(licenceLink);

    SetCheckIcon(agreeBox, config.licenceAgreed);
    SizeAgreementBox(agreeBox);

    CreateComponentRows();

    // In Modify the folder controls are both disabled and hidden; the folder label and agreement
    // controls are only hidden.
    if (Modifying()) {
        for (const int id : {int(kIdFolderCaption), int(kIdBrowse), int(kIdFolderEdit)}) {
            ::EnableWindow(GetDlgItem(id), FALSE);
            ::ShowWindow(GetDlgItem(id), SW_HIDE);
        }
        for (const int id : {int(kIdFolderLabel), int(kIdAgreeBox), int(kIdAgreeText), int(kIdLicenceLink)})
            ::ShowWindow(GetDlgItem(id), SW_HIDE);
    } else {
        folder.ShowAsLabel(config.targetDir);
    }

    MakeTopmost(Hwnd());
    return TRUE;
}

void CQuenxFeatureDlg::CreateComponentRows()
{
    const SetupConfig& config = TheSetupConfig();
    // The template cells only measure the rows; the real controls are created below.
    const RECT firstCheck = CWindow(GetDlgItem(kIdFirstCheckCell)).RectInParent();
    const RECT firstDescription = CWindow(GetDlgItem(kIdFirstDescriptionCell)).RectInParent();
    const RECT secondCheck = CWindow(GetDlgItem(kIdSecondCheckCell)).RectInParent();
    const HFONT font = GetFont();
    for (size_t i = 0; i < config.subPackages.size(); ++i) {
        const SubPackage& package = config.subPackages[i];
        // A skipped row still uses up its index, so later rows keep their place and leave a gap.
        if (package.name.empty()) continue;  // an empty row
        const int index = static_cast<int>(i);
        const ComponentRowLayout row = ComponentRowAt(firstCheck, firstDescription, secondCheck, index);

        auto button = std::make_unique<CShadeButtonST>();
        // enable 0 shows the component but refuses clicks.
        const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | (package.enable == 0 ? WS_DISABLED : 0);
        HWND buttonWindow = CreateChild(Hwnd(), L"BUTTON", package.name, buttonStyle, row.checkCell,
                                        kFirstComponentId + index);
        auto label = std::make_unique<CStatic>();
        HWND labelWindow = CreateChild(Hwnd(), L"STATIC", package.description,
                                       WS_CHILD | WS_VISIBLE | SS_RIGHTJUST | SS_REALSIZEIMAGE, row.descriptionCell,
                                       kFirstDescriptionId + index);
        if (!buttonWindow || !labelWindow) continue;
        button->SubclassWindow(buttonWindow);
        label->SubclassWindow(labelWindow);
        SetCheckIcon(*button, package.check == 1);
        button->SetFont(font);
        label->SetFont(font);
        button->overText = config.textColor;
        button->normalText = config.textColor;
        // The vectors own the wrappers for the page's lifetime, so the subclassed windows keep
        // their objects.
        componentButtons.push_back(std::move(button));
        componentLabels.push_back(std::move(label));
    }
}

void CQuenxFeatureDlg::OnFirstPaint()
{
    ::SetForegroundWindow(Hwnd());
    for (const auto& button : componentButtons) button->UseParentBackground();
}

void CQuenxFeatureDlg::OnFolderLabel()
{
    // Pulls the edit text into folderCopy before the field takes the edit text as targetDir,
    // untrimmed.
    UpdateData(true);
    folder.OnLabelClicked(false);
}

void CQuenxFeatureDlg::LeaveFor(PageResult result)
{
    // A rejected folder keeps the page open in edit mode.
    if (!folder.TakeAndValidate()) return;
    if (result == kPageLicence) TheSetupConfig().licenceReturnPage = 1;
    EndDialog(result);
}

void CQuenxFeatureDlg::OnNext()
{
    SetupConfig& config = TheSetupConfig();
    UpdateData(true);
    const bool modifying = Modifying();
    // The agreement is required only outside Modify.
    if (!modifying && !config.licenceAgreed) {
        AppMessageBox(LoadMessage(kMsgMustAgree, builtin::kMustAgree), MB_OK);
        return;
    }
    TakeFolderField(folder, config);
    if (!modifying) {
        if (!ValidateTargetPath(folder, config)) {
            folder.ShowPathEditor();
            return;
        }
        // Declining the confirmation leaves the page open.
        if (!ConfirmTargetFolder(folder, config)) return;
    } else if (!CheckTargetFreeSpace(config)) {
        return;
    }
    // EndDialog only marks the page to end, so CommitTargetFolder still runs in this handler.
    EndDialog(kPageNext);
    CommitTargetFolder(config);
}

void CQuenxFeatureDlg::OnComponent(int index)
{
    SetupConfig& config = TheSetupConfig();
    if (!ToggleComponent(config, index)) return;
    // The button is found through its window id. If none is found, the check changes but the icon
    // does not.
    if (auto* button = dynamic_cast<CButtonST*>(CWindowImpl::FromHandle(GetDlgItem(kFirstComponentId + index))))
        SetCheckIcon(*button, config.subPackages[static_cast<size_t>(index)].check == 1);
    Invalidate(true);
}

} // namespace quenx
