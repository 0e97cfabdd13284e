/*
 * Adapts a page's edit box and path label to the TargetFolderPage interface, switching between a
 * black label face and the edit box, and feeding the folder text into targetDir before validation.
 */
#include "pages/FolderField.h"

#include "framework/Text.h"
#include "pages/QuenxPage.h"

namespace quenx {

void CFolderField::ShowFolder(const std::wstring& folder)
{
    // Both controls get the same text, so whichever is shown agrees with the other.
    edit_.SetWindowText(folder);
    SetTransparentText(label_, folder);
}

void CFolderField::ShowPathEditor()
{
    ShowPathEditorControls(label_.Hwnd(), edit_.Hwnd());
}

void CFolderField::ShowAsLabel(const std::wstring& folder)
{
    edit_.ShowWindow(SW_HIDE);
    StyleLabel(label_, kBlack);
    ShowFolder(folder);
}

void CFolderField::OnLabelClicked(bool trimWhiteSpace, SetupConfig& config)
{
    folderCopy = ReadFolderField();
    // folderCopy keeps the untrimmed text; only targetDir is trimmed.
    config.targetDir = trimWhiteSpace ? TrimRight(folderCopy) : folderCopy;
    ShowPathEditor();
}

bool CFolderField::TakeAndValidate(SetupConfig& config)
{
    // The field must reach config first, because validation checks config.
    TakeFolderField(*this, config);
    if (ValidateTargetPath(*this, config)) return true;
    ShowPathEditor();
    return false;
}

} // namespace quenx
