#pragma once
// Exit codes of Setup.exe, after the Windows Installer conventions where one fits.
namespace quenx {

enum ExitCode : int {
    kExitSuccess = 0,             // the chosen road succeeded
    kExitCancelled = 1602,        // ERROR_INSTALL_USEREXIT: the user cancelled
    kExitInstallFailed = 1603,    // ERROR_INSTALL_FAILURE: the installation failed
    kExitAnotherSetup = 1618,     // ERROR_INSTALL_ALREADY_RUNNING: another setup holds the mutex
    kExitConfigMissing = 1619,    // ERROR_INSTALL_PACKAGE_OPEN_FAILED: no Setup.ini beside the program
    kExitNotAdmin = 1625,         // ERROR_INSTALL_PACKAGE_REJECTED: not elevated / not an administrator
    kExitRemovalFailed = 1627,    // ERROR_FUNCTION_FAILED: the removal could not be started
    kExitPlatform = 1633,         // ERROR_INSTALL_PLATFORM_UNSUPPORTED: no .NET, or 64-bit edition on 32-bit Windows
    kExitOtherEdition = 1638,     // ERROR_PRODUCT_VERSION: the other edition is installed
};

} // namespace quenx
