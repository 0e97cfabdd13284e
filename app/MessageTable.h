#pragma once
// Every user-visible text is looked up by number in the resource module IntallerRes.dll, with
// the built-in text of the call site as the fallback.
#include <windows.h>
#include <string>
#include <string_view>

namespace quenx {

enum MessageId : UINT {
    kMsgProductShortName = 1996,
    kMsgPublisher = 1997,
    kMsgHelpLink = 1998,
    kMsgEditionSuffix = 1999,
    kMsgNotEnoughSpace = 2001,
    kMsgDiskSpaceFailed = 2002,
    kMsgRegistryFailed = 2003,
    kMsgFileMissing = 2005,
    kMsgUninstallShortcut = 2008,
    kMsgNotAdmin = 2009,
    kMsgProductRunning = 2010,
    kMsg64BitInstalled = 2011,
    kMsgMsiFailed = 2012,
    kMsgUninstallFailed = 2013,
    kMsgConfirmUninstall = 2014,
    kMsgDisplayName = 2015,
    kMsgRegisterFailed = 2017,
    kMsgOleConverterShortcut = 2019,
    kMsgAnotherInstance = 2021,
    kMsgMutexName = 2022,
    kMsg32BitInstalled = 2023,
    kMsg64BitOn32BitOs = 2024,
    kMsgFolderNotEmpty = 2026,
    kMsgPathInputError = 2027,
    kMsgInvalidPathChars = 2028,
    kMsgNoRootFolder = 2029,
    kMsgSelectPath = 2032,
    kMsgInstallFailed = 2033,
    kMsgMustAgree = 2034,
    kMsgOverallProgress = 2035,
    kMsgStageFont = 2036,
    kMsgNoNetFramework = 2037,
    kMsgStageInstalling = 2039,
    kMsgStageCollaboration = 2040,
    kMsgStageRegistering = 2041,
    kMsgInfoTitle = 2042,
    kMsgPalettesShortcut = 2043,
};

// The built-in texts of the call sites.
namespace builtin {
inline constexpr std::wstring_view kProductShortName = L"Corvane";
inline constexpr std::wstring_view kPublisher = L"Tellwright Company";
inline constexpr std::wstring_view kHelpLink = L"https://www.tellwright.com";
inline constexpr std::wstring_view kEditionSuffix = L"";
inline constexpr std::wstring_view kNotEnoughSpace = L"There is not enough disk space.";
inline constexpr std::wstring_view kDiskSpaceFailed =
    L"Get disk space failed.\nYou do not have sufficient security privileges to install software on this "
    L"computer.Please contact your system administrator or log off and log-in again as an administrator.";
inline constexpr std::wstring_view kRegistryFailed = L"Error\xFF1AUnable to Create the registry information!";
inline constexpr std::wstring_view kFileMissing = L"File :'%s' does not exist!";
inline constexpr std::wstring_view kUninstallShortcut = L"Uninstall Corvane 2020";
inline constexpr std::wstring_view kNotAdmin =
    L"You do not have sufficient security privileges to install software on this computer.Please contact your "
    L"system administrator or log off and log-in again as an administrator.";
inline constexpr std::wstring_view kProductRunning =
    L"Corvane is running,please close the application and then try again.";
inline constexpr std::wstring_view k64BitInstalled =
    L"A 64-bit version of Corvane 2020 has been installed , Please uninstall it before installing the 32-bit "
    L"version.";
inline constexpr std::wstring_view kMsiFailed = L"Msi Install Failed!";
inline constexpr std::wstring_view kUninstallFailed = L"Failed to uninstall!";
inline constexpr std::wstring_view kConfirmUninstall = L"\nAre you sure you want to uninstall this product?\n";
inline constexpr std::wstring_view kDisplayName = L"Corvane2020";
inline constexpr std::wstring_view kRegisterFailed = L"Failed to Register,Please reinstall!";
inline constexpr std::wstring_view kOleConverterShortcut = L"Office OLE Drawing Object Converter";
inline constexpr std::wstring_view kAnotherInstance =
    L"Another instance of this setup is already running. Please wait for the other instance to finish and then "
    L"try again.";
inline constexpr std::wstring_view kMutexName = L"Corvane2020";
inline constexpr std::wstring_view k32BitInstalled =
    L"A 32-bit version of Corvane 2020 has been installed , Please uninstall it before installing the 64-bit "
    L"version.";
inline constexpr std::wstring_view k64BitOn32BitOs =
    L"The 64-bit version of Corvane 2020 cannot be installed on this 32-bit version of Windows.";
inline constexpr std::wstring_view kFolderNotEmpty =
    L"%s is not empty. Are you sure you want to install to this position?";
inline constexpr std::wstring_view kPathInputError = L"Path input error, please input again.";
inline constexpr std::wstring_view kInvalidPathCharsDestination =
    L"Invalid characters in path name.\nThe following characters are not valid in path names: / : * ? \" < > |";
inline constexpr std::wstring_view kInvalidPathCharsWelcome =
    L"Invalid characters in path name.\nThe following characters are not valid in path names:/ : * ? \" < > |";
inline constexpr std::wstring_view kNoRootFolder =
    L"The software is not installed on the disk root directory, please input again.";
inline constexpr std::wstring_view kSelectPath = L"Please  Select the installation Path.";
inline constexpr std::wstring_view kInstallFailed = L"Failed to install,Please reinstall!";
inline constexpr std::wstring_view kMustAgree = L"You must agree to the License Agreement before installing.";
inline constexpr std::wstring_view kOverallProgress = L"Overall progress...";
inline constexpr std::wstring_view kStageFont = L"MS Sans Serif";
inline constexpr std::wstring_view kNoNetFramework =
    L"Microsoft .NET Framework 4.0 Client Package or greater needs to be installed for this installation to "
    L"continue.";
inline constexpr std::wstring_view kStageInstalling = L"Insalling Corvane and Help...";
inline constexpr std::wstring_view kStageCollaboration = L"Installing Corvane Colllbaration System...";
inline constexpr std::wstring_view kStageRegistering =
    L"Registering environment variables and writing registry information...";
inline constexpr std::wstring_view kInfoTitle = L"\x611F\x8C22\x4F7F\x7528%s";
inline constexpr std::wstring_view kPalettesShortcut = L"AutoCAD Tool Palettes Import Tool";
} // namespace builtin

class MessageTable {
public:
    static constexpr int kBufferUnits = 1000;

    // A table reading the module at `modulePath` (a full path).
    explicit MessageTable(std::wstring modulePath);
    ~MessageTable();
    MessageTable(const MessageTable&) = delete;
    MessageTable& operator=(const MessageTable&) = delete;

    // The module's string `id`; the fallback when the module, the string or its text is missing.
    std::wstring Load(UINT id, std::wstring_view fallback);
    // The module, loaded on first use; a failed load is retried on the next call. It is loaded for
    // its resources only, so the handle serves resource calls, not GetModuleFileName or GetProcAddress.
    HMODULE Module();
    // The full path of the module loaded (for res:// addresses of its pages); empty while none is.
    std::wstring ModulePath() const;

    // The process's table: IntallerRes.dll beside the running program.
    static MessageTable& Instance();

private:
    std::wstring modulePath_;
    HMODULE module_ = nullptr;
};

// LoadMessage(id, fallback) on the process's table.
std::wstring LoadMessage(UINT id, std::wstring_view fallback);

} // namespace quenx
