/*
 * Runs a message-only window on a thread of its own and records every message in the constructor's
 * range. The constructor blocks until that thread has tried to create the window. Procedure finds
 * the sink through the window's user data, which is set at WM_NCCREATE. Take posts a flush message
 * and waits for its event, so it returns what was posted before it. The destructor's WM_CLOSE
 * destroys the window, whose WM_DESTROY ends the pump loop so the join can return.
 */
#include "tests/support/MessageSink.h"

#include <stdexcept>

namespace quenx::test {
namespace {

constexpr wchar_t kClassName[] = L"QuenxTestMessageSink";
// Posted by Take() after everything it waits for.
constexpr UINT kFlush = WM_APP + 77;

ATOM RegisterSinkClass(WNDPROC procedure)
{
    // The static initializer registers the class once per process; every later call returns the
    // same atom, whatever procedure it passes.
    static const ATOM atom = [procedure] {
        WNDCLASSW cls{};
        cls.lpfnWndProc = procedure;
        cls.hInstance = ::GetModuleHandleW(nullptr);
        cls.lpszClassName = kClassName;
        return ::RegisterClassW(&cls);
    }();
    return atom;
}

} // namespace

MessageSink::MessageSink(UINT first, UINT last) : first_(first), last_(last)
{
    RegisterSinkClass(Procedure);
    flushed_ = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Signalled by the pump thread once CreateWindowExW has returned, whether or not it succeeded,
    // so the constructor can check window_ afterwards.
    HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, ready] { Pump(ready); });
    ::WaitForSingleObject(ready, INFINITE);
    ::CloseHandle(ready);
    if (!window_) throw std::runtime_error("cannot create the message sink window");
}

MessageSink::~MessageSink()
{
    if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
    if (thread_.joinable()) thread_.join();
    ::CloseHandle(flushed_);
}

void MessageSink::Pump(HANDLE ready)
{
    window_ = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                ::GetModuleHandleW(nullptr), this);
    ::SetEvent(ready);
    // With no window there is nothing to pump: the thread ends at once and the constructor throws.
    if (!window_) return;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
}

LRESULT CALLBACK MessageSink::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* sink = reinterpret_cast<MessageSink*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (sink && message >= sink->first_ && message <= sink->last_) {
        // The lock is needed because Take reads received_ from the test's thread while this runs
        // on the pump thread.
        std::lock_guard lock(sink->mutex_);
        sink->received_.push_back(message);
        return 0;
    }
    if (sink && message == kFlush) {
        ::SetEvent(sink->flushed_);
        return 0;
    }
    if (message == WM_CLOSE) {
        ::DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

std::vector<UINT> MessageSink::Take()
{
    // Posted messages arrive in order: once the flush is handled, so is everything posted before it.
    ::PostMessageW(window_, kFlush, 0, 0);
    ::WaitForSingleObject(flushed_, 10000);
    std::lock_guard lock(mutex_);
    // The record is handed over and left empty, so the next Take returns only messages posted
    // after this one.
    return std::exchange(received_, {});
}

} // namespace quenx::test
