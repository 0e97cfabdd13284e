#include "tests/support/Medium.h"

#include "framework/Paths.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

namespace quenx::test {
namespace {

constexpr const wchar_t* kPrograms[] = {
    L"Msi\\WindowsInstaller-KB893803-v2-x86.exe", L"Msi\\vc_redist.x86.exe", L"Msi\\vcredist_x86_10.exe",
    L"Msi\\vc_redist.x64.exe", L"Msi\\vcredist_x64_10.exe", L"files\\quenx_global.exe", L"files\\quenx_local.exe",
    L"files\\quenx_help.exe", L"files\\mivoinst_x86.exe", L"files\\mivoinst_x64.exe", L"files\\WriteRegister.exe",
    L"files\\WriteRegister_x64.exe", L"files\\ExpressTools.exe", L"QUninstall.exe",
};
constexpr const wchar_t* kPackages[] = {L"msxml6.msi", L"msxml6_x64.msi", L"VizeRovarera_x86.msi",
                                        L"VizeRovarera_x64.msi"};

} // namespace

void LayOutMedium(const std::wstring& folder)
{
    for (const wchar_t* program : kPrograms) {
        const std::wstring path = folder + L"\\" + program;
        // The folder and the file name are split from the joined path, so an entry such as
        // "Msi\\vc_redist.x86.exe" lands in folder\Msi under the name vc_redist.x86.exe.
        PlaceStandIn(ParentFolder(path), path.substr(path.find_last_of(L'\\') + 1));
    }
    for (const wchar_t* package : kPackages) PlacePackage(folder + L"\\Msi", package, package);
    CopyInto(TestProgramFolder() + L"\\IntallerRes.dll", folder + L"\\IntallerRes.dll");
}

void RemoveInstalledPackage(const std::wstring& packagePath)
{
    // Without the package file there is nothing to hand to the installer, so the call does
    // nothing.
    if (!FileExists(packagePath)) return;
    using InstallProductFn = UINT(WINAPI*)(LPCWSTR, LPCWSTR);
    HMODULE msi = LoadSystemLibrary(L"msi.dll");
    auto install = reinterpret_cast<InstallProductFn>(
        reinterpret_cast<void*>(::GetProcAddress(msi, "MsiInstallProductW")));
    // REMOVE=ALL asks the installer to remove every feature of the product the package describes;
    // the result is not checked.
    if (install) install(packagePath.c_str(), L"REMOVE=ALL");
    if (msi) ::FreeLibrary(msi);
}

void RemoveMediumPackages(const std::wstring& folder)
{
    for (const wchar_t* package : kPackages) RemoveInstalledPackage(folder + L"\\Msi\\" + package);
}

} // namespace quenx::test
