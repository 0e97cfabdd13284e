#pragma once
// Where the running program lies, and system DLLs loaded without the program folder in the search.
#include <windows.h>
#include <string>

namespace quenx {

std::wstring ModuleFilePath(HMODULE module = nullptr);
// The folder of the running program, without a trailing backslash.
std::wstring ProgramFolder();
// The text before the last backslash (the whole text when there is none).
std::wstring ParentFolder(const std::wstring& path);
bool FileExists(const std::wstring& path);
// Loads a DLL of the Windows system folder only: a planted copy beside a downloaded setup is never taken.
HMODULE LoadSystemLibrary(const wchar_t* name);
// First statement of the program: keep the program folder and the current folder out of the DLL search.
void HardenDllSearch();

} // namespace quenx
