// The real Setup.exe on a medium of its own, under Wine: the start-up checks and the road choice.
#include "app/ExitCodes.h"
#include "app/MessageTable.h"
#include "app/CommandLine.h"
#include "framework/Handles.h"
#include "framework/Text.h"
#include "framework/Paths.h"
#include "online/AdRequest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Medium.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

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

bool MachineKeyExists(const std::wstring& path)
{
    UniqueKey key;
    return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.Put()) ==
           ERROR_SUCCESS;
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
    // The same by a user whose token is not elevated.
    test::ProgramRun RunNotElevated(const std::wstring& arguments, std::deque<int> answers = {})
    {
        std::wstring line = Quoted(medium_ / L"Setup.exe");
        if (!arguments.empty()) line += L" " + arguments;
        auto run = test::RunProgramNotElevated(line, std::move(answers), std::chrono::seconds(60));
        EXPECT_FALSE(run.timedOut) << "Setup.exe hung";
        return run;
    }

    test::ScopedFolder medium_;
};

const std::vector<int> kOk{IDOK};
const std::vector<int> kRetryCancel{IDCANCEL, IDRETRY};
const std::vector<int> kYesNo{IDYES, IDNO};

// Box `index` of a run said `text` under `caption` with `buttons`.
void ExpectBox(const test::ProgramRun& run, size_t index, std::wstring_view text, std::wstring_view caption,
               const std::vector<int>& buttons)
{
    ASSERT_GT(run.boxes.size(), index);
    EXPECT_EQ(run.boxes[index].text, text);
    EXPECT_EQ(run.boxes[index].caption, caption);
    EXPECT_EQ(run.boxes[index].buttons, buttons);
}

// The wizard page a window is, told by the control ids the pages are known by.
std::wstring PageKind(HWND window)
{
    return test::PageName(test::ClassifyWindow(window));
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
    ExpectBox(cancelled, 0, builtin::kProductRunning, L"Setup", kRetryCancel);

    // The product ends while the box is up: Retry goes on with the next check (here: no Setup.ini).
    std::filesystem::remove(medium_ / L"Setup.ini");
    const auto resumed = test::RunProgramAnswering(Quoted(medium_ / L"Setup.exe"), [&](const test::SeenBox& box) {
        if (box.text != builtin::kProductRunning) return IDOK;
        ::TerminateProcess(product.process.Get(), 0);
        ::WaitForSingleObject(product.process.Get(), 5000);
        return IDRETRY;
    });
    ASSERT_EQ(resumed.boxes.size(), 2u);
    EXPECT_EQ(resumed.boxes[1].text, L"Error:The lack of configuration file :Setup.ini");
    EXPECT_EQ(resumed.exitCode, static_cast<DWORD>(kExitConfigMissing));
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
        const auto run = Run(L"", {IDNO});
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitOtherEdition)) << c.why;
        ASSERT_EQ(run.boxes.size(), 1u) << c.why;
        EXPECT_EQ(run.boxes[0].text, std::wstring(c.conflictText) + std::wstring(builtin::kConfirmUninstall)) << c.why;
        EXPECT_EQ(run.boxes[0].caption, L"Corvane2020") << c.why;
        EXPECT_EQ(run.boxes[0].buttons, kYesNo) << c.why;
    }
}

// Each refusal of the start-up checks, shown to a person and met by a quiet run: the person gets the
// box and its text, and the default answer (OK, Cancel, No) ends the run; a quiet run shows nothing,
// starts nothing and ends by itself with the same exit code. (The 64-bit edition on a 32-bit Windows,
// message 2024, cannot be met under wine64.)
TEST_F(StartupTest, RefusalsShowTheirBoxButNeverHoldAQuietRun)
{
    // A medium a quiet installation would run: any child it started would be recorded.
    test::LayOutMedium(medium_.Path());
    test::ScopedFolder logs;
    const test::StandInLog children(logs / L"children.log");
    const std::wstring target = medium_ / L"target";
    test::CopyInto(test::TestProgramFolder() + L"\\quenx_test_sleeper.exe", logs / L"quenx.exe");

    enum class Setting { NotElevated, NoNetFramework, MutexHeld, ProductRunning, NoSetupIni, OtherEdition };
    struct Case {
        Setting setting;
        std::wstring text;
        std::wstring caption;
        std::vector<int> buttons;
        int defaultAnswer;
        int exitCode;
        const char* why;
    } cases[] = {
        {Setting::NotElevated, std::wstring(builtin::kNotAdmin), L"Setup", kOk, IDOK, kExitNotAdmin, "not elevated"},
        {Setting::NoNetFramework, std::wstring(builtin::kNoNetFramework), L"Setup", kOk, IDOK, kExitPlatform,
         "no .NET"},
        {Setting::MutexHeld, std::wstring(builtin::kAnotherInstance), L"Setup", kOk, IDOK, kExitAnotherSetup,
         "another setup"},
        {Setting::ProductRunning, std::wstring(builtin::kProductRunning), L"Setup", kRetryCancel, IDCANCEL,
         kExitCancelled, "product running"},
        {Setting::NoSetupIni, L"Error:The lack of configuration file :Setup.ini", L"Setup", kOk, IDOK,
         kExitConfigMissing, "no Setup.ini"},
        {Setting::OtherEdition, std::wstring(builtin::k32BitInstalled) + std::wstring(builtin::kConfirmUninstall),
         L"Corvane2020", kYesNo, IDNO, kExitOtherEdition, "other edition installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        WriteIni(L"WOW64=1\r\n");
        UniqueHandle mutex;
        const test::StartedProgram product = c.setting == Setting::ProductRunning
                                                 ? test::StartProgram(Quoted(logs / L"quenx.exe") + L" 120")
                                                 : test::StartedProgram{};
        switch (c.setting) {
        case Setting::NotElevated: break;
        case Setting::NoNetFramework: DeleteMachineTree(kNdpParent, L"NET Framework Setup"); break;
        case Setting::MutexHeld: mutex.Reset(::CreateMutexW(nullptr, TRUE, L"Corvane2020")); break;
        case Setting::ProductRunning: break;
        case Setting::NoSetupIni: std::filesystem::remove(medium_ / L"Setup.ini"); break;
        case Setting::OtherEdition: InstallEdition(L"x86"); break;
        }
        const auto run = [&](const std::wstring& arguments, std::deque<int> answers) {
            return c.setting == Setting::NotElevated ? RunNotElevated(arguments, std::move(answers))
                                                     : Run(arguments, std::move(answers));
        };

        const auto shown = run(L"", {c.defaultAnswer});
        EXPECT_EQ(shown.exitCode, static_cast<DWORD>(c.exitCode));
        ASSERT_EQ(shown.boxes.size(), 1u);
        ExpectBox(shown, 0, c.text, c.caption, c.buttons);

        const auto quiet = run(L"quiet=1 TARGETDIR=" + Quoted(target), {});
        EXPECT_EQ(quiet.exitCode, static_cast<DWORD>(c.exitCode));
        EXPECT_TRUE(quiet.boxes.empty()) << WideToUtf8(quiet.boxes.empty() ? L"" : quiet.boxes[0].text);
        EXPECT_TRUE(children.Records().empty()) << "nothing is started";
        EXPECT_FALSE(MachineKeyExists(L"SOFTWARE\\Tellwright\\Corvane\\Corvane_Setup")) << "nothing is written";
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_EQ(MachineKeyExists(std::wstring(kUninstallParent) + L"\\" + kEntryName),
                  c.setting == Setting::OtherEdition)
            << "the other edition stays installed";

        SetMachineString(kNdpRelease, L"Version", L"4.8.09032");
        DeleteMachineTree(kUninstallParent, kEntryName);
    }
}

// The edition conflict answered Yes: the removal of the installed edition runs and the setup ends;
// the user starts it again afterwards. Without an uninstaller the removal cannot start.
TEST_F(StartupTest, EditionConflictAnsweredYesStartsTheUninstaller)
{
    test::ScopedFolder installed;
    test::ScopedFolder logs;
    const test::StandInLog children(logs / L"children.log");
    WriteIni(L"WOW64=1\r\n");
    const std::wstring entry = std::wstring(kUninstallParent) + L"\\" + kEntryName;
    SetMachineString(entry, L"Platform", L"x86");
    SetMachineString(entry, L"InstallLocation", installed.Path());

    const auto failed = Run(L"", {IDYES, IDOK});
    EXPECT_EQ(failed.exitCode, static_cast<DWORD>(kExitRemovalFailed));
    ASSERT_EQ(failed.boxes.size(), 2u);
    ExpectBox(failed, 1, builtin::kUninstallFailed, L"Setup", kOk);

    // The installation's uninstaller and what it reads beside it.
    test::PlaceStandIn(installed.Path(), L"QUninstall");
    test::WriteBytes(installed / L"install.log", "");
    test::CopyInto(test::TestProgramFolder() + L"\\IntallerRes.dll", installed / L"IntallerRes.dll");
    const auto removed = Run(L"", {IDYES});
    EXPECT_EQ(removed.exitCode, static_cast<DWORD>(kExitOtherEdition));
    EXPECT_EQ(removed.boxes.size(), 1u) << "no box after the question";

    // The uninstaller runs on after the setup has ended.
    std::vector<standin::Record> records;
    for (int i = 0; i < 100 && records.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        records = children.Records();
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, L"QUninstall.exe");
    EXPECT_NE(records[0].commandLine.find(L"/norestart"), std::wstring::npos) << WideToUtf8(records[0].commandLine);

    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    for (const wchar_t* copy : {L"QUninstall.exe", L"install.log", L"IntallerRes.dll"})
        ::DeleteFileW((std::wstring(temp, length) + copy).c_str());
}

// The resource module beside the setup is read for its texts, never run: a planted module whose
// entry point would leave a marker file serves its text and leaves no marker.
TEST_F(StartupTest, ResourceModuleIsReadNeverRun)
{
    const std::wstring planted = test::TestProgramFolder() + L"\\quenx_test_entrymodule.dll";
    {
        // The module's entry point does run when the module is loaded as code.
        test::ScopedFolder probe;
        test::CopyInto(planted, probe / L"probe.dll");
        const UniqueModule loaded(::LoadLibraryW((probe / L"probe.dll").c_str()));
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(FileExists(probe / L"probe.dll.ran"));
    }
    WriteIni();
    test::CopyInto(planted, medium_ / L"IntallerRes.dll");
    UniqueHandle held(::CreateMutexW(nullptr, TRUE, L"Corvane2020"));
    ASSERT_TRUE(held);
    const auto run = Run();
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitAnotherSetup));
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, L"Text of the planted module.");
    EXPECT_FALSE(FileExists(medium_ / L"IntallerRes.dll.ran")) << "the module's code ran in the setup";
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
