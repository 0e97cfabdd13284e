#pragma once
// The installation-folder rules shared by the welcome, licence and destination pages: taking the
// typed folder, normalising and checking it, proposing a folder from the folder browser, the checks
// before a page ends, and the commit.
//
// A page commits a folder in this order: TakeFolderField, ValidateTargetPath (where the page asks
// for it), ConfirmTargetFolder, end the page, CommitTargetFolder.
#include "app/SetupConfig.h"

#include <windows.h>
#include <string>
#include <string_view>

namespace quenx {

// What the rules need from a page with a folder field.
class TargetFolderPage {
public:
    virtual ~TargetFolderPage() = default;

    // The page window: owner of the boxes and of the folder browser.
    virtual HWND Window() const = 0;
    // The current text of the folder field's controls.
    virtual std::wstring ReadFolderField() = 0;
    // Shows `folder` in the folder field (edit control and path label).
    virtual void ShowFolder(const std::wstring& folder) = 0;
    // Edit mode: label hidden, edit control shown and focused, caret after the last character.
    virtual void ShowPathEditor() = 0;
    // Built-in text of message 2028 as this page words it.
    virtual std::wstring_view InvalidCharsText() const = 0;

    // The page's own copy of the folder text.
    std::wstring folderCopy;
};

// Edit mode on a label and an edit control (the usual ShowPathEditor of a page).
void ShowPathEditorControls(HWND label, HWND edit);

// Reads the controls into the folder copy, trims trailing white space and full stops, and copies the
// result into targetDir.
void TakeFolderField(TargetFolderPage& page, SetupConfig& config = TheSetupConfig());

// Normalises targetDir in place and checks it; false after an OK box with the reason.
bool ValidateTargetPath(TargetFolderPage& page, SetupConfig& config = TheSetupConfig());

// The folder the browser proposes for the folder `chosen` by the user: trimmed, and ending in the
// product's own folder unless the choice already names it.
std::wstring ProposeBrowsedFolder(std::wstring_view chosen, std::wstring_view displayName);

// Lets the user pick a folder; the proposal goes into the folder field (not into targetDir).
// Cancelling changes nothing.
void BrowseForTargetFolder(TargetFolderPage& page, SetupConfig& config = TheSetupConfig());

// The drive part of a target folder for the free-space check: the text before the first backslash;
// the current drive's root ("\") for a folder written from the root of the current drive. A folder
// on a network share never gets here: the check passes over network paths.
std::wstring FreeSpaceDrive(const std::wstring& targetDir);

// The non-empty-folder question and the free-space check; false when the page must stay open.
bool ConfirmTargetFolder(TargetFolderPage& page, SetupConfig& config = TheSetupConfig());

// The free-space part alone (a folder on a network share is not checked); false after its box.
bool CheckTargetFreeSpace(const SetupConfig& config = TheSetupConfig());

// Records the committed folder in the product setup key.
void CommitTargetFolder(SetupConfig& config = TheSetupConfig());

} // namespace quenx
