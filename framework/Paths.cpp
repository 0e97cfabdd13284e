/*
 * Finds the running program's file and folder, checks whether a file exists, and keeps DLL loading
 * within the Windows system folder.
 */
#include "framework/Paths.h"

#include <vector>

namespace quenx {

std::wstring ModuleFilePath(HMODULE module)
{
    // Starts at MAX_PATH (260) and doubles while the name fills the buffer, because a result equal
    // to the size means it was cut short: 260, 520, … 33280, and past 32768 an empty path is
    // returned.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring ParentFolder(const std::wstring& path)
{
    const auto slash = path.find_last_of(L'\\');
    // "C:\a\b.exe" gives "C:\a"; a name with no backslash comes back whole.
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

std::wstring ProgramFolder()
{
    return ParentFolder(ModuleFilePath(nullptr));
}

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // A directory at the path gives false, like a missing or unreadable path.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    // Only the System32 folder is searched, so neither the program folder nor the current folder
    // can supply the DLL.
    return ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void HardenDllSearch()
{
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryW(L"");
}

} // namespace quenx
