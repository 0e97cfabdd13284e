#pragma once
// User-interface threads: a thread with its own message queue and loop, driven by thread messages.
// The thread object belongs to its thread: it is created for the thread and deleted when the thread
// ends. Callers keep only the thread id (to post to it) and, if they want to wait, a handle.
#include "framework/Handles.h"

#include <windows.h>
#include <memory>

namespace quenx {

class CWinThread {
public:
    CWinThread() = default;
    virtual ~CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Runs on the new thread before its loop; false ends the thread at once.
    virtual bool InitInstance() { return true; }
    // Runs on the thread after its loop; the result is the thread's exit code.
    virtual int ExitInstance() { return exitCode_; }
    // The thread-message map: true when the message was handled.
    virtual bool OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        (void)message, (void)wParam, (void)lParam;
        return false;
    }

    DWORD ThreadId() const noexcept { return threadId_; }

protected:
    int exitCode_ = 0;

private:
    friend struct ThreadStarter;
    static DWORD WINAPI ThreadMain(void* parameter);
    struct StartState {
        HANDLE ready = nullptr;
        bool started = false;
    };
    DWORD threadId_ = 0;
    StartState* start_ = nullptr;  // the starter's, valid until `ready` is set
};

struct StartedThread {
    DWORD threadId = 0;    // 0 when the thread could not be started or its start-up failed
    UniqueHandle handle;   // signalled when the thread has ended
};

struct ThreadStarter {
    static StartedThread Start(std::unique_ptr<CWinThread> thread, int priority);
};

// Starts a thread of class T (constructed with `args`) at `priority`; returns only after the thread
// has its message queue and has run InitInstance.
template <typename T, typename... Args>
StartedThread BeginThread(int priority, Args&&... args)
{
    return ThreadStarter::Start(std::make_unique<T>(std::forward<Args>(args)...), priority);
}

} // namespace quenx
