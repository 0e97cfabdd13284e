// The running-product probe against real processes. A program of its own, run alone: while it runs,
// a process named quenx.exe exists in the shared Wine prefix, which other programs' start-up would see.
#include "app/Probes.h"
#include "framework/Handles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace quenx {
namespace {

// The executable name the process snapshot gives for `pid`; empty when it lists no such process.
std::wstring SnapshotName(DWORD pid)
{
    UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry))
        if (entry.th32ProcessID == pid) return entry.szExeFile;
    return {};
}

// A copy of the tests' sleeper program under another name, running until the object ends.
class RunningCopy {
public:
    RunningCopy(const std::wstring& folder, const std::wstring& name)
    {
        std::filesystem::create_directories(folder);
        const std::wstring path = folder + L"\\" + name;
        test::CopyInto(test::TestProgramFolder() + L"\\quenx_test_sleeper.exe", path);
        std::wstring line = L"\"" + path + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return;
        process_.Reset(info.hProcess);
        ::CloseHandle(info.hThread);
        pid_ = info.dwProcessId;
        // The snapshot names a new process once it has started up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (SnapshotName(pid_).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~RunningCopy()
    {
        if (!process_) return;
        ::TerminateProcess(process_.Get(), 0);
        ::WaitForSingleObject(process_.Get(), 10000);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    DWORD Pid() const { return pid_; }

private:
    UniqueHandle process_;
    DWORD pid_ = 0;
};

TEST(IsProductRunning, MatchesTheExactProgramName)
{
    ASSERT_EQ(IsProductRunning(), 0u) << "a quenx.exe runs already";
    test::ScopedFolder folder;
    struct Case {
        const wchar_t* name;
        bool detected;
    } cases[] = {{L"quenx.exe", true}, {L"QUENX.EXE", false}, {L"Quenx.exe", false}, {L"quenx.exe.exe", false}};
    int index = 0;
    for (const auto& c : cases) {
        RunningCopy copy(folder / std::to_wstring(++index), c.name);
        ASSERT_NE(copy.Pid(), 0u) << "cannot start " << testing::PrintToString(std::wstring(c.name));
        // Wine, like Windows, lists the program file's name as it was started.
        EXPECT_EQ(SnapshotName(copy.Pid()), c.name);
        EXPECT_EQ(IsProductRunning(), c.detected ? copy.Pid() : 0u) << testing::PrintToString(std::wstring(c.name));
    }
    EXPECT_EQ(IsProductRunning(), 0u) << "ended";
}

} // namespace
} // namespace quenx
