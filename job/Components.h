#pragma once
// Optional component packages: the package-list rule and the names a package item resolves to.
#include "app/SetupConfig.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quenx {

// The package items of a ";"-separated list, as written (no trimming). A trailing ";" adds no item;
// an empty list gives one empty item; a ";" at the start of the rest makes the whole rest one item.
std::vector<std::wstring> SplitPackageList(const std::wstring& list);

// The items of every component whose check is exactly 1, in component order.
std::vector<std::wstring> CheckedPackageItems(const SetupConfig& config);

// True for an executable item: its last four characters (all of it when shorter) are ".exe" exactly.
bool IsExecutableItem(const std::wstring& item);
inline constexpr wchar_t kVizeRovareraMark[] = L"VizeRovarera";
// A "VizeRovarera" item fitted to the bitness of Office: x86 <-> x64 where setup and Office differ.
std::wstring FitItemToOffice(const std::wstring& item, const SetupConfig& config);
// "OFFICEBITVER=%d NETVER=%s" for a "VizeRovarera" package.
std::wstring VizeRovareraProperties(const SetupConfig& config);

} // namespace quenx

namespace quenx {

// Installs one package item: an executable from sourceDir\files (false when it fails), else a
// Windows Installer package from sourceDir\Msi (its result is not looked at: true).
bool InstallPackageItem(const std::wstring& item, HWND progressWindow, const SetupConfig& config,
                        const std::wstring& sourceDir);

struct ComponentResult {
    bool ok = true;
    std::wstring failedItem;  // the item as written in the list, when !ok
};
// Every item of every component whose check is 1, in order; stops at the first failed item.
ComponentResult InstallComponents(HWND progressWindow, const SetupConfig& config, const std::wstring& sourceDir);

} // namespace quenx
