#pragma once
// Windows Installer packages, installed in-process through msi.dll with the installer's own user
// interface off and MsiUiHandler receiving its messages.
#include <windows.h>
#include <string>
#include <string_view>

namespace quenx {

// WM_STEP_STARTED first; WM_STEP_FINISHED and true only when the installer returns 0 (a package
// that asks for a restart, 3010, has failed too). On failure a box shows the package path in lower
// case followed by message 2012, unless the failure is a silent one (IsSilentMsiFailure).
bool InstallMsi(const std::wstring& packagePath, HWND progressWindow);
// The same with a Windows Installer property string, e.g. "OFFICEBITVER=1 NETVER=48".
bool InstallMsiWithProperties(const std::wstring& packagePath, const std::wstring& properties,
                              HWND progressWindow);

// How a package run failed: msi.dll or one of its functions missing, or the package file missing;
// or the installer itself failed.
enum class MsiFailure { PackageUnusable, InstallFailed };

// Failures that show no box. A name counts when it occurs in the lower-case path after its first
// character. InstallMsi: "xlstable_chs.msi" or "xlstable_eng.msi", and for a failed installation
// also "msxml6.msi". InstallMsiWithProperties: "vizerovarera", whatever failed.
bool IsSilentMsiFailure(std::wstring_view lowerPath, MsiFailure failure, bool withProperties);

// The external user-interface handler given to MsiSetExternalUIW (filter 0x7FDF).
int WINAPI MsiUiHandler(LPVOID context, UINT messageType, LPCWSTR messageText);
// The language of the handler's error boxes: 0 until the installer's common-data message names one.
WORD MsiErrorBoxLanguage() noexcept;

} // namespace quenx
