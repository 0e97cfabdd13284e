// The floor for the quiet installation's figures: runs a list of child programs and packages one
// after another and waits for each, nothing else.
//   MinimalRunner.exe <list file>
// The list (UTF-8, one entry a line): "run <command line>", "runas <program>|<command line>", or
// "msi <package path>".
#include "framework/Paths.h"
#include "framework/Text.h"
#include "ops/ProcessStarter.h"

#include <msi.h>

#include <fstream>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    using InstallProductFn = UINT(WINAPI*)(LPCWSTR, LPCWSTR);
    HMODULE msi = quenx::LoadSystemLibrary(L"msi.dll");
    auto install = reinterpret_cast<InstallProductFn>(reinterpret_cast<void*>(::GetProcAddress(msi, "MsiInstallProductW")));
    if (install) {
        using SetUiFn = INSTALLUILEVEL(WINAPI*)(INSTALLUILEVEL, HWND*);
        if (auto setUi = reinterpret_cast<SetUiFn>(reinterpret_cast<void*>(::GetProcAddress(msi, "MsiSetInternalUI"))))
            setUi(static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_NONE | INSTALLUILEVEL_SOURCERESONLY), nullptr);  // as the setup
    }
    std::ifstream list(argv[1]);
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::wstring entry = quenx::Utf8ToWide(line);
        if (entry.rfind(L"run ", 0) == 0) {
            quenx::StartAndWait({entry.substr(4), 4096, quenx::ChildWindow::ChildDecides, L""});
        } else if (entry.rfind(L"runas ", 0) == 0) {
            const auto bar = entry.find(L'|');
            quenx::StartAndWait({entry.substr(bar + 1), 4096, quenx::ChildWindow::ChildDecides, entry.substr(6, bar - 6)});
        } else if (entry.rfind(L"msi ", 0) == 0 && install) {
            install(entry.substr(4).c_str(), L"");
        }
    }
    return 0;
}
