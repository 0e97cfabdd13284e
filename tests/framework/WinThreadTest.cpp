/*
 * Starts CPingThread objects through BeginThread and watches them from the test thread with
 * messages and the returned handle. The counter g_alive goes up in the constructor and down in the
 * destructor, and g_exitRuns counts ExitInstance calls, so a test can see that a thread ran its
 * exit hook and deleted its own object after WM_QUIT. One test sends a ping and waits for the
 * pong; the other fails InitInstance and expects a zero thread id with a handle that can still be
 * waited on.
 */
#include "framework/WinThread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace quenx {
namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

std::atomic<int> g_alive{0};
std::atomic<int> g_exitRuns{0};

class CPingThread : public CWinThread {
public:
    explicit CPingThread(bool startOk) : startOk_(startOk) { ++g_alive; }
    ~CPingThread() override { --g_alive; }
    bool InitInstance() override { return startOk_; }
    int ExitInstance() override
    {
        ++g_exitRuns;
        return 7;
    }
    bool OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Any message other than kPing is reported as not handled.
        if (message != kPing) return false;
        // Answer to the thread named in lParam, echoing wParam.
        ::PostThreadMessageW(static_cast<DWORD>(lParam), kPong, wParam + 1, 0);
        return true;
    }

private:
    bool startOk_;
};

TEST(WinThread, RunsItsOwnLoopAndDeletesItselfOnQuit)
{
    MSG message;
    ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // our own queue
    // g_exitRuns is shared by every test in the process, so the check compares against the count
    // taken before this thread starts.
    const int exitsBefore = g_exitRuns;
    auto started = BeginThread<CPingThread>(THREAD_PRIORITY_NORMAL, true);
    ASSERT_NE(started.threadId, 0u);
    // Posting right after the start works: the queue exists before BeginThread returns.
    ASSERT_TRUE(::PostThreadMessageW(started.threadId, kPing, 41, ::GetCurrentThreadId()));
    ASSERT_GT(::GetMessageW(&message, nullptr, kPong, kPong), 0);
    EXPECT_EQ(message.wParam, 42u);

    ::PostThreadMessageW(started.threadId, WM_QUIT, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(started.handle.Get(), 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeThread(started.handle.Get(), &code);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(g_exitRuns, exitsBefore + 1);
    // Zero live objects shows the thread deleted its CPingThread once its loop ended.
    EXPECT_EQ(g_alive, 0);
}

TEST(WinThread, FailedStartupGivesNoThreadId)
{
    auto started = BeginThread<CPingThread>(THREAD_PRIORITY_IDLE, false);
    EXPECT_EQ(started.threadId, 0u);
    // Even a failed start leaves a handle, so the test can wait for the thread to end before
    // checking that its object was deleted.
    ASSERT_TRUE(started.handle);
    ASSERT_EQ(::WaitForSingleObject(started.handle.Get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(g_alive, 0);
}

} // namespace
} // namespace quenx
