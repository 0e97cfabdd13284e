#pragma once
// A hidden window on a thread of its own that pumps messages and records those in a range, the way
// the progress page receives what the installation job posts to it.
#include <windows.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quenx::test {

class MessageSink {
public:
    // Records the messages first..last (inclusive).
    MessageSink(UINT first, UINT last);
    ~MessageSink();
    MessageSink(const MessageSink&) = delete;
    MessageSink& operator=(const MessageSink&) = delete;

    HWND Window() const noexcept { return window_; }
    // Every recorded message posted before this call, in the order received; clears the record.
    std::vector<UINT> Take();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Pump(HANDLE ready);

    UINT first_;
    UINT last_;
    HWND window_ = nullptr;
    HANDLE flushed_ = nullptr;
    std::mutex mutex_;
    std::vector<UINT> received_;
    std::thread thread_;
};

} // namespace quenx::test
