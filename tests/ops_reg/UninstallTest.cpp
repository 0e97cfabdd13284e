// Removal and rollback: the unregistration runs, msiexec's command line, the copies into the
// temporary folder, the uninstaller's start, and the removal window on every road.
#include "ops/Uninstall.h"

#include "app/MessageTable.h"
#include "framework/WinApp.h"
#include "ops/Folders.h"
#include "ops/RemovalWindow.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowCapture.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quenx {
namespace {

using namespace std::chrono_literals;

// FindRemovalWindow compares this caption exactly, so it must match the dialog template's caption
// character for character.
constexpr wchar_t kWindowCaption[] = L"Corvane 2020";  // the caption of template 115

// The removal window of this process: a visible top-level dialog with the template's caption.
HWND FindRemovalWindow()
{
    // The holder is passed through LPARAM because the lambda captures nothing and can hand its
    // result back only through the parameter.
    struct Search {
        HWND found = nullptr;
    } search;
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            wchar_t className[64] = {};
            wchar_t caption[64] = {};
            ::GetClassNameW(window, className, 64);
            ::GetWindowTextW(window, caption, 64);
            // Accepts only windows of this process with the standard dialog class and the expected
            // caption. The 64-unit buffers cut longer captions short, and a cut caption cannot
            // match.
            if (process == ::GetCurrentProcessId() && std::wstring_view(className) == L"#32770" &&
                std::wstring_view(caption) == kWindowCaption) {
                reinterpret_cast<Search*>(parameter)->found = window;
                // Returning FALSE stops EnumWindows at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForRemovalWindow(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Polls every 20 ms until the deadline and returns null on timeout, so callers can assert on
    // the result.
    while (std::chrono::steady_clock::now() < end) {
        if (HWND window = FindRemovalWindow()) return window;
        std::this_thread::sleep_for(20ms);
    }
    return nullptr;
}

// An icon's picture: drawn at the standard icon size on white.
std::vector<DWORD> IconPixels(HICON icon)
{
    // Draws onto a white square bitmap, compatible with the screen and the size of a standard
    // icon, so two icons can be compared pixel by pixel. A null icon leaves plain white, the
    // baseline for a blank picture.
    const int size = ::GetSystemMetrics(SM_CXICON);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const RECT all{0, 0, size, size};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (icon) ::DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    const test::Image image = test::CaptureDC(dc, 0, 0, size, size);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return image.pixels;
}

// What the tests saw of the removal window while the removal ran.
struct SeenWindow {
    HWND window = nullptr;
    UniqueHandle thread;
    // THREAD_PRIORITY_ERROR_RETURN stays in place when the window is never seen, so the priority
    // check then fails.
    int priority = THREAD_PRIORITY_ERROR_RETURN;
    HICON icon = nullptr;      // the window's icon
    HICON dragIcon = nullptr;  // its answer to the drag-icon query
};

class UninstallTest : public ::testing::Test {
protected:
    UninstallTest()
    {
        // Loads the common control classes before any test opens the removal window.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        // Saves the process-wide resource handle and points it at the loaded IntallerRes.dll. The
        // destructor puts the saved handle back for later tests.
        savedResources_ = GetResourceHandle();
        SetResourceHandle(resources_.Module());
        config.displayName = L"Corvane2020";
        config.targetDir = target_.Path();
        msiexec_ = test::PlaceStandIn(fakes_.Path(), L"msiexec.exe");
    }
    ~UninstallTest() override { SetResourceHandle(savedResources_); }

    // The target folder of a finished installation.
    void Install(bool uninstaller = true, bool log = true, bool resources = true)
    {
        // Each flag leaves out one piece the removal needs: the QUninstall file, the install log
        // or the resource module. The two unregistration programs are always placed.
        test::PlaceStandIn(target_.Path(), L"quenx.exe");
        test::PlaceStandIn(target_.Path(), L"mivounist.exe");
        if (uninstaller) test::PlaceStandIn(target_.Path(), L"QUninstall");
        if (log) test::WriteBytes(target_ / L"install.log", "\r\r\nFile: wrote 341000 to \"x\"");
        if (resources) test::WriteBytes(target_ / L"IntallerRes.dll", "resources");
    }

    // The real window, watched: waits for it to appear and notes its thread.
    RemovalParts WatchedParts()
    {
        RemovalParts parts = DefaultRemovalParts();
        parts.msiexecProgram = msiexec_;
        // Replaces the window opener. It opens the real window, waits up to 20 s for it, and then
        // notes its thread, priority, big icon and drag-icon answer while the window is still
        // alive.
        parts.openWindow = [this] {
            auto window = OpenRemovalWindow();
            seen_.window = WaitForRemovalWindow(20s);
            if (seen_.window) {
                const DWORD threadId = ::GetWindowThreadProcessId(seen_.window, nullptr);
                // SYNCHRONIZE allows a later zero-time wait to prove the thread ended, and
                // THREAD_QUERY_INFORMATION allows reading its priority.
                seen_.thread.Reset(::OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, threadId));
                seen_.priority = ::GetThreadPriority(seen_.thread.Get());
                seen_.icon = reinterpret_cast<HICON>(::SendMessageW(seen_.window, WM_GETICON, ICON_BIG, 0));
                seen_.dragIcon = reinterpret_cast<HICON>(::SendMessageW(seen_.window, WM_QUERYDRAGICON, 0, 0));
            }
            return window;
        };
        return parts;
    }

    void ExpectWindowEnded()
    {
        // Checks the window that was seen: it ran its thread at idle priority and showed resource
        // 128 as both its icon and its drag icon. By now it must be destroyed and its thread
        // finished.
        ASSERT_NE(seen_.window, nullptr) << "the removal window never appeared";
        EXPECT_EQ(seen_.priority, THREAD_PRIORITY_IDLE);
        // The setup's icon, resource 128 of the resource module. A module loaded for its resources
        // hands out a new icon object per load, so the pictures are compared, not the handles.
        const HICON setupIcon = ::LoadIconW(resources_.Module(), MAKEINTRESOURCEW(128));
        ASSERT_NE(setupIcon, nullptr);
        ASSERT_NE(seen_.icon, nullptr);
        // This guard keeps a blank icon from making the picture comparison below pass trivially.
        EXPECT_NE(IconPixels(setupIcon), IconPixels(nullptr)) << "the icon draws something";
        EXPECT_EQ(IconPixels(seen_.icon), IconPixels(setupIcon));
        EXPECT_EQ(seen_.dragIcon, seen_.icon);
        EXPECT_FALSE(::IsWindow(seen_.window));
        EXPECT_EQ(::WaitForSingleObject(seen_.thread.Get(), 0), WAIT_OBJECT_0) << "the window's thread still runs";
        EXPECT_EQ(FindRemovalWindow(), nullptr);
    }

    // The records of the children, once one of `name` is there (or the time is up).
    std::vector<standin::Record> RecordsAfter(const std::wstring& name, std::chrono::milliseconds timeout = 20s)
    {
        // Polls the records every 50 ms until a child with that name has started or the time is
        // up. Either way it returns all records so far.
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            auto records = records_.Records();
            for (const auto& record : records)
                if (record.name == name) return records;
            if (std::chrono::steady_clock::now() >= end) return records;
            std::this_thread::sleep_for(50ms);
        }
    }
    // With a short wait, a false result shows the program did not start within that time.
    bool Recorded(const std::wstring& name, std::chrono::milliseconds wait)
    {
        for (const auto& record : RecordsAfter(name, wait))
            if (record.name == name) return true;
        return false;
    }
    // Copies made by the removal land in temp_, because both TMP and TEMP point there.
    std::wstring TempFile(const wchar_t* name) const { return temp_ / name; }

    MessageTable resources_{test::TestProgramFolder() + L"\\IntallerRes.dll"};
    HINSTANCE savedResources_ = nullptr;
    test::ScopedFolder target_;
    test::ScopedFolder temp_;
    test::ScopedFolder fakes_;
    test::ScopedFolder scratch_;
    // Both variables are redirected, so the temporary folder is temp_ whichever one is read.
    test::ScopedEnvironment tmp_{L"TMP", temp_.Path()};
    test::ScopedEnvironment temp2_{L"TEMP", temp_.Path()};
    test::StandInLog records_{scratch_ / L"records.log"};
    test::MessageBoxRecorder boxes_;
    std::wstring msiexec_;
    SeenWindow seen_;
    SetupConfig config;
};

TEST(MsiRemoval, CommandLineIsExact)
{
    // The exact string, including the double space after msiexec.
    EXPECT_EQ(BuildMsiRemovalCommandLine(), L"msiexec  -x {6B1F3C2A-90D4-4E57-A1C8-3F2E7D9B0C41} -q");
    // The default program is a real msiexec.exe present on this machine.
    EXPECT_TRUE(DefaultRemovalParts().msiexecProgram.ends_with(L"\\msiexec.exe"));
    EXPECT_TRUE(PathExists(DefaultRemovalParts().msiexecProgram));
}

TEST_F(UninstallTest, RemovalRunsItsStepsCopiesAndStartsTheUninstallerFromTemp)
{
    Install();
    // Copies of an earlier removal are overwritten.
    for (const wchar_t* name : {L"QUninstall.exe", L"install.log", L"IntallerRes.dll"})
        test::WriteBytes(TempFile(name), "old");

    EXPECT_TRUE(UninstallProduct(config, WatchedParts()));
    ExpectWindowEnded();
    EXPECT_TRUE(boxes_.Calls().empty());

    // QUninstall is copied to temp under an .exe name. install.log and the resource module are
    // copied beside it, replacing the old bytes.
    EXPECT_EQ(test::ReadBytes(TempFile(L"QUninstall.exe")), test::ReadBytes(target_ / L"QUninstall"));
    EXPECT_EQ(test::ReadBytes(TempFile(L"install.log")), test::ReadBytes(target_ / L"install.log"));
    EXPECT_EQ(test::ReadBytes(TempFile(L"IntallerRes.dll")), "resources");

    const auto records = RecordsAfter(L"QUninstall.exe");
    // Four children start in order: the quenx.exe unregistration, mivounist.exe, msiexec, and
    // finally the uninstaller from temp. The first two are started hidden, with show 0.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].name, L"quenx.exe");
    EXPECT_EQ(records[0].commandLine, test::Quoted(target_ / L"quenx.exe") + L" -UnRegserver -nologo");
    EXPECT_EQ(records[0].show, L"0");
    EXPECT_EQ(records[1].name, L"mivounist.exe");
    EXPECT_EQ(records[1].commandLine, test::Quoted(target_ / L"mivounist.exe") + L" /S");
    EXPECT_EQ(records[1].show, L"0");
    EXPECT_EQ(records[2].name, L"msiexec.exe");
    EXPECT_EQ(records[2].commandLine, L"msiexec  -x {6B1F3C2A-90D4-4E57-A1C8-3F2E7D9B0C41} -q");
    EXPECT_EQ(records[3].name, L"QUninstall.exe");
    // The uninstaller runs from its temp copy, quoted, with /norestart.
    EXPECT_EQ(records[3].commandLine, test::Quoted(TempFile(L"QUninstall.exe")) + L" /norestart");
}

TEST_F(UninstallTest, MissingUnregistrationProgramsAreNoFailure)
{
    Install();
    ::DeleteFileW((target_ / L"quenx.exe").c_str());
    ::DeleteFileW((target_ / L"mivounist.exe").c_str());
    EXPECT_TRUE(UninstallProduct(config, WatchedParts()));
    ExpectWindowEnded();
    EXPECT_TRUE(boxes_.Calls().empty());
    const auto records = RecordsAfter(L"QUninstall.exe");
    // Missing unregistration programs are skipped without a box, so only msiexec and the
    // uninstaller start.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, L"msiexec.exe");
    EXPECT_EQ(records[1].name, L"QUninstall.exe");
}

TEST_F(UninstallTest, UnstartableUnregistrationProgramsAreReportedAndTheRemovalGoesOn)
{
    Install();
    test::WriteBytes(target_ / L"quenx.exe", "not a program");
    test::WriteBytes(target_ / L"mivounist.exe", "not a program");
    EXPECT_TRUE(UninstallProduct(config, WatchedParts()));
    ExpectWindowEnded();
    // Files that exist but are not programs cannot start. Each gives one box captioned with the
    // display name, and the removal still reaches the uninstaller.
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[0].text, L"quenx.exe,Failed to Register,Please reinstall!");
    EXPECT_EQ(boxes_.Calls()[0].caption, L"Corvane2020");
    EXPECT_EQ(boxes_.Calls()[1].text, L"mivounist.exe,Failed to Register,Please reinstall!");
    EXPECT_TRUE(Recorded(L"QUninstall.exe", 20s));
}

// The early returns of the removal: a missing uninstaller, log or resource module, a long temporary folder.
std::string EarlyReturnName(const ::testing::TestParamInfo<int>& info)
{
    // The name index equals the test parameter, 0 to 3.
    constexpr const char* kNames[] = {"NoUninstaller", "NoInstallLog", "NoResourceModule", "TempTooLong"};
    return kNames[info.param];
}

class UninstallEarlyReturnTest : public UninstallTest, public ::testing::WithParamInterface<int> {};

TEST_P(UninstallEarlyReturnTest, EndsTheWindowAndStartsNothing)
{
    const int which = GetParam();
    // which selects the missing piece: 0 leaves out the uninstaller, 1 the log and 2 the resource
    // module. 3 keeps them all and lengthens TMP instead.
    Install(which != 0, which != 1, which != 2);
    // A temporary folder too long for its 260-unit buffer.
    test::ScopedEnvironment longTmp(L"TMP", which == 3 ? L"C:\\" + std::wstring(270, L't') : temp_.Path());

    EXPECT_FALSE(UninstallProduct(config, WatchedParts()));
    ExpectWindowEnded();
    // Every road returns false after ending the window and never starts the uninstaller within the
    // 1.5 s wait.
    EXPECT_FALSE(Recorded(L"QUninstall.exe", 1500ms));
    // The unregistration and msiexec ran before the copies.
    const auto records = records_.Records();
    // quenx.exe, mivounist.exe and msiexec ran on every road, so exactly three records exist with
    // msiexec last.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].name, L"msiexec.exe");
    // With no uninstaller, no copy of it reaches temp. With no log, no log copy does.
    if (which == 0) {
        EXPECT_FALSE(PathExists(TempFile(L"QUninstall.exe")));
    }
    if (which == 1) {
        EXPECT_FALSE(PathExists(TempFile(L"install.log")));
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, UninstallEarlyReturnTest, ::testing::Values(0, 1, 2, 3), EarlyReturnName);

TEST_F(UninstallTest, CloseRequestWaitsForAWindowThatIsNotThereYet)
{
    Install();
    RemovalParts parts = DefaultRemovalParts();
    // Because nothing is awaited, the removal can ask the window to close before it has appeared.
    // The checks below show the close still takes effect.
    parts.msiexecProgram.clear();  // nothing to wait for: the copies follow at once
    parts.openWindow = [] { return OpenRemovalWindow(); };
    ::DeleteFileW((target_ / L"quenx.exe").c_str());
    ::DeleteFileW((target_ / L"mivounist.exe").c_str());
    EXPECT_TRUE(UninstallProduct(config, parts));
    // No window is left, and none turns up late.
    EXPECT_EQ(FindRemovalWindow(), nullptr);
    // Waits a second so that a window created after the close request would be caught.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(FindRemovalWindow(), nullptr);
    EXPECT_TRUE(Recorded(L"QUninstall.exe", 20s));
}

TEST_F(UninstallTest, WindowThatCannotBeMadeDoesNotHoldTheRemoval)
{
    Install();
    // RegRes.dll is swapped in as the resource module, so the removal window cannot be made. The
    // removal must go ahead without it.
    MessageTable noTemplate(test::TestProgramFolder() + L"\\RegRes.dll");
    SetResourceHandle(noTemplate.Module());
    RemovalParts parts = DefaultRemovalParts();
    parts.msiexecProgram = msiexec_;
    EXPECT_TRUE(UninstallProduct(config, parts));
    // Restores the fixture's module before the fixture's destructor puts the saved handle back.
    SetResourceHandle(resources_.Module());
    EXPECT_EQ(FindRemovalWindow(), nullptr);
    EXPECT_TRUE(Recorded(L"QUninstall.exe", 20s));
}

TEST_F(UninstallTest, WithTheSystemMsiexec)
{
    Install();
    // The default parts run the system msiexec. Afterwards no window is left and the uninstaller
    // starts.
    EXPECT_TRUE(UninstallProduct(config));
    EXPECT_EQ(FindRemovalWindow(), nullptr);
    EXPECT_TRUE(Recorded(L"QUninstall.exe", 20s));
}

class RollbackTest : public UninstallTest {
protected:
    // A folder for the setup's own location, where the rollback looks for QUninstall.exe.
    test::ScopedFolder setup_;
};

TEST_F(RollbackTest, CopiesTheLogBesideTheSetupAndStartsTheUninstallerQuietly)
{
    Install();
    test::PlaceStandIn(setup_.Path(), L"QUninstall.exe");
    test::WriteBytes(setup_ / L"install.log", "an older log");
    // Rollback overwrites the older log beside the setup with the target's log. It then starts
    // only that uninstaller, with /quiet /norestart.
    EXPECT_TRUE(RollBackFailedInstall(config, setup_.Path()));
    EXPECT_EQ(test::ReadBytes(setup_ / L"install.log"), test::ReadBytes(target_ / L"install.log"));
    const auto records = RecordsAfter(L"QUninstall.exe");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].commandLine, test::Quoted(setup_ / L"QUninstall.exe") + L" /quiet /norestart");
}

TEST_F(RollbackTest, WithoutInstallLogNothingIsStarted)
{
    Install(true, false);
    test::PlaceStandIn(setup_.Path(), L"QUninstall.exe");
    // Without the log, rollback returns false without copying a log or starting anything.
    EXPECT_FALSE(RollBackFailedInstall(config, setup_.Path()));
    EXPECT_FALSE(PathExists(setup_ / L"install.log"));
    EXPECT_FALSE(Recorded(L"QUninstall.exe", 1500ms));
}

TEST_F(RollbackTest, WithoutUninstallerBesideTheSetupItFails)
{
    Install();
    // With no QUninstall.exe in setup_, rollback returns false.
    EXPECT_FALSE(RollBackFailedInstall(config, setup_.Path()));
}

} // namespace
} // namespace quenx
