/*
 * Turns checked components into package items and installs them in order. An item ending in .exe
 * runs from the files folder and any other goes to Windows Installer from the Msi folder; a
 * VizeRovarera item is first fitted to Office's bitness and given the OFFICEBITVER and NETVER
 * properties.
 */
#include "job/Components.h"

#include "app/Probes.h"
#include "framework/Text.h"
#include "ops/MsiRunner.h"
#include "ops/Runners.h"

namespace quenx {
std::vector<std::wstring> SplitPackageList(const std::wstring& list)
{
    std::vector<std::wstring> items;
    std::wstring rest = list;
    for (;;) {
        const auto split = rest.find(L';');
        // Example: "a.msi;;b.msi" gives "a.msi", then the rest ";b.msi" has its ';' at 0 and is
        // kept whole as the last item.
        if (split == std::wstring::npos || split == 0) {
            items.push_back(rest);  // the last item
            break;
        }
        items.push_back(rest.substr(0, split));
        rest.erase(0, split + 1);
        // A trailing ';' leaves the rest empty, so "a;b;" ends with "b"; an empty list never gets
        // here and yields one empty item.
        if (rest.empty()) break;
    }
    return items;
}

std::vector<std::wstring> CheckedPackageItems(const SetupConfig& config)
{
    std::vector<std::wstring> items;
    for (const auto& sub : config.subPackages) {
        if (sub.check != 1) continue;
        for (auto& item : SplitPackageList(sub.package)) items.push_back(std::move(item));
    }
    return items;
}

bool IsExecutableItem(const std::wstring& item)
{
    const std::wstring tail = item.size() > 4 ? item.substr(item.size() - 4) : item;
    return tail == L".exe";
}

std::wstring FitItemToOffice(const std::wstring& item, const SetupConfig& config)
{
    // Only the exact pairs 0/1 and 1/0 change the item; equal values or any other value leave it
    // as written.
    if (config.setupIs64Bit == 0 && config.officeIs64Bit == 1) return ReplaceAll(item, L"x86", L"x64");
    if (config.setupIs64Bit == 1 && config.officeIs64Bit == 0) return ReplaceAll(item, L"x64", L"x86");
    return item;
}

std::wstring VizeRovareraProperties(const SetupConfig& config)
{
    return L"OFFICEBITVER=" + std::to_wstring(config.officeIs64Bit) + L" NETVER=" + NetVersionCode(config.netVersion);
}

} // namespace quenx

namespace quenx {

bool InstallPackageItem(const std::wstring& item, HWND progressWindow, const SetupConfig& config,
                        const std::wstring& sourceDir)
{
    if (IsExecutableItem(item)) return RunPassive(sourceDir + L"\\files\\" + item, progressWindow);
    if (item.find(kVizeRovareraMark) != std::wstring::npos) {
        InstallMsiWithProperties(sourceDir + L"\\Msi\\" + FitItemToOffice(item, config),
                                 VizeRovareraProperties(config), progressWindow);
    } else {
        InstallMsi(sourceDir + L"\\Msi\\" + item, progressWindow);
    }
    return true;
}

ComponentResult InstallComponents(HWND progressWindow, const SetupConfig& config, const std::wstring& sourceDir)
{
    // The same items the progress page counts.
    for (const auto& item : CheckedPackageItems(config))
        if (!InstallPackageItem(item, progressWindow, config, sourceDir)) return {false, item};
    return {};
}

} // namespace quenx
