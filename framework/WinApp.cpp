/*
 * Holds the one application object and the resource module in file-level globals. Constructing a
 * CWinApp registers it for Current(), and Run stores the instance and command line, pumps messages
 * only when InitInstance succeeds, then returns ExitInstance's result.
 */
#include "framework/WinApp.h"

#include "framework/Paths.h"

namespace quenx {
namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;

} // namespace

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this) g_app = nullptr;
}

CWinApp* CWinApp::Current() noexcept
{
    return g_app;
}

std::wstring CWinApp::Title()
{
    std::wstring name = ModuleFilePath(nullptr);
    const auto slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    const auto dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) name.erase(dot);
    return name;
}

int CWinApp::Run(HINSTANCE module, const wchar_t* line)
{
    instance = module;
    commandLine = line ? line : L"";
    // A module set earlier through SetResourceHandle is kept; only when none was set does the
    // program's own module become the resource module.
    if (!g_resources) g_resources = module;
    if (InitInstance()) {
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return ExitInstance();
}

HINSTANCE GetResourceHandle() noexcept
{
    return g_resources ? g_resources : ::GetModuleHandleW(nullptr);
}

void SetResourceHandle(HINSTANCE module) noexcept
{
    g_resources = module;
}

} // namespace quenx
