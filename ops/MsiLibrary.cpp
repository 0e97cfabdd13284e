/*
 * Keeps one process-wide msi.dll handle that GetMsiLibrary loads on first use. While an override
 * is set it replaces that handle without touching it, so FreeMsiLibrary frees only what was itself
 * loaded.
 */
#include "ops/MsiLibrary.h"

#include "framework/Paths.h"

namespace quenx {
namespace {

HMODULE g_msi = nullptr;
bool g_overridden = false;
HMODULE g_override = nullptr;

} // namespace

HMODULE GetMsiLibrary()
{
    if (g_overridden) return g_override;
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

void OverrideMsiLibrary(HMODULE module) noexcept
{
    g_overridden = true;
    g_override = module;
}

void ClearMsiLibraryOverride() noexcept
{
    g_overridden = false;
    g_override = nullptr;
}

} // namespace quenx
