/*
 * Wraps Win32 and shell calls for the installer's folder work: creating a path level by level with
 * one InstallLog for the whole walk, testing existence and emptiness, and fetching shell folders
 * through ShellFolder, which trims trailing backslashes and refuses results longer than
 * kPathMaxUnits.
 */
#include "ops/Folders.h"

#include "framework/Handles.h"
#include "ops/InstallLog.h"

#include <shlobj.h>

namespace quenx {
namespace {

bool AttributesReadable(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::wstring> ShellFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return std::nullopt;
    std::wstring folder(buffer);
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    if (folder.empty() || folder.size() > kPathMaxUnits) return std::nullopt;
    return folder;
}

} // namespace

bool CreateFolderTree(const std::wstring& path, const SetupConfig& config)
{
    if (path.size() > kPathMaxUnits) return false;
    const InstallLog log(config);
    // Only prefixes ending at a separator are made: "C:\A\B\f" checks "C:", "C:\A" and "C:\A\B",
    // never "f".
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != L'\\' && path[i] != L'/') continue;
        const std::wstring prefix = path.substr(0, i);
        if (AttributesReadable(prefix)) continue;  // exists, as a folder or as a file
        if (!::CreateDirectoryW(prefix.c_str(), nullptr)) return false;
        // Two journal lines for each level created.
        log.WriteLine(L"CreateDirectory: \"" + prefix + L"\" (0)");
        log.WriteLine(L"CreateDirectory: \"" + prefix + L"\" created");
    }
    return true;
}

bool PathExists(const std::wstring& path)
{
    // The test goes through the ANSI code page: a character it cannot express makes the path missing.
    // A UTF-8 code page expresses every character, and refuses both the flag and the loss report.
    const bool utf8 = ::GetACP() == CP_UTF8;
    BOOL lossy = FALSE;
    // Room for 259 bytes and the terminator; a longer encoding fails the conversion and the path
    // reads as missing.
    char ansi[260];
    const int n = ::WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, path.c_str(), -1, ansi, sizeof ansi,
                                        nullptr, utf8 ? nullptr : &lossy);
    if (n == 0 || lossy) return false;
    return ::GetFileAttributesA(ansi) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolderEmpty(const std::wstring& path)
{
    // Missing and unlistable folders both count as empty, so callers cannot tell them apart.
    if (!PathExists(path)) return true;
    WIN32_FIND_DATAW entry;
    UniqueFindHandle find(::FindFirstFileW((path + L"\\*").c_str(), &entry));
    if (!find) return true;
    do {
        const std::wstring_view name(entry.cFileName);
        if (name != L"." && name != L"..") return false;
    } while (::FindNextFileW(find.Get(), &entry));
    return true;
}

std::optional<std::wstring> GetQuickLaunchFolder()
{
    // Built under roaming application data; the folder is not checked for existence.
    auto appData = ShellFolder(CSIDL_APPDATA);
    if (!appData) return std::nullopt;
    std::wstring folder = *appData + L"\\Microsoft\\Internet Explorer\\Quick Launch";
    if (folder.size() > kPathMaxUnits) return std::nullopt;
    return folder;
}

std::optional<std::wstring> GetCommonProgramsFolder()
{
    return ShellFolder(CSIDL_COMMON_PROGRAMS);
}

std::optional<std::wstring> GetCommonFilesFolder()
{
    return ShellFolder(CSIDL_PROGRAM_FILES_COMMON);
}

std::optional<std::wstring> GetCommonDesktopFolder()
{
    return ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
}

} // namespace quenx
