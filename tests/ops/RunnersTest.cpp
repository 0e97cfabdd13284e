#include "ops/Runners.h"

#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "job/InstallMessages.h"
#include "ops/ProcessStarter.h"
#include "tests/support/MessageSink.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace quenx {
namespace {

using Steps = std::vector<UINT>;
// A runner that posts steps sends WM_STEP_STARTED before it looks for or starts the program and
// WM_STEP_FINISHED after the child ends. So a run that never starts a child leaves only kStarted
// in the sink.
const Steps kBothSteps{WM_STEP_STARTED, WM_STEP_FINISHED};
const Steps kStarted{WM_STEP_STARTED};
const Steps kNone{};

// One runner as the tests drive it.
struct RunnerCase {
    // Label passed to SCOPED_TRACE, so a failure inside a loop over Cases() names the runner.
    const char* runner;
    std::wstring fileName;  // the program (or DLL) the runner is given
    std::function<bool(const std::wstring& path, HWND window)> run;
    std::function<std::wstring(const std::wstring& path)> commandLine;  // what the child receives
    std::wstring recordName;  // the recorder that sees the command line
    std::wstring show;        // "-": no show-window request; "0": SW_HIDE
    // True when the runner posts step messages to the window it is given. The runners with this
    // false take no window at all, or ignore it.
    bool postsSteps;
    // True when a missing program makes the runner return true without a box. False means it shows
    // the "does not exist" box and returns false.
    bool missingIsDone;
    // Longest command line, in units, the runner accepts. Only cases at kRunnerLineMaxUnits are
    // driven by the limit test; the product line has its own test.
    size_t limit;
};

// Each test gets its own temporary folder and log. The sink catches messages from
// WM_INSTALL_STARTED to WM_STEP_FINISHED, and the recorder catches every message box shown while
// the fixture lives.
class RunnersTest : public ::testing::Test {
protected:
    RunnersTest()
    {
        // These settings shape the product property line. With them the expected line reads
        // "lang=zh-cn ... PLATFORM=x64 NUM=1 WorkspaceName=1 COMPANYNAME=\"Tellwright\"".
        config.language = L"zh_cn";
        config.targetDir = L"C:\\Program Files\\Corvane";
        config.displayName = L"Corvane2020";
        config.version = L"2020";
        config.setupIs64Bit = 1;
        config.num = 1;
        config.classicWorkspace = 0;
        config.companyName = L"Tellwright";
    }

    // A fresh table on each call. The RunWithProductProperties entry captures this, so it always
    // uses the fixture's current config.
    std::vector<RunnerCase> Cases()
    {
        // Starts with a blank because the expected line appends it straight after the closing
        // quote of the program path.
        const std::wstring setupArguments = L" /S /D=C:\\Program Files\\Corvane";
        return {
            {"RunPassive", L"quenx_global.exe", [](auto& p, HWND w) { return RunPassive(p, w); },
             [](auto& p) { return L"\"" + p + L"\" -passive -norestart"; }, L"quenx_global.exe", L"-", true, false,
             kRunnerLineMaxUnits},
            {"RunQuiet", L"vc_redist.x64.exe", [](auto& p, HWND w) { return RunQuiet(p, w); },
             [](auto& p) { return L"\"" + p + L"\" -q -norestart"; }, L"vc_redist.x64.exe", L"0", true, false,
             kRunnerLineMaxUnits},
            {"RunWithArguments", L"mivoinst_x64.exe",
             [setupArguments](auto& p, HWND w) { return RunWithArguments(p, setupArguments, w); },
             [setupArguments](auto& p) { return L"\"" + p + L"\"" + setupArguments; }, L"mivoinst_x64.exe", L"-",
             true, false, kRunnerLineMaxUnits},
            {"RunHidden", L"quenx.exe", [](auto& p, HWND) { return RunHidden(p, kRegisterServerArguments); },
             [](auto& p) { return L"\"" + p + L"\" -Regserver -nologo"; }, L"quenx.exe", L"0", false, true,
             kRunnerLineMaxUnits},
            {"RunHidden (removal)", L"quenx.exe",
             [](auto& p, HWND) { return RunHidden(p, kUnregisterServerArguments); },
             [](auto& p) { return L"\"" + p + L"\" -UnRegserver -nologo"; }, L"quenx.exe", L"0", false, true,
             kRunnerLineMaxUnits},
            {"RegisterServerDll", L"dwgthumb.dll", [](auto& p, HWND) { return RegisterServerDll(p); },
             [](auto& p) { return L"regsvr32 \"" + p + L"\" -s"; }, L"dwgthumb.dll", L"-", false, true,
             kRunnerLineMaxUnits},
            {"RunWithProductProperties", L"WriteRegister_x64.exe",
             [this](auto& p, HWND w) { return RunWithProductProperties(config, p, w); },
             [this](auto& p) { return BuildProductPropertyLine(config, p, L"Corvane"); }, L"WriteRegister_x64.exe",
             L"0", false, false, kProductLineMaxUnits},
        };
    }

    // Puts the runner's program into `folder`: the recorder, or the recorder DLL.
    std::wstring Place(const RunnerCase& c, const std::wstring& folder)
    {
        if (c.fileName.ends_with(L".dll")) {
            std::filesystem::create_directories(folder);
            test::CopyInto(test::StandInFolder() + L"\\dwgthumb.dll", folder + L"\\" + c.fileName);
            return folder + L"\\" + c.fileName;
        }
        return test::PlaceStandIn(folder, c.fileName);
    }

    std::vector<standin::Record> TakeRecords()
    {
        // Deleting the log lets the next run in a loop start from an empty log. Without it, the
        // records of earlier cases would pile up and the checks for exactly one record would fail.
        auto records = log.Records();
        std::filesystem::remove(log.Path());
        return records;
    }

    // Members are built in declaration order, so folder must come before log and files, which are
    // derived from it.
    test::ScopedFolder folder;
    test::StandInLog log{folder / L"standin.log"};
    test::MessageSink sink{WM_INSTALL_STARTED, WM_STEP_FINISHED};
    test::MessageBoxRecorder boxes;
    SetupConfig config;
    // A blank in the folder name: the quotes around the program matter.
    const std::wstring files = folder / L"Corvane Medium\\files";
};

// For every case, one run gives exactly one child with the expected name, command line and show
// request, the expected steps, and no box.
TEST_F(RunnersTest, EachRunnerStartsItsChildWithTheExactCommandLine)
{
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.runner);
        const std::wstring path = Place(c, files);
        // The sink's window is passed so that runners which post steps have somewhere to post
        // them.
        EXPECT_TRUE(c.run(path, sink.Window()));
        const auto records = TakeRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].name, c.recordName);
        EXPECT_EQ(records[0].commandLine, c.commandLine(path));
        EXPECT_EQ(records[0].show, c.show) << "show-window request";
        EXPECT_EQ(sink.Take(), c.postsSteps ? kBothSteps : kNone);
        EXPECT_TRUE(boxes.Calls().empty());
    }
}

// Both runners still start their child, as the two records show, but a null window means no step
// message is posted.
TEST_F(RunnersTest, WithoutAWindowNothingIsPosted)
{
    const std::wstring path = test::PlaceStandIn(files, L"quenx_local.exe");
    EXPECT_TRUE(RunPassive(path, nullptr));
    EXPECT_TRUE(RunQuiet(path, nullptr));
    EXPECT_EQ(TakeRecords().size(), 2u);
    EXPECT_EQ(sink.Take(), kNone);
}

// The path gets a "missing_" prefix, so no file exists there. No child may start, and the started
// step is still posted before the check.
TEST_F(RunnersTest, AMissingProgramGivesBox2005OrCountsAsDone)
{
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.runner);
        const std::wstring path = files + L"\\missing_" + c.fileName;
        const size_t boxesBefore = boxes.Calls().size();
        EXPECT_EQ(c.run(path, sink.Window()), c.missingIsDone);
        EXPECT_TRUE(TakeRecords().empty());
        EXPECT_EQ(sink.Take(), c.postsSteps ? kStarted : kNone);
        if (c.missingIsDone) {
            EXPECT_EQ(boxes.Calls().size(), boxesBefore);
            continue;
        }
        // Exactly one new box, with an OK button and the application title as caption, naming the
        // full path that was looked for.
        ASSERT_EQ(boxes.Calls().size(), boxesBefore + 1);
        const MessageBoxCall& box = boxes.Calls().back();
        EXPECT_EQ(box.text, L"File :'" + path + L"' does not exist!");
        EXPECT_EQ(box.caption, CWinApp::Title());
        EXPECT_EQ(box.style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    }
}

// A text file named like the program passes the existence check but cannot be started. The runner
// returns false, shows no box, and has still posted the started step.
TEST_F(RunnersTest, AProgramThatCannotBeStartedFailsWithoutABox)
{
    std::filesystem::create_directories(files);
    for (const auto& c : Cases()) {
        // For the DLL case the child is regsvr32 itself, which does start, so that case gets its
        // own test.
        if (c.fileName.ends_with(L".dll")) continue;  // regsvr32 itself starts; see below
        SCOPED_TRACE(c.runner);
        const std::wstring path = files + L"\\" + c.fileName;
        test::WriteBytes(path, "this is not a program");
        EXPECT_FALSE(c.run(path, sink.Window()));
        EXPECT_EQ(sink.Take(), c.postsSteps ? kStarted : kNone);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

// RegisterServerDll returns true as long as regsvr32 ran. A file that is not a DLL therefore still
// counts as registered, and no box appears.
TEST_F(RunnersTest, RegisteringADllThatIsNoDllStillCountsAsDone)
{
    // regsvr32 starts and ends (with its own error code, which is not read).
    std::filesystem::create_directories(files);
    const std::wstring path = files + L"\\dwgthumb.dll";
    test::WriteBytes(path, "this is not a DLL");
    EXPECT_TRUE(RegisterServerDll(path));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(RunnersTest, ExitCodesAreNotReadAndTheRunnerWaitsForTheEnd)
{
    const test::ScopedEnvironment orders(L"QUENX_STANDIN_DO", L"exit=3 sleep=300");
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.runner);
        const std::wstring path = Place(c, files);
        const DWORD start = ::GetTickCount();
        EXPECT_TRUE(c.run(path, sink.Window()));
        // The DWORD subtraction stays correct even if the tick count wraps between the two reads.
        EXPECT_GE(::GetTickCount() - start, 280u);  // sleep=300, less the tick granularity
        EXPECT_EQ(TakeRecords().size(), 1u);
        EXPECT_EQ(sink.Take(), c.postsSteps ? kBothSteps : kNone);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

// A child that crashes still counts as run: true, one record, and both steps for the runners that
// post them.
TEST_F(RunnersTest, AChildThatCrashesHasStillRun)
{
    const test::ScopedEnvironment orders(L"QUENX_STANDIN_DO", L"crash");
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.runner);
        EXPECT_TRUE(c.run(Place(c, files), sink.Window()));
        EXPECT_EQ(TakeRecords().size(), 1u);
        EXPECT_EQ(sink.Take(), c.postsSteps ? kBothSteps : kNone);
    }
}

// A path of exactly `length` units in `folder`, ending in `extension`.
std::wstring PathOfLength(const std::wstring& folder, size_t length, const std::wstring& extension)
{
    // Example: a 40-unit folder, a length of 100 and ".exe" give nameLength 59, so the name is 55
    // 'q' plus ".exe", and 40 + 1 + 59 = 100. The length must exceed folder.size() + 1 +
    // extension.size().
    const size_t nameLength = length - folder.size() - 1;
    return folder + L"\\" + std::wstring(nameLength - extension.size(), L'q') + extension;
}

TEST_F(RunnersTest, ACommandLineOverItsLimitStartsNothing)
{
    for (const auto& c : Cases()) {
        if (c.limit != kRunnerLineMaxUnits) continue;
        SCOPED_TRACE(c.runner);
        const std::wstring extension = c.fileName.substr(c.fileName.find_last_of(L'.'));
        // The command line built for an empty path holds only the fixed text. For RunPassive that
        // is two quotes plus " -passive -norestart", which is 22 units.
        const size_t fixedPart = c.commandLine(L"").size();
        RunnerCase placed = c;

        // Exactly at the limit: runs.
        placed.fileName = PathOfLength(files, c.limit - fixedPart, extension).substr(files.size() + 1);
        const std::wstring fits = Place(placed, files);
        // Confirms the arithmetic before relying on it: the line is exactly at the limit, so the
        // limit is inclusive.
        ASSERT_EQ(c.commandLine(fits).size(), c.limit);
        EXPECT_TRUE(c.run(fits, sink.Window()));
        const auto records = TakeRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].commandLine, c.commandLine(fits));
        EXPECT_EQ(sink.Take(), c.postsSteps ? kBothSteps : kNone);

        // One unit more: refused, silently, like a failed start.
        placed.fileName = PathOfLength(files, c.limit - fixedPart + 1, extension).substr(files.size() + 1);
        const std::wstring tooLong = Place(placed, files);
        ASSERT_EQ(c.commandLine(tooLong).size(), c.limit + 1);
        EXPECT_FALSE(c.run(tooLong, sink.Window()));
        EXPECT_TRUE(TakeRecords().empty());
        // A refused line behaves like a failed start: no record, no box, and only the started
        // step.
        EXPECT_EQ(sink.Take(), c.postsSteps ? kStarted : kNone);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(RunnersTest, TheProductPropertyLineIsLimitedTo1023Units)
{
    const std::wstring path = test::PlaceStandIn(files, L"WriteRegister.exe");
    // With the display name empty, the built line holds everything except that name, so its length
    // is the fixed part.
    config.displayName.clear();
    // With no argument, the name is read from the setup's own module, which gives "Corvane"
    // according to the test below.
    const size_t fixedPart = BuildProductPropertyLine(config, path, LoadProductRegName()).size();

    // Fills the display name so the whole line is exactly kProductLineMaxUnits long.
    config.displayName.assign(kProductLineMaxUnits - fixedPart, L'D');
    EXPECT_TRUE(RunWithProductProperties(config, path, nullptr));
    auto records = TakeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].commandLine.size(), kProductLineMaxUnits);

    // One unit over: the line is refused, no child starts, and no box appears.
    config.displayName += L'D';
    EXPECT_FALSE(RunWithProductProperties(config, path, nullptr));
    EXPECT_TRUE(TakeRecords().empty());
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST(ProductPropertyLine, CarriesTheSettingsInTheirOrder)
{
    SetupConfig config;
    config.targetDir = L"C:\\Program Files\\Corvane";
    config.displayName = L"Corvane2020";
    config.version = L"2020";
    config.companyName = L"Tellwright Company";
    // The cases show the rules. Underscores in the language become hyphens. Any non-zero
    // setupIs64Bit gives x64, otherwise x86. A non-zero classicWorkspace gives WorkspaceName=0,
    // and zero gives 1. NUM is written as a decimal.
    struct Case {
        const char* why;
        std::wstring language;
        int setupIs64Bit;
        int num;
        int classicWorkspace;
        std::wstring expectedMiddle;
    } cases[] = {
        {"64-bit, ribbon workspace", L"zh_cn", 1, 1, 0,
         L" lang=zh-cn TARGETDIR=\"C:\\Program Files\\Corvane\" PRODUCTNAME=\"Corvane2020\" VERSION=2020 "
         L"PLATFORM=x64 NUM=1 WorkspaceName=1"},
        {"32-bit, classic workspace", L"en_us", 0, 12, 1,
         L" lang=en-us TARGETDIR=\"C:\\Program Files\\Corvane\" PRODUCTNAME=\"Corvane2020\" VERSION=2020 "
         L"PLATFORM=x86 NUM=12 WorkspaceName=0"},
        {"any non-zero flag counts", L"de_de_x", 2, 0, 7,
         L" lang=de-de-x TARGETDIR=\"C:\\Program Files\\Corvane\" PRODUCTNAME=\"Corvane2020\" VERSION=2020 "
         L"PLATFORM=x64 NUM=0 WorkspaceName=0"},
        {"no underscore", L"ja", 0, 1, 0,
         L" lang=ja TARGETDIR=\"C:\\Program Files\\Corvane\" PRODUCTNAME=\"Corvane2020\" VERSION=2020 "
         L"PLATFORM=x86 NUM=1 WorkspaceName=1"},
    };
    for (const auto& c : cases) {
        config.language = c.language;
        config.setupIs64Bit = c.setupIs64Bit;
        config.num = c.num;
        config.classicWorkspace = c.classicWorkspace;
        EXPECT_EQ(BuildProductPropertyLine(config, L"D:\\files\\WriteRegister.exe", L"Corvane"),
                  L"\"D:\\files\\WriteRegister.exe\"" + c.expectedMiddle +
                      L" COMPANYNAME=\"Tellwright Company\" PRODUCTREG=\"Corvane\" -q")
            << c.why;
    }
}

TEST(ProductPropertyLine, ProductShortNameComesFromMessage1996Trimmed)
{
    const std::wstring bin = test::TestProgramFolder();
    // Message 1996 is empty in OpsRes.dll, padded with blanks in TestRes.dll, and unreadable from
    // a missing module. Empty and unreadable both fall back to "Corvane", and padding is trimmed.
    MessageTable empty(bin + L"\\OpsRes.dll");
    EXPECT_EQ(LoadProductRegName(empty), L"Corvane") << "message 1996 empty";
    MessageTable padded(bin + L"\\TestRes.dll");
    EXPECT_EQ(LoadProductRegName(padded), L"Modulvane") << "\"  Modulvane  \"";
    MessageTable missing(bin + L"\\NoSuchModule.dll");
    EXPECT_EQ(LoadProductRegName(missing), L"Corvane");
    EXPECT_EQ(LoadProductRegName(), L"Corvane") << "the setup's own module";
}

TEST_F(RunnersTest, TheProductPropertyRunDropsTrailingBackslashesFromTheSharedRecord)
{
    const std::wstring path = test::PlaceStandIn(files, L"WriteRegister.exe");
    // All three trailing backslashes are removed. The removal is written back into config, the
    // record the caller shares, not only into the line.
    config.targetDir = L"C:\\Program Files\\Corvane\\\\\\";
    EXPECT_TRUE(RunWithProductProperties(config, path, sink.Window()));
    EXPECT_EQ(config.targetDir, L"C:\\Program Files\\Corvane");
    const auto records = TakeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].commandLine,
              L"\"" + path +
                  L"\" lang=zh-cn TARGETDIR=\"C:\\Program Files\\Corvane\" PRODUCTNAME=\"Corvane2020\" "
                  L"VERSION=2020 PLATFORM=x64 NUM=1 WorkspaceName=1 COMPANYNAME=\"Tellwright\" "
                  L"PRODUCTREG=\"Corvane\" -q");
    // No step is posted even with a window, matching postsSteps being false for this runner.
    EXPECT_EQ(sink.Take(), kNone);

    // Also when the program is missing: the record is trimmed before the file is looked for.
    config.targetDir = L"C:\\Corvane\\";
    // The runner returns false for a missing program, yet config is already trimmed, because
    // trimming comes before the file is looked for.
    EXPECT_FALSE(RunWithProductProperties(config, files + L"\\nothing.exe", sink.Window()));
    EXPECT_EQ(config.targetDir, L"C:\\Corvane");
}

TEST(FailureBoxes, NameTheProgramAndTakeTheDisplayNameAsCaption)
{
    test::MessageBoxRecorder boxes;
    SetupConfig config;
    config.displayName = L"Corvane2020";
    ReportInstallFailure(config, L"quenx_help.exe");
    ReportRegisterFailure(config, L"dwgthumb.dll");
    ASSERT_EQ(boxes.Calls().size(), 2u);
    // Both failure boxes use this exact style, take the display name as caption and have no owner
    // window.
    const UINT style = MB_OK | MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST;
    EXPECT_EQ(boxes.Calls()[0].text, L"quenx_help.exe,Failed to install,Please reinstall!");
    EXPECT_EQ(boxes.Calls()[1].text, L"dwgthumb.dll,Failed to Register,Please reinstall!");
    for (const auto& box : boxes.Calls()) {
        EXPECT_EQ(box.caption, L"Corvane2020");
        EXPECT_EQ(box.style, style);
        EXPECT_EQ(box.owner, nullptr);
    }
}

TEST_F(RunnersTest, RegistrationNeverRunsARegsvr32PlantedBesideTheProgram)
{
    // A folder like a download folder: the program, a planted regsvr32.exe, and the DLL.
    const std::wstring place = folder / L"Downloads";
    std::filesystem::create_directories(place);
    // OpsProbe is copied in so the program that starts regsvr32 runs from the same folder as the
    // planted copy.
    const std::wstring probe = place + L"\\OpsProbe.exe";
    test::CopyInto(test::TestProgramFolder() + L"\\fakes\\OpsProbe.exe", probe);
    test::PlaceStandIn(place, L"regsvr32.exe");
    const std::wstring dll = place + L"\\dwgthumb.dll";
    test::CopyInto(test::StandInFolder() + L"\\dwgthumb.dll", dll);

    // A bare "regsvr32" would take the planted copy: the trap is armed.
    EXPECT_EQ(test::RunProgram(L"\"" + probe + L"\" naive-regsvr32 \"" + dll + L"\"").exitCode, 0u);
    auto records = TakeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, L"regsvr32.exe");

    // RegisterServerDll runs the system's regsvr32, which registers the DLL.
    EXPECT_EQ(test::RunProgram(L"\"" + probe + L"\" regsvr32 \"" + dll + L"\"").exitCode, 0u);
    records = TakeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, L"dwgthumb.dll");
    EXPECT_EQ(records[0].commandLine, L"regsvr32 \"" + dll + L"\" -s");
}

TEST(ProcessStarter, RefusesALineOverItsLimitAndStartsTheRest)
{
    test::ScopedFolder folder;
    test::StandInLog log(folder / L"standin.log");
    const std::wstring program = test::PlaceStandIn(folder.Path(), L"tool.exe");
    const std::wstring line = Quoted(program) + L" a";
    // A limit one unit below the line's length refuses it before any child exists, so the log
    // stays empty.
    EXPECT_FALSE(StartAndWait(ChildLaunch{line, line.size() - 1, ChildWindow::ChildDecides, L""}));
    EXPECT_TRUE(log.Records().empty());
    // A limit equal to the length starts the child, and it receives the line unchanged.
    EXPECT_TRUE(StartAndWait(ChildLaunch{line, line.size(), ChildWindow::ChildDecides, L""}));
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].commandLine, line);
}

TEST(ProcessStarter, SystemProgramsAreNamedByTheirFullPath)
{
    wchar_t system[MAX_PATH];
    // GetSystemDirectoryW returns the number of units it wrote, so the expected path is built from
    // exactly that prefix of the buffer.
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(SystemProgramPath(L"regsvr32.exe"), std::wstring(system, n) + L"\\regsvr32.exe");
}

} // namespace
} // namespace quenx
