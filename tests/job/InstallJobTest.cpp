// The installation job and the quiet installation against real stand-in programs and real
// Windows Installer packages: which children run, in which order, with which command lines, and
// what the progress page is told.
#include "app/CommandLine.h"
#include "app/InstalledState.h"
#include "framework/Registry.h"
#include "app/MessageTable.h"
#include "framework/Paths.h"
#include "framework/Text.h"
#include "job/InstallJob.h"
#include "job/InstallMessages.h"
#include "job/InstallThread.h"
#include "ops/Folders.h"
#include "tests/support/Medium.h"
#include "tests/support/MessageSink.h"
#include "tests/support/StandIns.h"
#include "tests/ops_reg/LogLines.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quenx {
namespace {

using Names = std::vector<std::wstring>;

class InstallJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring m = medium_.Path();
        test::LayOutMedium(m);
        test::CopyInto(test::TestProgramFolder() + L"\\IntallerRes.dll", m + L"\\Setup.exe");  // any file will do
        // Both choices start at 0, so a run that writes them back as 1 can be told apart from one
        // that leaves the copied file alone.
        test::WriteAnsiFile(m + L"\\Setup.ini", L"[SETUP]\r\nCLASSIC=0\r\n[sub1]\r\ncheck=0\r\n");
        // What the product installers would have placed.
        test::PlaceStandIn(target_.Path(), L"quenx.exe");
        test::CopyInto(test::StandInFolder() + L"\\dwgthumb.dll", target_ / L"dwgthumb.dll");
        // The three bytes "old" stand for a previous uninstaller: the maintenance run must delete
        // it, and the remove run must leave it.
        test::WriteBytes(target_ / L"uninst.exe", "old");

        // Adding the process id keeps the display and company names unique, so the start-menu
        // folder, desktop link and shared files that TearDown deletes belong only to this run.
        config_.displayName = L"QuenxJobTest" + std::to_wstring(::GetCurrentProcessId());
        config_.companyName = config_.displayName + L"Co";
        config_.language = L"en_us";
        config_.version = L"21.0";
        config_.targetDir = target_.Path();
        config_.is64BitOs = true;
        config_.netVersion = L"4.8";
        config_.mode = SetupMode::Install;
    }

    void TearDown() override
    {
        test::RemoveMediumPackages(medium_.Path());
        // The error_code overloads do not throw, so items a failed test never created are skipped
        // quietly.
        std::error_code ignored;
        if (auto programs = GetCommonProgramsFolder())
            std::filesystem::remove_all(*programs + L"\\" + config_.displayName, ignored);
        if (auto desktop = GetCommonDesktopFolder())
            std::filesystem::remove(*desktop + L"\\" + config_.displayName + L".lnk", ignored);
        if (auto common = GetCommonFilesFolder())
            std::filesystem::remove_all(*common + L"\\" + config_.companyName, ignored);
    }

    // The log records come back in the order the children ran, so comparing this list also checks
    // the launch order.
    Names ChildNames() const
    {
        Names names;
        for (const auto& record : log_.Records()) names.push_back(record.name);
        return names;
    }
    // Returns the first matching record; the "(not run)" text lets a test assert that a child
    // never started and makes a mismatch readable.
    std::wstring CommandLineOf(const std::wstring& name) const
    {
        for (const auto& record : log_.Records())
            if (record.name == name) return record.commandLine;
        return L"(not run)";
    }
    // What the boxes said, for failure messages.
    std::string BoxTexts() const
    {
        std::string texts;
        for (const auto& call : boxes_.Calls()) texts += "\nbox: " + WideToUtf8(call.text);
        return texts;
    }
    // The sink keeps messages between WM_INSTALL_STARTED and WM_STEP_FINISHED posted to its
    // window, and RunInstallJob has returned before Take gathers them.
    std::vector<UINT> RunJob()
    {
        test::MessageSink sink(WM_INSTALL_STARTED, WM_STEP_FINISHED);
        RunInstallJob(sink.Window(), config_, medium_.Path());
        return sink.Take();
    }

    test::ScopedFolder medium_;
    test::ScopedFolder target_;
    test::ScopedFolder logFolder_;
    test::StandInLog log_{logFolder_ / L"children.log"};
    test::ScopedRegistry registry_;
    test::MessageBoxRecorder boxes_;
    SetupConfig config_;
};

size_t Count(const std::vector<UINT>& messages, UINT message)
{
    // std::count returns a signed difference type, so the cast lets callers compare the result
    // with unsigned literals.
    return static_cast<size_t>(std::count(messages.begin(), messages.end(), message));
}

// The shape every run must have: STARTED first, one final message last, nothing after it.
void ExpectOneEnding(const std::vector<UINT>& messages, UINT ending)
{
    // ASSERT rather than EXPECT, so front and back are never read from an empty vector.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), WM_INSTALL_STARTED);
    EXPECT_EQ(messages.back(), ending);
    // Exactly one of success or failure may appear anywhere in the run, not just last.
    EXPECT_EQ(Count(messages, WM_INSTALL_SUCCEEDED) + Count(messages, WM_INSTALL_FAILED), 1u);
}

TEST_F(InstallJobTest, RemoveModeOnlyStartsAndSucceeds)
{
    config_.mode = SetupMode::Remove;
    // Presetting the stage to 3 shows whether the job touches it; remove mode must leave it
    // unchanged.
    InstallStage = 3;
    EXPECT_EQ(RunJob(), (std::vector<UINT>{WM_INSTALL_STARTED, WM_INSTALL_SUCCEEDED}));
    EXPECT_EQ(InstallStage.load(), 3);
    EXPECT_TRUE(ChildNames().empty());
    EXPECT_TRUE(FileExists(target_ / L"uninst.exe"));
}

TEST_F(InstallJobTest, SixtyFourBitMaintenanceRun)
{
    config_.setupIs64Bit = 1;
    config_.mode = SetupMode::Modify;
    config_.classicWorkspace = 1;
    // One checked entry whose list holds two items, an executable and a package, each counting as
    // its own progress step.
    config_.subPackages = {{L"Tools", L"", L"ExpressTools.exe;VizeRovarera_x86.msi", 1, 1}};
    const auto messages = RunJob();

    ExpectOneEnding(messages, WM_INSTALL_SUCCEEDED);
    EXPECT_EQ(static_cast<int>(Count(messages, WM_STEP_FINISHED)), CountInstallSteps(config_));
    EXPECT_EQ(CountInstallSteps(config_), 6 + 2 + 2);  // plus two runtimes, plus two component items
    // 4 is the last stage the plan sets, so the job went all the way through.
    EXPECT_EQ(InstallStage.load(), 4);
    EXPECT_TRUE(boxes_.Calls().empty());

    // Windows Installer packages such as msxml6_x64.msi do not appear among the logged children,
    // dwgthumb.dll appears because it is registered through regsvr32, and only this maintenance
    // run adds WriteRegister_x64.exe after the COM server.
    EXPECT_EQ(ChildNames(), (Names{L"vc_redist.x64.exe", L"vcredist_x64_10.exe", L"quenx_global.exe",
                                   L"quenx_local.exe", L"ExpressTools.exe", L"quenx_help.exe", L"mivoinst_x64.exe",
                                   L"dwgthumb.dll", L"quenx.exe", L"WriteRegister_x64.exe"}));
    const std::wstring m = medium_.Path(), t = target_.Path();
    // Prerequisites get -q -norestart and product programs get -passive -norestart, both quoted
    // from the medium; mivoinst gets /S with an unquoted /D= target, and quenx.exe is started from
    // the target folder.
    EXPECT_EQ(CommandLineOf(L"vc_redist.x64.exe"), L"\"" + m + L"\\Msi\\vc_redist.x64.exe\" -q -norestart");
    EXPECT_EQ(CommandLineOf(L"quenx_global.exe"), L"\"" + m + L"\\files\\quenx_global.exe\" -passive -norestart");
    EXPECT_EQ(CommandLineOf(L"mivoinst_x64.exe"), L"\"" + m + L"\\files\\mivoinst_x64.exe\" /S /D=" + t);
    EXPECT_EQ(CommandLineOf(L"quenx.exe"), L"\"" + t + L"\\quenx.exe\" -Regserver -nologo");

    // The copies, the choices written back, the old uninstaller gone, the installation registered.
    for (const wchar_t* file : {L"Setup.exe", L"IntallerRes.dll", L"QUninstall", L"Setup.ini", L"install.log"})
        EXPECT_TRUE(FileExists(target_ / file)) << std::wstring(file).c_str();
    EXPECT_FALSE(FileExists(target_ / L"uninst.exe"));
    // Both values were 0 in the medium's Setup.ini, so 1 here proves the choices were written back
    // into the copy.
    EXPECT_EQ(::GetPrivateProfileIntW(L"sub1", L"check", -1, (target_ / L"Setup.ini").c_str()), 1);
    EXPECT_EQ(::GetPrivateProfileIntW(L"SETUP", L"CLASSIC", -1, (target_ / L"Setup.ini").c_str()), 1);
    EXPECT_TRUE(registry_.KeyExists(UninstallKeyPath(config_)));
}

// A new 64-bit installation with one optional item, message by message: a started/finished pair
// per program and package in the plan's order, the job's own bare start of the registration stage,
// its final finish after the registration, then success. Along the way the shared folder gets its
// copy of the thumbnail component, registered by the system's regsvr32, and install.log opens with
// the folder the job created.
TEST_F(InstallJobTest, NewInstallationMessageByMessage)
{
    config_.setupIs64Bit = 1;
    config_.subPackages = {{L"Tools", L"", L"ExpressTools.exe", 1, 1}};
    const auto messages = RunJob();

    // Single letters keep the expected sequence readable next to its per-line comments.
    constexpr UINT S = WM_STEP_STARTED, F = WM_STEP_FINISHED;
    const std::vector<UINT> expected{WM_INSTALL_STARTED,
                                     S, F, S, F,        // vc_redist.x64.exe, vcredist_x64_10.exe
                                     S, F,              // msxml6_x64.msi
                                     S, F, S, F,        // quenx_global.exe, quenx_local.exe
                                     S, F,              // the optional item ExpressTools.exe
                                     S, F,              // quenx_help.exe
                                     S, F,              // mivoinst_x64.exe
                                     S,                 // the registration stage begins
                                     F,                 // ... and ends
                                     WM_INSTALL_SUCCEEDED};
    EXPECT_EQ(messages, expected) << BoxTexts();
    // Every finish the job posts is one tick of the progress bar, so the count must equal the
    // planned step count.
    EXPECT_EQ(static_cast<int>(Count(messages, F)), CountInstallSteps(config_)) << "what the progress bar counts";
    EXPECT_EQ(ChildNames(), (Names{L"vc_redist.x64.exe", L"vcredist_x64_10.exe", L"quenx_global.exe",
                                   L"quenx_local.exe", L"ExpressTools.exe", L"quenx_help.exe", L"mivoinst_x64.exe",
                                   L"dwgthumb.dll", L"quenx.exe"}));

    const auto common = GetCommonFilesFolder();
    ASSERT_TRUE(common);
    // The shared folder sits under Common Files and is named after the company name.
    const std::wstring shared = *common + L"\\" + config_.companyName;
    EXPECT_TRUE(FileExists(shared + L"\\dwgthumb.dll"));
    // The component is registered from its shared copy, not from the target folder, with -s for
    // silent registration.
    EXPECT_EQ(CommandLineOf(L"dwgthumb.dll"), L"regsvr32 \"" + shared + L"\\dwgthumb.dll\" -s");
    // On a mismatch the message shows the first 300 bytes of the log.
    EXPECT_TRUE(test::ReadBytes(target_ / L"install.log").starts_with(test::FolderLines(shared)))
        << test::ReadBytes(target_ / L"install.log").substr(0, 300);
}

TEST_F(InstallJobTest, ThirtyTwoBitProductOnSixtyFourBitWindowsPassesOverMsxml)
{
    config_.setupIs64Bit = 0;
    // The failing package is placed under the name msxml6.msi, so the 32-bit product's tolerated
    // msxml step fails without stopping the job.
    test::PlacePackage(medium_ / L"Msi", L"failing.msi", L"msxml6.msi");
    const auto messages = RunJob();

    ExpectOneEnding(messages, WM_INSTALL_SUCCEEDED);
    EXPECT_EQ(CountInstallSteps(config_), 10);
    // Ten steps are planned but only nine finish, because the failed tolerated package posts no
    // finish; the run still succeeds.
    EXPECT_EQ(Count(messages, WM_STEP_FINISHED), 9u) << "the tolerated msxml6.msi posts no finish";
    EXPECT_EQ(ChildNames(), (Names{L"vc_redist.x86.exe", L"vcredist_x86_10.exe", L"vc_redist.x64.exe",
                                   L"vcredist_x64_10.exe", L"quenx_global.exe", L"quenx_local.exe",
                                   L"quenx_help.exe", L"mivoinst_x86.exe", L"dwgthumb.dll", L"quenx.exe"}))
        << "a new installation does not run the registry writer";
    // CLASSIC is not written in a new installation.
    EXPECT_EQ(::GetPrivateProfileIntW(L"SETUP", L"CLASSIC", -1, (target_ / L"Setup.ini").c_str()), 0);
}

TEST_F(InstallJobTest, MissingRequiredProgramGivesTwoBoxesAndStops)
{
    config_.setupIs64Bit = 1;
    // Removing the second product program makes the job fail partway through stage 2.
    std::filesystem::remove(medium_ / L"files\\quenx_local.exe");
    const auto messages = RunJob();

    ExpectOneEnding(messages, WM_INSTALL_FAILED);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    // The first box names the missing path and the second names the program, with the display name
    // as the caption.
    EXPECT_EQ(boxes_.Calls()[0].text, L"File :'" + medium_ / L"files\\quenx_local.exe" + L"' does not exist!");
    EXPECT_EQ(boxes_.Calls()[1].text, L"quenx_local.exe,Failed to install,Please reinstall!");
    EXPECT_EQ(boxes_.Calls()[1].caption, config_.displayName);
    EXPECT_EQ(ChildNames(), (Names{L"vc_redist.x64.exe", L"vcredist_x64_10.exe", L"quenx_global.exe"}));
    EXPECT_EQ(InstallStage.load(), 2);
    // No Setup.ini in the target shows the copy step, which comes later in the plan, never ran.
    EXPECT_FALSE(FileExists(target_ / L"Setup.ini")) << "nothing after the failure runs";
}

TEST_F(InstallJobTest, FailingComponentNamesItsItem)
{
    config_.setupIs64Bit = 1;
    config_.subPackages = {{L"Tools", L"", L"missing_tool.exe", 1, 1}};
    const auto messages = RunJob();
    ExpectOneEnding(messages, WM_INSTALL_FAILED);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    // The box names the failing item from the list, not the entry name Tools.
    EXPECT_EQ(boxes_.Calls()[1].text, L"missing_tool.exe,Failed to install,Please reinstall!");
}

TEST_F(InstallJobTest, InstallThreadRunsTheJobAndEndsOnQuit)
{
    config_.mode = SetupMode::Remove;
    // The thread reads the process-wide TheSetupConfig, so the fixture's remove-mode config is
    // swapped in and the old value is put back at the end.
    SetupConfig saved = TheSetupConfig();
    TheSetupConfig() = config_;
    test::MessageSink sink(WM_INSTALL_STARTED, WM_STEP_FINISHED);
    auto thread = StartInstallThread(sink.Window());
    ASSERT_NE(thread.threadId, 0u);
    std::vector<UINT> messages;
    // Polls for up to 250 × 20 ms, about five seconds, and stops as soon as both expected messages
    // have arrived.
    for (int i = 0; i < 250 && messages.size() < 2; ++i) {
        ::Sleep(20);
        for (UINT m : sink.Take()) messages.push_back(m);
    }
    EXPECT_EQ(messages, (std::vector<UINT>{WM_INSTALL_STARTED, WM_INSTALL_SUCCEEDED}));
    // The thread idles after the job until the page posts the quit message.
    EXPECT_EQ(::WaitForSingleObject(thread.handle.Get(), 100), static_cast<DWORD>(WAIT_TIMEOUT));
    ::PostThreadMessageW(thread.threadId, WM_QUIT, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(thread.handle.Get(), 10000), WAIT_OBJECT_0);
    TheSetupConfig() = saved;
}

} // namespace
} // namespace quenx

namespace quenx {
namespace {

class QuietInstallTest : public InstallJobTest {
protected:
    bool RunQuiet(const std::wstring& arguments)
    {
        CommandLineOptions options;
        // The program name goes first so ParseCommandLine sees the options as arguments that
        // follow it.
        ParseCommandLine(L"\"Setup.exe\" " + arguments, options);
        return RunQuietInstall(config_, options, medium_.Path());
    }
};

TEST_F(QuietInstallTest, DifferencesFromTheWizardJob)
{
    struct Case {
        SetupMode mode;
        const wchar_t* num;  // nullptr: no NUM option
        Names children;
        const char* why;
    } cases[] = {
        {SetupMode::Install, nullptr,
         {L"vc_redist.x64.exe", L"quenx_global.exe", L"quenx_local.exe", L"quenx_help.exe", L"mivoinst_x64.exe",
          L"dwgthumb.dll", L"quenx.exe", L"WriteRegister_x64.exe"},
         "Install: one runtime, collaboration after help, COM server with NUM from Setup.ini (1), writer"},
        {SetupMode::Modify, L"2",
         {L"vc_redist.x64.exe", L"mivoinst_x64.exe", L"quenx_global.exe", L"quenx_local.exe", L"quenx_help.exe",
          L"dwgthumb.dll", L"WriteRegister_x64.exe"},
         "Modify: collaboration first; NUM=2: no COM server"},
        {SetupMode::Remove, L"44",
         {L"vc_redist.x64.exe", L"quenx_global.exe", L"quenx_local.exe", L"quenx_help.exe", L"dwgthumb.dll",
          L"quenx.exe", L"WriteRegister_x64.exe"},
         "Remove: no collaboration; NUM=44 registers the COM server"},
    };
    config_.setupIs64Bit = 1;
    for (const auto& c : cases) {
        config_.mode = c.mode;
        // A NUM option overwrites config_.num, so each case starts again from 1, the value the
        // Install case expects when no NUM is given.
        config_.num = 1;
        // Deleting the log makes ChildNames show only the current case's children.
        std::filesystem::remove(log_.Path());
        std::wstring arguments = L"quiet=1";
        if (c.num) arguments += std::wstring(L" NUM=") + c.num;
        EXPECT_TRUE(RunQuiet(arguments)) << c.why;
        EXPECT_EQ(ChildNames(), c.children) << c.why << BoxTexts();
    }
    // No registration: no uninstall entry, no shortcuts, nothing logged by the registration.
    EXPECT_FALSE(registry_.KeyExists(UninstallKeyPath(config_)));
    const auto programs = GetCommonProgramsFolder();
    ASSERT_TRUE(programs);
    EXPECT_FALSE(PathExists(*programs + L"\\" + config_.displayName));
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(QuietInstallTest, TargetFolderOptionAndProductKey)
{
    config_.setupIs64Bit = 1;
    test::ScopedFolder other;
    test::PlaceStandIn(other.Path(), L"quenx.exe");
    // The target is quoted and ends in an escaped backslash, which must be stripped; NUM=12abc
    // keeps only its leading digits, giving 12.
    EXPECT_TRUE(RunQuiet(L"quiet=1 TARGETDIR=\"" + other.Path() + L"\\\\\" NUM=12abc"));
    EXPECT_EQ(config_.targetDir, other.Path());
    EXPECT_EQ(config_.num, 12);
    EXPECT_EQ(CommandLineOf(L"mivoinst_x64.exe"), L"\"" + medium_ / L"files\\mivoinst_x64.exe\" /S /D=" + other.Path());
    EXPECT_TRUE(FileExists(other / L"Setup.ini"));
    // The product key names the folder, without quotes or backslashes.
    UniqueKey key = OpenHklmKey(ProductKeyPath(config_), KEY_READ);
    ASSERT_TRUE(key);
    // The "?" fallback makes a missing value fail the comparison instead of matching an empty
    // path.
    EXPECT_EQ(ReadStringValue(key.Get(), L"path", 520).value_or(L"?"), other.Path());
    EXPECT_EQ(CommandLineOf(L"quenx.exe"), L"(not run)") << "NUM=12: no COM server";
}

TEST_F(QuietInstallTest, FailingMsxmlEndsTheQuietRun)
{
    config_.setupIs64Bit = 0;
    test::PlacePackage(medium_ / L"Msi", L"failing.msi", L"msxml6.msi");
    EXPECT_FALSE(RunQuiet(L"quiet=1"));
    // Quiet runs start only the first runtime of each pair and require msxml6.msi, so its failure
    // ends the run right after the two runtimes.
    EXPECT_EQ(ChildNames(), (Names{L"vc_redist.x86.exe", L"vc_redist.x64.exe"}));
}

} // namespace
} // namespace quenx
