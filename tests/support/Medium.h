#pragma once
// An installation medium for tests: every program and package name the setup runs, as stand-ins.
#include <string>

namespace quenx::test {

// Lays out `folder`: Msi\ and files\ with a recorder stand-in under every program name and the
// stand-in packages msxml6.msi, msxml6_x64.msi, VizeRovarera_x86.msi, VizeRovarera_x64.msi;
// IntallerRes.dll and QUninstall.exe beside them. Setup.exe and Setup.ini are the caller's.
void LayOutMedium(const std::wstring& folder);

// Removes the Windows Installer product of a stand-in package (the package file must still exist).
void RemoveInstalledPackage(const std::wstring& packagePath);
// The same for every stand-in package of a medium laid out by LayOutMedium.
void RemoveMediumPackages(const std::wstring& folder);

} // namespace quenx::test
