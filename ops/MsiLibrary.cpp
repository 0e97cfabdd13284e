#include "ops/MsiLibrary.h"

#include "framework/Paths.h"

namespace quenx {
namespace {

HMODULE g_msi = nullptr;

} // namespace

HMODULE GetMsiLibrary()
{
    if (!g_msi) g_msi = LoadSystemLibrary(L"msi.dll");
    return g_msi;
}

bool IsMsiLibraryLoaded() noexcept
{
    return g_msi != nullptr;
}

void FreeMsiLibrary() noexcept
{
    if (g_msi) ::FreeLibrary(g_msi);
    g_msi = nullptr;
}

} // namespace quenx
