#pragma once
// msi.dll, loaded on first use from the system folder only and kept until the program ends
// (the application's shut-down hook frees it). A copy planted beside the setup is never loaded.
#include <windows.h>

namespace quenx {

// The library, loaded if it is not yet; null when it cannot be loaded.
HMODULE GetMsiLibrary();
bool IsMsiLibraryLoaded() noexcept;
void FreeMsiLibrary() noexcept;

// Tests: GetMsiLibrary hands out `module` instead (null: as if msi.dll could not be loaded) until
// the override is cleared. The override is never freed here.
void OverrideMsiLibrary(HMODULE module) noexcept;
void ClearMsiLibraryOverride() noexcept;

} // namespace quenx
