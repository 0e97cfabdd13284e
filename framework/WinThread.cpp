#include "framework/WinThread.h"

#include <utility>

namespace quenx {

DWORD WINAPI CWinThread::ThreadMain(void* parameter)
{
    std::unique_ptr<CWinThread> self(static_cast<CWinThread*>(parameter));
    MSG message;
    // Create the queue before anyone is told the thread is ready.
    ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    const bool run = self->InitInstance();
    StartState* start = std::exchange(self->start_, nullptr);
    start->started = run;
    ::SetEvent(start->ready);  // from here on neither side touches the other's state
    if (run) {
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.hwnd == nullptr && self->OnThreadMessage(message.message, message.wParam, message.lParam))
                continue;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return static_cast<DWORD>(self->ExitInstance());
}

StartedThread ThreadStarter::Start(std::unique_ptr<CWinThread> thread, int priority)
{
    StartedThread result;
    UniqueHandle ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready) return result;
    CWinThread::StartState start{ready.Get(), false};
    CWinThread* object = thread.get();
    object->start_ = &start;
    DWORD id = 0;
    UniqueHandle handle(::CreateThread(nullptr, 0, &CWinThread::ThreadMain, object, CREATE_SUSPENDED, &id));
    if (!handle) return result;
    thread.release();  // the thread owns its object from here on
    object->threadId_ = id;
    ::SetThreadPriority(handle.Get(), priority);
    ::ResumeThread(handle.Get());
    ::WaitForSingleObject(ready.Get(), INFINITE);
    // After `ready` the object may already be gone; only what it told us before counts.
    if (!start.started) {
        result.handle = std::move(handle);
        return result;
    }
    result.threadId = id;
    result.handle = std::move(handle);
    return result;
}

} // namespace quenx
