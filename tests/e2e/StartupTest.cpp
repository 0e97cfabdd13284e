// The real Setup.exe on a medium of its own, under Wine: the start-up checks and the road choice.
#include "app/ExitCodes.h"
#include "app/MessageTable.h"
#include "app/CommandLine.h"
#include "framework/Handles.h"
#include "framework/Text.h"
#include "online/AdRequest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

using test::Quoted;

constexpr wchar_t kNdpParent[] = L"SOFTWARE\\Microsoft";
constexpr wchar_t kNdpRelease[] = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";
constexpr wchar_t kUninstallParent[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kEntryName[] = L"Corvane2020_en_us";

// The machine's own registry (32-bit view), as Setup.exe sees it. Only this serial test program
// writes there; every key it writes is removed again.
void SetMachineString(const std::wstring& path, const wchar_t* name, const std::wstring& value)
{
    UniqueKey key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                                nullptr, key.Put(), nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void DeleteMachineTree(const std::wstring& parent, const wchar_t* child)
{
    UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, parent.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, key.Put()) ==
        ERROR_SUCCESS)
        ::RegDeleteTreeW(key.Get(), child);
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring bin = test::TestProgramFolder();
        test::CopyInto(bin + L"\\Setup.exe", medium_ / L"Setup.exe");
        // A resource module that is not the setup's own: the pages must work from the identifiers alone.
        test::CopyInto(bin + L"\\OtherRes.dll", medium_ / L"IntallerRes.dll");
        SetMachineString(kNdpRelease, L"Version", L"4.8.09032");
    }
    void TearDown() override
    {
        DeleteMachineTree(kNdpParent, L"NET Framework Setup");
        DeleteMachineTree(kUninstallParent, kEntryName);
        // A quiet installation that got under way has written the product key.
        DeleteMachineTree(L"SOFTWARE\\Tellwright", L"Corvane");
    }

    void WriteIni(const std::wstring& setupSection = L"")
    {
        test::WriteAnsiFile(medium_ / L"Setup.ini",
                            L"[SETUP]\r\nVERSION=21.0\r\n" + setupSection + L"[RES]\r\nLANGUAGE=en_us\r\n");
    }
    void InstallEdition(const wchar_t* platform)
    {
        const std::wstring entry = std::wstring(kUninstallParent) + L"\\" + kEntryName;
        SetMachineString(entry, L"Platform", platform);
        SetMachineString(entry, L"InstallLocation", L"C:\\Program Files\\Tellwright\\Corvane2020");
    }
    test::ProgramRun Run(const std::wstring& arguments = L"", std::deque<int> answers = {})
    {
        std::wstring line = Quoted(medium_ / L"Setup.exe");
        if (!arguments.empty()) line += L" " + arguments;
        auto run = test::RunProgram(line, std::move(answers), std::chrono::seconds(60));
        EXPECT_FALSE(run.timedOut) << "Setup.exe hung";
        return run;
    }

    test::ScopedFolder medium_;
};

const std::vector<int> kOk{IDOK};
const std::vector<int> kRetryCancel{IDCANCEL, IDRETRY};
const std::vector<int> kYesNo{IDYES, IDNO};

// The wizard page a window is, told by the control ids the pages are known by.
std::wstring PageKind(HWND window)
{
    const std::pair<int, const wchar_t*> marks[] = {{1018, L"welcome"}, {1003, L"licence"}, {1041, L"destination"},
                                                    {1011, L"maintenance"}, {1013, L"progress"}, {1014, L"finish"}};
    for (const auto& [id, kind] : marks)
        if (::GetDlgItem(window, id)) return kind;
    if (::GetDlgItem(window, 0xFFFF)) return L"box";
    if (::GetDlgItem(window, 1001) && ::GetDlgItem(window, 1032)) return L"error";
    return L"other";
}

// Cancels every window the setup shows until it ends; the kinds of windows seen, in order.
std::vector<std::wstring> CancelThrough(test::StartedProgram& setup)
{
    std::vector<std::wstring> seen;
    HWND last = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::WaitForSingleObject(setup.process.Get(), 100) == WAIT_TIMEOUT &&
           std::chrono::steady_clock::now() < deadline) {
        const HWND window = test::WaitForWindowOf(setup.processId, std::chrono::milliseconds(100));
        if (!window || !::IsWindowEnabled(window)) continue;
        if (window != last) seen.push_back(PageKind(window));
        last = window;
        ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        ::Sleep(100);
    }
    return seen;
}

TEST_F(StartupTest, MissingSetupIniShowsTheFixedText)
{
    const auto run = Run();
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitConfigMissing));
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, L"Error:The lack of configuration file :Setup.ini");
    EXPECT_EQ(run.boxes[0].caption, L"Setup");
    EXPECT_EQ(run.boxes[0].buttons, kOk);
}

TEST_F(StartupTest, NoNetFrameworkEndsBeforeAnythingElse)
{
    WriteIni();
    DeleteMachineTree(kNdpParent, L"NET Framework Setup");
    const auto run = Run(L"quiet=1");
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitPlatform));
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, builtin::kNoNetFramework);
}

TEST_F(StartupTest, SecondSetupMeetsTheMutex)
{
    WriteIni();
    UniqueHandle held(::CreateMutexW(nullptr, TRUE, L"Corvane2020"));
    ASSERT_TRUE(held);
    const auto run = Run();
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitAnotherSetup));
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, builtin::kAnotherInstance);
}

TEST_F(StartupTest, TwoRealSetupsAtOnce)
{
    WriteIni();
    // The first setup waits on its welcome page and holds the mutex.
    auto first = test::StartProgram(Quoted(medium_ / L"Setup.exe"));
    const HWND welcome = test::WaitForWindowOf(first.processId);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(PageKind(welcome), L"welcome");

    const auto second = Run();
    EXPECT_EQ(second.exitCode, static_cast<DWORD>(kExitAnotherSetup));
    ASSERT_EQ(second.boxes.size(), 1u);
    EXPECT_EQ(second.boxes[0].text, builtin::kAnotherInstance);

    EXPECT_EQ(CancelThrough(first), (std::vector<std::wstring>{L"welcome", L"error"}));
    DWORD code = 0;
    ::GetExitCodeProcess(first.process.Get(), &code);
    EXPECT_EQ(code, static_cast<DWORD>(kExitCancelled));
}

TEST_F(StartupTest, RunningProductAsksRetryOrCancel)
{
    WriteIni();
    test::CopyInto(test::TestProgramFolder() + L"\\quenx_test_sleeper.exe", medium_ / L"quenx.exe");
    const auto product = test::StartProgram(Quoted(medium_ / L"quenx.exe") + L" 120");

    // Retry while it runs asks again; Cancel ends.
    const auto cancelled = Run(L"", {IDRETRY, IDCANCEL});
    EXPECT_EQ(cancelled.exitCode, static_cast<DWORD>(kExitCancelled));
    ASSERT_EQ(cancelled.boxes.size(), 2u);
    EXPECT_EQ(cancelled.boxes[0].text, builtin::kProductRunning);
    EXPECT_EQ(cancelled.boxes[0].caption, L"Setup");
    EXPECT_EQ(cancelled.boxes[0].buttons, kRetryCancel);

    // The product ends while the box is up: Retry goes on to the road.
    const auto resumed = test::RunProgramAnswering(Quoted(medium_ / L"Setup.exe") + L" quiet=1",
                                                   [&](const test::SeenBox&) {
                                                       ::TerminateProcess(product.process.Get(), 0);
                                                       ::WaitForSingleObject(product.process.Get(), 5000);
                                                       return IDRETRY;
                                                   });
    ASSERT_EQ(resumed.boxes.size(), 1u);
    EXPECT_EQ(resumed.exitCode, static_cast<DWORD>(kExitInstallFailed)) << "the quiet installation ran (and failed)";
}

TEST_F(StartupTest, EditionConflicts)
{
    struct Case {
        const wchar_t* wow64;
        const wchar_t* platform;
        std::wstring_view conflictText;
        const char* why;
    } cases[] = {
        {L"WOW64=1\r\n", L"x86", builtin::k32BitInstalled, "32-bit installed, 64-bit setup"},
        {L"WOW64=2\r\n", L"x86", builtin::k32BitInstalled, "WOW64 not 0 counts as the 64-bit setup"},
        {L"", L"x64", builtin::k64BitInstalled, "64-bit installed, 32-bit setup on 64-bit Windows"},
        {L"", L"X86", builtin::k64BitInstalled, "Platform compares with letter case"},
    };
    for (const auto& c : cases) {
        WriteIni(c.wow64);
        InstallEdition(c.platform);
        // A quiet command line does not skip the question: the edition checks come first.
        const auto run = Run(L"quiet=1 TARGETDIR=C:\\x", {IDNO});
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitOtherEdition)) << c.why;
        ASSERT_EQ(run.boxes.size(), 1u) << c.why;
        EXPECT_EQ(run.boxes[0].text, std::wstring(c.conflictText) + std::wstring(builtin::kConfirmUninstall)) << c.why;
        EXPECT_EQ(run.boxes[0].caption, L"Corvane2020") << c.why;
        EXPECT_EQ(run.boxes[0].buttons, kYesNo) << c.why;
    }
}

TEST_F(StartupTest, SameEditionInstalledGoesToMaintenance)
{
    WriteIni(L"WOW64=1\r\n");
    InstallEdition(L"x64");
    auto setup = test::StartProgram(Quoted(medium_ / L"Setup.exe"));
    EXPECT_EQ(CancelThrough(setup), (std::vector<std::wstring>{L"maintenance", L"error"}));
    DWORD code = 0;
    ::GetExitCodeProcess(setup.process.Get(), &code);
    EXPECT_EQ(code, static_cast<DWORD>(kExitCancelled));
}

TEST_F(StartupTest, CommandLineChoosesTheRoad)
{
    WriteIni();
    // The medium holds no packages: a quiet installation fails (without a box), a quiet removal
    // finds no uninstaller. The interactive road opens the welcome page, which is cancelled here.
    struct Case {
        const wchar_t* arguments;
        bool interactive;
        int exitCode;
        const char* why;
    } cases[] = {
        {L"", true, kExitCancelled, "no options"},
        {L"hello world", true, kExitCancelled, "no option words"},
        {L"quiet=0 TARGETDIR=C:\\x", true, kExitCancelled, "quiet=0"},
        {L"TARGETDIR=\"C:\\Program Files\\X\"", false, kExitInstallFailed, "an option without quiet is quiet"},
        {L"quiet=1", false, kExitInstallFailed, "quiet installation"},
        // The removal road runs: the default folder holds no uninstaller to start.
        {L"Uninstall=1", false, kExitRemovalFailed, "quiet uninstall"},
    };
    for (const auto& c : cases) {
        if (c.interactive) {
            std::wstring line = Quoted(medium_ / L"Setup.exe") + L" " + c.arguments;
            auto setup = test::StartProgram(line);
            EXPECT_EQ(CancelThrough(setup), (std::vector<std::wstring>{L"welcome", L"error"})) << c.why;
            DWORD code = 0;
            ::GetExitCodeProcess(setup.process.Get(), &code);
            EXPECT_EQ(code, static_cast<DWORD>(c.exitCode)) << c.why;
        } else {
            const auto run = Run(c.arguments);
            EXPECT_EQ(run.exitCode, static_cast<DWORD>(c.exitCode)) << c.why;
            EXPECT_TRUE(run.boxes.empty()) << c.why;
        }
    }
}

} // namespace
} // namespace quenx

namespace quenx {
namespace {

// After the install road the setup asks the ad-settings service (a loopback server here) for the
// page to show, signed, and extends the address it names with the client's query.
TEST_F(StartupTest, InstallRoadAsksTheServiceForTheInformationPage)
{
    test::CLoopbackServer server([](const test::SeenRequest&) {
        return test::HttpAnswer(200, std::string(R"({"code":"0","rs":[{"targetUrl":"http://pages.example/p"}]})"));
    });
    test::WriteAnsiFile(medium_ / L"Setup.ini", L"[SETUP]\r\nVERSION=21.0\r\n[RES]\r\nLANGUAGE=en_us\r\n"
                                                L"[InfoCollection]\r\nGlobalServer=" +
                                                    server.BaseUrl() + L"\r\nChannel=0042\r\n");
    const auto setup = test::StartProgram(Quoted(medium_ / L"Setup.exe"));
    auto textOf = [](HWND window) {
        wchar_t text[512] = {};
        ::GetWindowTextW(window, text, 512);
        return std::wstring(text);
    };
    // First the wizard, cancelled on its welcome page and ended on the error page...
    HWND page = nullptr;
    for (int i = 0; i < 2; ++i) {
        page = test::WaitForWindowOf(setup.processId);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(PageKind(page), i == 0 ? L"welcome" : L"error");
        ::PostMessageW(page, WM_COMMAND, IDCANCEL, 0);
        for (int wait = 0; wait < 100 && ::IsWindow(page); ++wait) ::Sleep(50);
    }
    // ... then the web information dialog with the page the service named. This machine's browser
    // control has no engine: the dialog sees that and closes itself instead of holding the run.
    HWND info = nullptr;
    for (int i = 0; i < 400 && !info; ++i) {
        const HWND window = test::WaitForWindowOf(setup.processId, std::chrono::milliseconds(20));
        if (window && textOf(window) == L"\x611F\x8C22\x4F7F\x7528" L"Corvane2020") info = window;
    }
    ASSERT_NE(info, nullptr) << "the web information dialog did not show";
    RECT frame;
    ::GetWindowRect(info, &frame);
    EXPECT_EQ(frame.right - frame.left, 695);
    EXPECT_EQ(frame.bottom - frame.top, 620);
    EXPECT_NE(::GetDlgItem(info, 2101), nullptr) << "the browser control";
    ASSERT_EQ(::WaitForSingleObject(setup.process.Get(), 20000), WAIT_OBJECT_0) << "nobody closes it here";
    DWORD code = 0;
    ::GetExitCodeProcess(setup.process.Get(), &code);
    EXPECT_EQ(code, static_cast<DWORD>(kExitCancelled)) << "the information page follows a cancelled wizard too";

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/v3/adSetting");
    // The body carries the parameters and their signature, which the server can check.
    AdParameters received;
    for (const auto& item : SplitCommandWords(ReplaceAll(Utf8ToWide(requests[0].body), L'&', L' '))) {
        const auto equals = item.find(L'=');
        received[item.substr(0, equals)] = item.substr(equals + 1);
    }
    EXPECT_EQ(received[L"channelNo"], L"0042") << requests[0].body;
    EXPECT_EQ(received[L"language"], L"en_us");
    const std::wstring sign = received[L"sign"];
    received.erase(L"sign");
    EXPECT_EQ(sign, SignParameters(received, kAdSettingPath)) << requests[0].body;
}

} // namespace
} // namespace quenx
