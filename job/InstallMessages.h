#pragma once
// The contract between the installation job and the progress page: the window messages the job
// posts, the thread message that starts it, and the stage value that picks the progress caption.
// Every message to the page is posted, never sent, with wParam 0 and lParam 0.
#include "job/InstallStage.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace quenx {

// Page to install thread (a thread message): lParam is the page's window handle; run the job once.
inline constexpr UINT WM_RUN_INSTALL = WM_USER + 200;

// Job to page.
inline constexpr UINT WM_INSTALL_STARTED = WM_USER + 100;    // the job has begun
inline constexpr UINT WM_INSTALL_SUCCEEDED = WM_USER + 101;  // every step has run; the job is over
inline constexpr UINT WM_INSTALL_FAILED = WM_USER + 102;     // a step failed and its box was closed; over
// Runners and, once each, the job to page.
inline constexpr UINT WM_STEP_STARTED = WM_USER + 103;   // a program or package is about to run
inline constexpr UINT WM_STEP_FINISHED = WM_USER + 104;  // one unit of progress is done


// Posts one of the job's messages to the page; nothing when there is no page.
inline void PostToProgress(HWND progressWindow, UINT message) noexcept
{
    if (progressWindow) ::PostMessageW(progressWindow, message, 0, 0);
}

} // namespace quenx
