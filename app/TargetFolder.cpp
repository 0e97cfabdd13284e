/*
 * Implements the folder rules behind TargetFolderPage. The typed or browsed text passes through
 * the page's folderCopy into config.targetDir, is normalised there in place, and is then refused
 * with a message box or accepted. Browsing runs the shell folder picker inside an OLE scope and
 * only proposes a folder in the field. Confirmation asks about a non-empty folder and then checks
 * free space on the target drive.
 */
#include "app/TargetFolder.h"

#include "app/InstalledState.h"
#include "app/MessageTable.h"
#include "app/Probes.h"
#include "framework/MessageBox.h"
#include "framework/Text.h"
#include "ops/Folders.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <memory>
#include <optional>

namespace quenx {
namespace {

// Checked only on the part after the drive or leading backslashes, so the drive's own colon
// passes. A second colon, as in "C:\a:b", is refused.
constexpr std::wstring_view kForbiddenChars = L"/:*?\"<>|";

// Doubled backslashes become single ones. A leading pair stays: it opens a network share
// (\\server\share), which a single backslash would turn into a folder on the current drive.
void CollapseBackslashes(std::wstring& path)
{
    const size_t keep = path.starts_with(L"\\\\") ? 2 : 0;
    std::wstring head = path.substr(0, keep);
    std::wstring rest = path.substr(keep);
    while (rest.find(L"\\\\") != std::wstring::npos) rest = ReplaceAll(rest, L"\\\\", L"\\");
    // For example "\\\server" has three leading backslashes. The first two are kept, the third
    // survives the collapse, and it is dropped here, giving "\\server".
    if (keep && rest.starts_with(L'\\')) rest.erase(0, 1);  // "\\\server" -> "\\server"
    path = head + rest;
}

// Cuts the path just before the first occurrence of `pair`.
void CutBefore(std::wstring& path, std::wstring_view pair)
{
    const size_t at = path.find(pair);
    // For example "C:\Apps \Name" is cut to "C:\Apps", because everything from the space before
    // the backslash goes.
    if (at != std::wstring::npos) path.erase(at);
}

// Trailing backslashes become exactly one; true when the path ended in one.
bool NormaliseTrailingBackslash(std::wstring& path)
{
    if (!path.ends_with(L'\\')) return false;
    path = TrimTrailing(path, L'\\') + L'\\';
    return true;
}

// The part after the drive or the leading backslash; nullopt when the start is malformed.
std::optional<std::wstring> PathRest(const std::wstring& path)
{
    const size_t colon = path.find(L':');
    const size_t backslash = path.find(L'\\');
    if (colon == 1) {
        if (backslash != 2) return std::nullopt;
        // "C:\Apps" gives "Apps". "C:Apps" has no backslash right after the colon, and "ab:c" has
        // its colon in the wrong place, so both return nullopt.
        return path.substr(3);
    }
    if (backslash != 0) return std::nullopt;
    // A path with a leading backslash loses its first two characters. "\\server\share" gives
    // "server\share", and "\" gives an empty rest.
    return path.size() > 2 ? path.substr(2) : std::wstring();
}

// The platform's root test, which also counts a share root written with its closing backslash
// (\\server\share\) as a root.
bool IsRootFolder(const std::wstring& path)
{
    if (::PathIsRootW(path.c_str())) return true;
    if (!path.starts_with(L"\\\\") || !path.ends_with(L'\\')) return false;
    const std::wstring share = TrimTrailing(path, L'\\');
    return share.size() > 2 && ::PathIsRootW(share.c_str());
}

bool Refuse(UINT id, std::wstring_view fallback)
{
    // Returns false so that a check can end with return Refuse(...).
    AppMessageBox(LoadMessage(id, fallback));
    return false;
}

// The full path of a shell item; empty when it has none.
std::wstring PathOfItem(PCIDLIST_ABSOLUTE item)
{
    wchar_t path[MAX_PATH] = {};
    if (!item || !::SHGetPathFromIDListW(item, path)) return {};
    return path;
}

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data)
{
    if (message == BFFM_INITIALIZED) {
        // data is the address of AskForFolder's start string. It stays valid because the browser
        // is modal and returns before that string goes out of scope.
        const auto* start = reinterpret_cast<const std::wstring*>(data);
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->c_str()));
        ::SendMessageW(browser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(start->c_str()));
    } else if (message == BFFM_SELCHANGED) {
        // The status line follows the selection. An item without a file-system path shows an empty
        // line.
        const std::wstring path = PathOfItem(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
        ::SendMessageW(browser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path.c_str()));
    }
    return 0;
}

// OLE for the calling thread while the object lives.
class OleScope {
public:
    // Uninitialisation runs only after a successful call, including one that reports OLE was
    // already initialised, so the calls stay balanced.
    OleScope() : initialised_(SUCCEEDED(::OleInitialize(nullptr))) {}
    ~OleScope()
    {
        if (initialised_) ::OleUninitialize();
    }
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;

private:
    bool initialised_;
};

struct ItemListDeleter {
    void operator()(ITEMIDLIST* item) const noexcept { ::CoTaskMemFree(item); }
};

// The folder the user picks starting at `start`; empty when cancelled or when it has no path.
std::wstring AskForFolder(HWND owner, const std::wstring& start)
{
    const std::wstring title = LoadMessage(kMsgSelectPath, builtin::kSelectPath);
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&start);
    // The returned item list is freed with CoTaskMemFree when this function returns. On cancel it
    // is null, and PathOfItem then yields an empty string.
    std::unique_ptr<ITEMIDLIST, ItemListDeleter> chosen(::SHBrowseForFolderW(&info));
    return PathOfItem(chosen.get());
}

} // namespace

void ShowPathEditorControls(HWND label, HWND edit)
{
    ::ShowWindow(label, SW_HIDE);
    ::ShowWindow(edit, SW_SHOW);
    ::SetFocus(edit);
    // A selection that starts and ends at the text length is an empty selection, which places the
    // caret after the last character. EM_SCROLLCARET then brings that caret into view.
    const auto length = static_cast<WPARAM>(::GetWindowTextLengthW(edit));
    ::SendMessageW(edit, EM_SETSEL, length, static_cast<LPARAM>(length));
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void TakeFolderField(TargetFolderPage& page, SetupConfig& config)
{
    page.folderCopy = TrimTrailing(TrimRight(page.ReadFolderField()), L'.');
    config.targetDir = page.folderCopy;
}

bool ValidateTargetPath(TargetFolderPage& page, SetupConfig& config)
{
    std::wstring& path = config.targetDir;
    CollapseBackslashes(path);
    CutBefore(path, L"\\ ");
    CutBefore(path, L" \\");
    // The field is refreshed only when the trailing backslashes changed the text. The other
    // normalising steps above change targetDir without showing it.
    if (NormaliseTrailingBackslash(path)) {
        page.folderCopy = path;
        page.ShowFolder(page.folderCopy);
    }
    // A bare name with neither a colon nor a backslash, such as "Apps", counts as an input error.
    if (::PathIsFileSpecW(path.c_str())) return Refuse(kMsgPathInputError, builtin::kPathInputError);
    if (IsRootFolder(path)) return Refuse(kMsgNoRootFolder, builtin::kNoRootFolder);
    const std::optional<std::wstring> rest = PathRest(path);
    if (!rest) return Refuse(kMsgPathInputError, builtin::kPathInputError);
    if (rest->find_first_of(kForbiddenChars) != std::wstring::npos)
        return Refuse(kMsgInvalidPathChars, page.InvalidCharsText());
    return true;
}

std::wstring ProposeBrowsedFolder(std::wstring_view chosen, std::wstring_view displayName)
{
    std::wstring folder = TrimTrailing(TrimTrailing(Trim(chosen), L'.'), L'\\');
    const std::wstring_view tail =
        std::wstring_view(folder).substr(folder.size() > 4 ? folder.size() - 4 : 0);
    // The display name is appended unless the last four characters are "2020" or the whole text
    // equals the display name. For example "D:\Apps\." becomes "D:\Apps", which becomes
    // "D:\Apps\<display name>", and a drive root "D:\" becomes "D:\<display name>".
    if (tail != L"2020" && folder != displayName) {
        folder += L'\\';
        folder += displayName;
    }
    return folder;
}

void BrowseForTargetFolder(TargetFolderPage& page, SetupConfig& config)
{
    // The field is read first so that the browser opens at what the user typed. This copy is made
    // even if the browse is then cancelled.
    page.folderCopy = page.ReadFolderField();
    OleScope ole;
    const std::wstring chosen = AskForFolder(page.Window(), page.folderCopy);
    if (chosen.empty()) return;
    page.folderCopy = ProposeBrowsedFolder(chosen, config.displayName);
    page.ShowFolder(page.folderCopy);
    page.ShowPathEditor();
}

std::wstring FreeSpaceDrive(const std::wstring& targetDir)
{
    // "D:\Apps" gives "D:", and "D:" with no backslash stays "D:". A folder starting with "\"
    // gives an empty part, which falls back to "\".
    const std::wstring drive = targetDir.substr(0, targetDir.find(L'\\'));
    return drive.empty() ? L"\\" : drive;
}

bool ConfirmTargetFolder(TargetFolderPage& page, SetupConfig& config)
{
    // The question is asked about the page's folderCopy but names config.targetDir in its text.
    // Any answer other than Yes keeps the page open.
    if (!IsFolderEmpty(page.folderCopy)) {
        const std::wstring question =
            FormatOne(LoadMessage(kMsgFolderNotEmpty, builtin::kFolderNotEmpty), config.targetDir);
        const UINT style = MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND;
        if (ShowMessageBox(page.Window(), question, config.displayName, style) != IDYES) return false;
    }
    return CheckTargetFreeSpace(config);
}

bool CheckTargetFreeSpace(const SetupConfig& config)
{
    if (::PathIsNetworkPathW(config.targetDir.c_str())) return true;
    return CheckFreeSpace(FreeSpaceDrive(config.targetDir)) == kFreeSpaceEnough;
}

void CommitTargetFolder(SetupConfig& config)
{
    WriteProductKey(config);
}

} // namespace quenx
