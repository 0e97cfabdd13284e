#pragma once
// The install thread: started by the progress page, it waits in its own loop for WM_RUN_INSTALL
// (lParam: the page's window), runs the job, and ends on the quit message. Its object deletes
// itself with the thread.
#include "framework/WinThread.h"

namespace quenx {

class CInstallThread : public CWinThread {
public:
    bool OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnRunInstall(WPARAM wParam, LPARAM lParam);
};

// Starts the thread at normal priority and posts it the start message for `progressWindow`.
// The thread id, 0 when no thread could be started (then nothing was posted).
StartedThread StartInstallThread(HWND progressWindow);

} // namespace quenx
