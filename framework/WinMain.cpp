// Entry point of a program built on the framework: the program defines one global CWinApp object.
#include "framework/Paths.h"
#include "framework/WinApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    quenx::HardenDllSearch();
    auto* app = quenx::CWinApp::Current();
    if (!app) return 1;
    // The full command line, program path included, as the platform reports it.
    return app->Run(instance, ::GetCommandLineW());
}
