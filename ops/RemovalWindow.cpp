#include "ops/RemovalWindow.h"

#include "framework/Handles.h"
#include "framework/WinThread.h"
#include "ops/QuenxInitUninstallDlg.h"

#include <atomic>

namespace quenx {
namespace {

// What the window's thread and the removal share: the window, once it exists.
struct WindowState {
    UniqueHandle settled{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // the window exists, or never will
    std::atomic<HWND> window{nullptr};
};

void Settle(WindowState& state, HWND window)
{
    state.window = window;
    ::SetEvent(state.settled.Get());
}

// Posted by the thread to itself: its loop runs, so the window may be shown.
constexpr UINT kShowWindow = WM_APP + 1;

class CRemovalWindowThread : public CWinThread {
public:
    explicit CRemovalWindowThread(std::shared_ptr<WindowState> state) : state_(std::move(state)) {}

    bool InitInstance() override
    {
        return ::PostThreadMessageW(::GetCurrentThreadId(), kShowWindow, 0, 0) != FALSE;
    }

    bool OnThreadMessage(UINT message, WPARAM, LPARAM) override
    {
        if (message != kShowWindow) return false;
        {
            CQuenxInitUninstallDlg dialog([state = state_](HWND window) { Settle(*state, window); });
            dialog.DoModal();
        }
        Settle(*state_, nullptr);  // ended, or never made
        ::PostQuitMessage(0);
        return true;
    }

private:
    std::shared_ptr<WindowState> state_;
};

class ThreadedRemovalWindow : public RemovalWindow {
public:
    ThreadedRemovalWindow(std::shared_ptr<WindowState> state, UniqueHandle thread)
        : state_(std::move(state)), thread_(std::move(thread))
    {
    }
    ~ThreadedRemovalWindow() override { Close(); }

    void Close() override
    {
        if (!thread_) return;
        // Wait until the window exists (or the thread has ended without one), then ask it to close.
        const HANDLE waits[] = {state_->settled.Get(), thread_.Get()};
        ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (const HWND window = state_->window.load()) ::SendMessageW(window, WM_CLOSE, 0, 0);
        ::WaitForSingleObject(thread_.Get(), INFINITE);
        thread_.Reset();
    }

private:
    std::shared_ptr<WindowState> state_;
    UniqueHandle thread_;
};

} // namespace

std::unique_ptr<RemovalWindow> OpenRemovalWindow(int priority)
{
    auto state = std::make_shared<WindowState>();
    if (!state->settled) return nullptr;
    StartedThread started = BeginThread<CRemovalWindowThread>(priority, state);
    if (started.threadId == 0) return nullptr;
    return std::make_unique<ThreadedRemovalWindow>(std::move(state), std::move(started.handle));
}

} // namespace quenx
