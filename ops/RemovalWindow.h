#pragma once
// The removal progress window on a user-interface thread of its own.
#include "ops/Uninstall.h"

#include <windows.h>

#include <memory>

namespace quenx {

// Starts the thread at `priority`; the thread shows CQuenxInitUninstallDlg modally and ends with it.
// Returns at once: the window appears while the caller goes on. A window that cannot be made (no
// template in the resource module) ends the thread at once; Close() then only waits for it.
std::unique_ptr<RemovalWindow> OpenRemovalWindow(int priority = THREAD_PRIORITY_IDLE);

} // namespace quenx
