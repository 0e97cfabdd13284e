#pragma once
// msi.dll, loaded on first use from the system folder and kept until the program ends.
#include <windows.h>

namespace quenx {

HMODULE GetMsiLibrary();
bool IsMsiLibraryLoaded() noexcept;
void FreeMsiLibrary() noexcept;

} // namespace quenx
