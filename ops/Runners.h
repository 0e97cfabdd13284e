#pragma once
// The runners: each starts one program of the installation, waits for its end and reports the
// outcome. Exit codes are never read: a program that started and ended counts as success.
//
//   runner                     command line                               window  step messages  file missing
//   RunPassive                 "path" -passive -norestart                 child   yes            box 2005, false
//   RunQuiet                   "path" -q -norestart                       hidden  yes            box 2005, false
//   RunWithArguments           "path"<arguments>                          child   yes            box 2005, false
//   RunHidden                  "path"<arguments>                          hidden  no             true, nothing run
//   RegisterServerDll          regsvr32 "path" -s                         child   no             true, nothing run
//   RunWithProductProperties   the product property line                  hidden  no             box 2005, false
//
// Step messages: WM_STEP_STARTED before anything else, WM_STEP_FINISHED after a run that started
// and ended; none when `progressWindow` is null. A command line over its limit (259 units, the
// product property line 1023) starts nothing and gives false, as a failed start does: silently.
#include "app/MessageTable.h"
#include "app/SetupConfig.h"

#include <windows.h>
#include <string>

namespace quenx {

// Arguments of RunHidden for the product's main program: registration at installation, removal.
inline constexpr wchar_t kRegisterServerArguments[] = L" -Regserver -nologo";
inline constexpr wchar_t kUnregisterServerArguments[] = L" -UnRegserver -nologo";

bool RunPassive(const std::wstring& packagePath, HWND progressWindow);
bool RunQuiet(const std::wstring& packagePath, HWND progressWindow);
// `arguments` follow the quoted path unchanged; callers begin them with a blank.
bool RunWithArguments(const std::wstring& programPath, const std::wstring& arguments, HWND progressWindow);
bool RunHidden(const std::wstring& programPath, const std::wstring& arguments);
// The system folder's regsvr32, with the command line regsvr32 "dllPath" -s.
bool RegisterServerDll(const std::wstring& dllPath);

// The product registry writer (WriteRegister.exe, WriteRegister_x64.exe). Removes the trailing
// backslashes of config.targetDir first (the record keeps the result). Posts nothing: the terminal
// messages of a run are the job's.
bool RunWithProductProperties(SetupConfig& config, const std::wstring& programPath, HWND progressWindow);

// The product short name as the property line carries it: message 1996, trimmed.
std::wstring LoadProductRegName(MessageTable& messages = MessageTable::Instance());
// "path" lang=.. TARGETDIR=".." PRODUCTNAME=".." VERSION=.. PLATFORM=.. NUM=.. WorkspaceName=..
// COMPANYNAME=".." PRODUCTREG=".." -q
std::wstring BuildProductPropertyLine(const SetupConfig& config, const std::wstring& programPath,
                                      const std::wstring& productRegName);

// The job's failure boxes: "<name>,<message 2033 or 2017>", the display name as caption, error icon,
// system-modal, in front and topmost, no owner.
void ReportInstallFailure(const SetupConfig& config, const std::wstring& name);
void ReportRegisterFailure(const SetupConfig& config, const std::wstring& name);

// Box 2005: "File :'<path>' does not exist!" with the application title.
void ReportMissingFile(const std::wstring& path);

} // namespace quenx
