/*
 * Runs the installation job on a thread that waits for the start message, which StartInstallThread
 * posts with the progress page's window in lParam.
 */
#include "job/InstallThread.h"

#include "job/InstallJob.h"
#include "job/InstallMessages.h"

namespace quenx {

bool CInstallThread::OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RUN_INSTALL: OnRunInstall(wParam, lParam); return true;
    default: return false;
    }
}

void CInstallThread::OnRunInstall(WPARAM, LPARAM lParam)
{
    // lParam is cast back to the page window, and the job uses the process's settings record.
    RunInstallJob(reinterpret_cast<HWND>(lParam));
}

StartedThread StartInstallThread(HWND progressWindow)
{
    StartedThread thread = BeginThread<CInstallThread>(THREAD_PRIORITY_NORMAL);
    if (thread.threadId != 0)
        ::PostThreadMessageW(thread.threadId, WM_RUN_INSTALL, 0, reinterpret_cast<LPARAM>(progressWindow));
    return thread;
}

} // namespace quenx
