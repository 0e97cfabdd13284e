// A small program the ops tests copy into a folder of their own, next to planted files, to show
// what the setup's code does when it runs from such a folder.
//   OpsProbe msi <package>     InstallMsi; exit 0 when installed with the system's msi.dll
//                              (1: not installed, 2: another msi.dll was loaded)
//   OpsProbe naive-msi         loads "msi.dll" by bare name the way a careless program would
//   OpsProbe regsvr32 <dll>    RegisterServerDll; exit 0 when it returned true
//   OpsProbe naive-regsvr32 <dll>  starts "regsvr32 <dll> -s" by bare name
#include "framework/Paths.h"
#include "ops/MsiLibrary.h"
#include "ops/MsiRunner.h"
#include "ops/ProcessStarter.h"
#include "ops/Runners.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

bool LoadedFromSystemFolder(HMODULE module)
{
    wchar_t system[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring folder = quenx::ParentFolder(quenx::ModuleFilePath(module));
    return n > 0 && ::lstrcmpiW(folder.c_str(), system) == 0;
}

int Probe(const std::wstring& command, const std::wstring& argument)
{
    if (command == L"msi") {
        if (!quenx::InstallMsi(argument, nullptr)) return 1;
        return LoadedFromSystemFolder(::GetModuleHandleW(L"msi.dll")) ? 0 : 2;
    }
    if (command == L"naive-msi") return ::LoadLibraryW(L"msi.dll") ? 0 : 1;
    if (command == L"regsvr32") return quenx::RegisterServerDll(argument) ? 0 : 1;
    if (command == L"naive-regsvr32")
        return quenx::StartAndWait(quenx::ChildLaunch{L"regsvr32 " + quenx::Quoted(argument) + L" -s",
                                                      quenx::kRunnerLineMaxUnits, quenx::ChildWindow::ChildDecides,
                                                      L""})
                   ? 0
                   : 1;
    return 99;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const std::wstring command = count > 1 ? arguments[1] : L"";
    const std::wstring argument = count > 2 ? arguments[2] : L"";
    ::LocalFree(arguments);
    const int result = Probe(command, argument);
    quenx::FreeMsiLibrary();
    return result;
}
