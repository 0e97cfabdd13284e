// The real Setup.exe on a copy of the demo medium, driven through its pages as a user would (the UI
// driver: real clicks where it can), against the prefix's real registry, shell folders and files.
// Every test removes what it installed.
#include "app/ExitCodes.h"
#include "app/MessageTable.h"
#include "framework/Paths.h"
#include "framework/Registry.h"
#include "ops/Folders.h"
#include "tests/support/Medium.h"
#include "tests/support/ShortcutPlaces.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace quenx {
namespace {

using namespace std::chrono_literals;
using test::PageKind;
using test::Quoted;

// Tests expect the desktop shortcut to carry this name, and the shortcut places are scoped to it
// for the whole fixture.
constexpr wchar_t kDisplayName[] = L"Corvane2020";
// TearDown deletes only the Corvane2020_en_us child under this parent and leaves every other
// uninstall entry in place.
constexpr wchar_t kUninstallParent[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Tests read InstallLocation here to tell whether the product counts as registered: present after
// an install or a declined removal, gone after a confirmed one.
constexpr wchar_t kUninstallEntry[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane2020_en_us";
// The "path" value under this key holds the target folder after a commit. Its absence after
// refusals shows nothing was written. TearDown removes the whole Tellwright tree.
constexpr wchar_t kProductKey[] = L"SOFTWARE\\Tellwright\\Corvane\\Corvane_Setup";
// SetUp creates this key so start-up finds a framework, and TearDown deletes the whole "NET
// Framework Setup" tree beneath SOFTWARE\Microsoft.
constexpr wchar_t kNdp[] = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";

// Control ids of the pages (the texts and pictures are the resource module's).
enum : int {
    kBack = 1000,
    kNext = 1001,
    kAgreeChoice = 1003,
    kAgreeBox = 1037,
    kLicenceLink = 1038,
    kCustomize = 1017,
    kInstallNow = 1018,
    kWelcomeFolderLabel = 1040,
    kWelcomeFolderEdit = 1023,
    // On the finish page, choosing classic turns the writer's WorkspaceName=1 into WorkspaceName=0
    // and the installed Setup.ini's CLASSIC from 0 to 1.
    kClassic = 1015,
    kModify = 1011,
    kRepair = 1012,
    kRemove = 1007,
    // Checking this on the destination page shows up as check=1 under [sub2] in the installed
    // Setup.ini.
    kSecondComponent = 3002,
};

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

// Gives nullopt when the HKLM key cannot be opened, so has_value() tells whether the entry exists;
// otherwise it returns what ReadStringValue reads with the 2048 limit.
std::optional<std::wstring> MachineString(const std::wstring& path, const wchar_t* name)
{
    const UniqueKey key = OpenHklmKey(path, KEY_READ);
    if (!key) return std::nullopt;
    return ReadStringValue(key.Get(), name, 2048);
}

// If the parent cannot be opened, nothing happens, so TearDown can run after a test that created
// none of these keys.
void DeleteMachineTree(const std::wstring& parent, const wchar_t* child)
{
    if (const UniqueKey key = OpenHklmKey(parent, KEY_ALL_ACCESS)) ::RegDeleteTreeW(key.Get(), child);
}

// A missing section or key gives the empty default, which never equals "0" or "1". Values are
// capped by the 260-character buffer.
std::wstring IniString(const std::wstring& ini, const wchar_t* section, const wchar_t* key)
{
    wchar_t value[260] = {};
    ::GetPrivateProfileStringW(section, key, L"", value, 260, ini.c_str());
    return value;
}

// Each test gets its own medium copy, target root, log folder and temp folder. Members initialise
// in declaration order, so logFolder_ and temp_ exist before log_, tmp_ and temp2_ use their
// paths.
class WizardE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The demo medium is copied per test so tests can delete quenx_local.exe or swap
        // IntallerRes.dll without touching the shared one.
        const std::wstring demo = ParentFolder(test::TestProgramFolder()) + L"\\medium";
        std::filesystem::copy(demo, medium_.Path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The product goes into a scratch folder of its own.
        const std::wstring ini = medium_ / L"Setup.ini";
        ::WritePrivateProfileStringW(L"SETUP", L"PATH", target().c_str(), ini.c_str());
        // SETUP PATH and both bitness sections' SETUP_DEST point at the scratch target, so the
        // product lands under targetRoot_ whichever section start-up reads.
        for (const wchar_t* section : {L"x64", L"x86"})
            ::WritePrivateProfileStringW(section, L"SETUP_DEST", target().c_str(), ini.c_str());
        // A .NET Framework for start-up.
        const UniqueKey ndp = CreateHklmKey(kNdp, KEY_ALL_ACCESS);
        WriteStringValue(ndp.Get(), L"Version", L"4.8.09032");
    }
    // The wait comes first, so a running uninstaller is not racing the deletion of registry keys
    // and folders below.
    void TearDown() override
    {
        // An uninstaller started by a test runs on; let it finish before anything is removed.
        test::WaitForProcessesNamed(L"QUninstall.exe", 30s);
        test::RemoveMediumPackages(medium_.Path());
        DeleteMachineTree(kUninstallParent, L"Corvane2020_en_us");
        DeleteMachineTree(L"SOFTWARE", L"Tellwright");
        DeleteMachineTree(L"SOFTWARE\\Microsoft", L"NET Framework Setup");
        // The quick road registers dwgthumb.dll under %CommonProgramFiles%\Tellwright. If
        // expansion fails it returns 0 and removal is skipped; the error_code overload keeps a
        // missing or locked folder from throwing in TearDown.
        wchar_t common[MAX_PATH];
        if (::ExpandEnvironmentStringsW(L"%CommonProgramFiles%\\Tellwright", common, MAX_PATH)) {
            std::error_code ignored;
            std::filesystem::remove_all(common, ignored);
        }
    }

    // Matches the folder written into Setup.ini. It is not created here; the install makes it, or
    // FailingRequiredStepRollsBack creates it itself.
    std::wstring target() const { return targetRoot_ / L"Corvane 2020"; }
    std::wstring Installed(const wchar_t* name) const { return target() + L"\\" + name; }

    // Starts Setup.exe (the medium's, unless another copy is named).
    test::StartedProgram Start(const std::wstring& setup = L"")
    {
        // An empty argument means the medium's Setup.exe; MaintenanceRoads passes the installed
        // copy to reach the removal question directly.
        return test::StartProgram(Quoted(setup.empty() ? medium_ / L"Setup.exe" : setup));
    }
    // The names and command lines of the programs run since the last call.
    std::vector<standin::Record> TakeChildren()
    {
        // log_ keeps growing for the whole test, and seen_ counts records already handed out. For
        // example, with 10 records seen and 13 now, this returns the last 3 and sets seen_ to 13.
        // Calling it and ignoring the result sets a baseline.
        auto records = log_.Records();
        std::vector<standin::Record> fresh(records.begin() + static_cast<std::ptrdiff_t>(seen_), records.end());
        seen_ = records.size();
        return fresh;
    }
    static std::vector<std::wstring> Names(const std::vector<standin::Record>& records)
    {
        std::vector<std::wstring> names;
        for (const auto& record : records) names.push_back(record.name);
        return names;
    }

    // Clicks and checks that the click went through.
    static void Click(test::CUiDriver& ui, HWND page, int id)
    {
        // A failed ASSERT here ends only this helper, not the test. Later page waits then report
        // the consequence unless the caller wraps it in ASSERT_NO_FATAL_FAILURE.
        const auto outcome = ui.Click(page, id);
        ASSERT_TRUE(outcome.ok) << "control " << id << ": " << Narrow(outcome.error);
    }
    static HWND Page(test::CUiDriver& ui, PageKind kind, std::chrono::milliseconds timeout = 60s)
    {
        // Uses EXPECT and returns null on timeout, so each caller decides with its own ASSERT_NE
        // whether to stop.
        const HWND page = ui.WaitForPage(kind, timeout);
        EXPECT_NE(page, nullptr) << Narrow(test::PageName(kind)) << " page: " << Narrow(ui.LastError());
        return page;
    }
    // The box now up: its text; answered with `button`.
    static std::wstring Answer(test::CUiDriver& ui, int button)
    {
        // With no box, it returns empty text, so callers comparing the text fail cleanly.
        // AnswerBox is only tried on a box that was found.
        const auto box = ui.WaitForBox(30s);
        EXPECT_TRUE(box.has_value()) << "no message box";
        if (!box) return {};
        EXPECT_TRUE(ui.AnswerBox(*box, button).ok);
        return box->box.text;
    }
    static DWORD Exit(test::CUiDriver& ui)
    {
        // The 120 s wait covers a whole job run after the last click.
        const auto code = ui.WaitForExit(120s);
        EXPECT_TRUE(code.has_value()) << "Setup.exe did not end";
        return code.value_or(0xDEAD);
    }

    // The quick road from the welcome page to the end: agree, Install, Finish.
    void InstallQuickly()
    {
        // Agreeing and pressing Install now skips the destination page. The finish page gets 120 s
        // because every child installer runs before it appears.
        auto setup = Start();
        test::CUiDriver ui(setup.processId);
        const HWND welcome = Page(ui, PageKind::Welcome);
        ASSERT_NE(welcome, nullptr);
        Click(ui, welcome, kAgreeBox);
        Click(ui, welcome, kInstallNow);
        ASSERT_NE(Page(ui, PageKind::Finish, 120s), nullptr);
        // The finish window is taken from the driver's current page rather than from the wait
        // above.
        Click(ui, ui.CurrentPage().window, kNext);
        ASSERT_EQ(Exit(ui), static_cast<DWORD>(kExitSuccess));
    }

    test::ScopedFolder medium_;
    test::ScopedFolder targetRoot_;
    test::ScopedFolder logFolder_;
    test::ScopedFolder temp_;
    test::StandInLog log_{logFolder_ / L"children.log"};
    // Set for the whole test, so Setup.exe and every child inherit it at start.
    test::ScopedEnvironment noBox_{L"QUENX_STANDIN_DO", L"nobox"};
    // TMP and TEMP both point at temp_, which is why a confirmed removal is expected to run
    // temp_\QUninstall.exe.
    test::ScopedEnvironment tmp_{L"TMP", temp_.Path()};
    test::ScopedEnvironment temp2_{L"TEMP", temp_.Path()};
    test::ScopedShortcutPlaces shortcuts_{kDisplayName};
    size_t seen_ = 0;
};

TEST_F(WizardE2e, QuickRoadInstallsWhatTheUninstallerNeeds)
{
    ASSERT_NO_FATAL_FAILURE(InstallQuickly());
    const std::wstring m = medium_.Path();
    const std::wstring t = target();
    // The exact children in order: runtimes, product packages, the payload installer with
    // /D=target, the shell extension, the product's self-registration, and last the registry
    // writer with WorkspaceName=1 because classic was not chosen.
    const std::vector<std::wstring> expected = {
        L"\"" + m + L"\\Msi\\vc_redist.x64.exe\" -q -norestart",
        L"\"" + m + L"\\Msi\\vcredist_x64_10.exe\" -q -norestart",
        L"\"" + m + L"\\files\\quenx_global.exe\" -passive -norestart",
        L"\"" + m + L"\\files\\quenx_local.exe\" -passive -norestart",
        L"\"" + m + L"\\files\\ExpressTools.exe\" -passive -norestart",
        L"\"" + m + L"\\files\\quenx_help.exe\" -passive -norestart",
        L"\"" + m + L"\\files\\mivoinst_x64.exe\" /S /D=" + t,
        L"regsvr32 \"" + *GetCommonFilesFolder() + L"\\Tellwright\\dwgthumb.dll\" -s",
        L"\"" + t + L"\\quenx.exe\" -Regserver -nologo",
        L"\"" + m + L"\\files\\WriteRegister_x64.exe\" lang=en-us TARGETDIR=\"" + t +
            L"\" PRODUCTNAME=\"Corvane2020\" VERSION=21.0 PLATFORM=x64 NUM=1 WorkspaceName=1 "
            L"COMPANYNAME=\"Tellwright\" PRODUCTREG=\"Corvane\" -q",
    };
    std::vector<std::wstring> lines;
    for (const auto& record : TakeChildren()) lines.push_back(record.commandLine);
    EXPECT_EQ(lines, expected) << "the children in the wizard's order, the registry writer once (by the finish page)";

    EXPECT_EQ(MachineString(kProductKey, L"path"), t);
    // Only the prefix is compared, so a value with a trailing separator still passes as long as it
    // starts with the target.
    EXPECT_EQ(MachineString(kUninstallEntry, L"InstallLocation").value_or(L"").substr(0, t.size()), t);
    EXPECT_TRUE(FileExists(shortcuts_.Desktop() + L"\\Corvane2020.lnk"));
    EXPECT_TRUE(FileExists(shortcuts_.ProductFolder() + L"\\Uninstall Corvane 2020.lnk"));
    const std::string log = test::ReadBytes(Installed(L"install.log"));
    // The journal names the uninstall entry, which is how the uninstaller later finds the key to
    // remove.
    EXPECT_NE(log.find("Corvane2020_en_us"), std::string::npos) << log;
    // These copies are what the maintenance road and the uninstaller run from; QUninstall is
    // stored without an extension.
    for (const wchar_t* copied : {L"Setup.exe", L"IntallerRes.dll", L"QUninstall", L"Setup.ini"})
        EXPECT_TRUE(FileExists(Installed(copied))) << Narrow(copied);
    EXPECT_EQ(IniString(Installed(L"Setup.ini"), L"SETUP", L"CLASSIC"), L"0") << "the choice from start, written back";
}

TEST_F(WizardE2e, CustomRoadWithLicenceBackAndTheClassicWorkspace)
{
    auto setup = Start();
    test::CUiDriver ui(setup.processId);
    HWND page = Page(ui, PageKind::Welcome);
    ASSERT_NE(page, nullptr);
    Click(ui, page, kCustomize);
    page = Page(ui, PageKind::Destination);
    ASSERT_NE(page, nullptr);
    // The second component is checked before leaving for the licence, and the installed Setup.ini
    // later shows the choice survived the detour.
    Click(ui, page, kSecondComponent);
    Click(ui, page, kLicenceLink);
    page = Page(ui, PageKind::Licence);
    ASSERT_NE(page, nullptr);
    // Next stays disabled on the licence page until the agree choice is clicked.
    EXPECT_FALSE(test::CUiDriver::Read(page, kNext).enabled) << "Next only after agreeing";
    Click(ui, page, kAgreeChoice);
    EXPECT_TRUE(test::CUiDriver::Read(page, kNext).enabled);
    Click(ui, page, kBack);
    page = Page(ui, PageKind::Destination);  // Back goes where the licence page was opened from
    ASSERT_NE(page, nullptr);
    Click(ui, page, kNext);
    page = Page(ui, PageKind::Finish, 120s);
    ASSERT_NE(page, nullptr);
    Click(ui, page, kClassic);
    ::PostMessageW(page, WM_COMMAND, IDCANCEL, 0);  // Escape closes the finish page too
    EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitSuccess));

    const auto children = TakeChildren();
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.back().name, L"WriteRegister_x64.exe");
    const auto names = Names(children);
    // The registry writer runs exactly once and last, carrying the classic choice.
    EXPECT_EQ(std::count(names.begin(), names.end(), L"WriteRegister_x64.exe"), 1);
    EXPECT_NE(children.back().commandLine.find(L"WorkspaceName=0"), std::wstring::npos)
        << "the classic choice reaches the writer: " << Narrow(children.back().commandLine);
    const std::wstring installedIni = Installed(L"Setup.ini");
    EXPECT_EQ(IniString(installedIni, L"SETUP", L"CLASSIC"), L"1");
    EXPECT_EQ(IniString(installedIni, L"sub2", L"check"), L"1") << "the component chosen on the page";
}

TEST_F(WizardE2e, RefusalsKeepTheWelcomePage)
{
    // The nested folder makes Busy non-empty for the third refusal.
    std::filesystem::create_directories(targetRoot_ / L"Busy\\old");
    auto setup = Start();
    test::CUiDriver ui(setup.processId);
    const HWND welcome = Page(ui, PageKind::Welcome);
    ASSERT_NE(welcome, nullptr);

    // No agreement: the box, and the folder is not looked at.
    Click(ui, welcome, kInstallNow);
    // Install now without agreement raises the must-agree box and leaves the welcome page up.
    EXPECT_EQ(Answer(ui, IDOK), LoadMessage(kMsgMustAgree, builtin::kMustAgree));
    ASSERT_NE(Page(ui, PageKind::Welcome), nullptr);

    // An invalid folder: its message, then the edit box.
    Click(ui, welcome, kAgreeBox);
    // Clicking the label reveals the folder edit box, which starts hidden.
    Click(ui, welcome, kWelcomeFolderLabel);
    EXPECT_TRUE(test::CUiDriver::Read(welcome, kWelcomeFolderEdit).visible);
    // A bare name like "Corvane" is rejected as a path input error.
    ASSERT_TRUE(ui.Type(welcome, kWelcomeFolderEdit, L"Corvane").ok);
    Click(ui, welcome, kInstallNow);
    EXPECT_EQ(Answer(ui, IDOK), LoadMessage(kMsgPathInputError, builtin::kPathInputError));
    EXPECT_TRUE(test::CUiDriver::Read(welcome, kWelcomeFolderEdit).visible);

    // A non-empty folder answered No.
    ASSERT_TRUE(ui.Type(welcome, kWelcomeFolderEdit, targetRoot_ / L"Busy").ok);
    Click(ui, welcome, kInstallNow);
    // Answering No to the non-empty-folder question returns to the welcome page without
    // installing.
    EXPECT_NE(Answer(ui, IDNO).find(L"is not empty"), std::wstring::npos);
    ASSERT_NE(Page(ui, PageKind::Welcome), nullptr);

    Click(ui, welcome, IDCANCEL);
    const HWND error = Page(ui, PageKind::Error);
    ASSERT_NE(error, nullptr);
    Click(ui, error, kNext);
    EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitCancelled));
    // Neither the product key nor any child shows up after cancelling, so nothing ran or was
    // committed.
    EXPECT_FALSE(MachineString(kProductKey, L"path").has_value()) << "nothing committed";
    EXPECT_TRUE(TakeChildren().empty());
}

TEST_F(WizardE2e, CancelOnEachPageEndsOnTheErrorPageOnce)
{
    // Each case lists the clicks that reach the page to cancel: none for welcome, the licence
    // link, or Customize.
    const struct {
        const char* what;
        std::vector<std::pair<PageKind, int>> path;  // pages passed on the way and the control clicked there
        PageKind cancelled;
    } cases[] = {
        {"welcome", {}, PageKind::Welcome},
        {"licence", {{PageKind::Welcome, kLicenceLink}}, PageKind::Licence},
        {"destination", {{PageKind::Welcome, kCustomize}}, PageKind::Destination},
    };
    for (const auto& c : cases) {
        auto setup = Start();
        test::CUiDriver ui(setup.processId);
        for (const auto& [kind, control] : c.path) {
            const HWND page = Page(ui, kind);
            ASSERT_NE(page, nullptr) << c.what;
            Click(ui, page, control);
        }
        const HWND page = Page(ui, c.cancelled);
        ASSERT_NE(page, nullptr) << c.what;
        Click(ui, page, IDCANCEL);
        const HWND error = Page(ui, PageKind::Error);
        ASSERT_NE(error, nullptr) << c.what;
        Click(ui, error, kNext);
        EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitCancelled)) << c.what;
        // Cancelling before the job starts leaves no child records for that case.
        EXPECT_TRUE(TakeChildren().empty()) << c.what;
    }
}

// A required step fails: the failure boxes, the rollback through the uninstaller (when the target
// holds a journal to undo), and the error page.
TEST_F(WizardE2e, FailingRequiredStepRollsBack)
{
    // Without quenx_local.exe that required step fails. The second pass first writes a one-line
    // journal, which makes the target non-empty (the question is answered Yes) and gives the
    // rollback something to undo.
    std::filesystem::remove(medium_ / L"files\\quenx_local.exe");
    for (const bool earlierJournal : {false, true}) {
        if (earlierJournal) {
            std::filesystem::create_directories(target());
            test::WriteBytes(Installed(L"install.log"), "[folder]\r\n");
        }
        auto setup = Start();
        test::CUiDriver ui(setup.processId);
        const HWND welcome = Page(ui, PageKind::Welcome);
        ASSERT_NE(welcome, nullptr);
        Click(ui, welcome, kAgreeBox);
        Click(ui, welcome, kInstallNow);
        if (earlierJournal) {
            EXPECT_NE(Answer(ui, IDYES).find(L"is not empty"), std::wstring::npos);
        }
        // The missing-file box comes first, then the step's install-failed box, then the error
        // page.
        EXPECT_EQ(Answer(ui, IDOK), L"File :'" + (medium_ / L"files\\quenx_local.exe") + L"' does not exist!");
        EXPECT_EQ(Answer(ui, IDOK), L"quenx_local.exe," + LoadMessage(kMsgInstallFailed, builtin::kInstallFailed));
        const HWND error = Page(ui, PageKind::Error, 60s);
        ASSERT_NE(error, nullptr);
        Click(ui, error, kNext);
        EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitInstallFailed));

        test::WaitForProcessesNamed(L"QUninstall.exe", 30s);
        const auto children = TakeChildren();
        ASSERT_FALSE(children.empty());
        const auto names = Names(children);
        // A failed required step never reaches the registry writer.
        EXPECT_EQ(std::count(names.begin(), names.end(), L"WriteRegister_x64.exe"), 0);
        if (earlierJournal) {
            // The rollback runs the uninstaller from the medium with /quiet /norestart, with the
            // target's journal copied beside it.
            EXPECT_EQ(children.back().commandLine, Quoted(medium_ / L"QUninstall.exe") + L" /quiet /norestart")
                << "the uninstaller's rollback command line";
            EXPECT_TRUE(FileExists(medium_ / L"install.log")) << "the journal beside the uninstaller";
        } else {
            // Without a journal, the uninstaller is not started at all.
            EXPECT_EQ(std::count(names.begin(), names.end(), L"QUninstall.exe"), 0)
                << "no journal yet: nothing to roll back";
        }
    }
}

TEST_F(WizardE2e, OtherResourceModuleDrivesTheSameRoad)
{
    // The pages work from the identifiers alone: other templates, texts and pictures.
    test::CopyInto(test::TestProgramFolder() + L"\\OtherRes.dll", medium_ / L"IntallerRes.dll");
    // Only control identifiers are shared with the other module, so the same clicks must still
    // complete the install.
    ASSERT_NO_FATAL_FAILURE(InstallQuickly());
    EXPECT_EQ(MachineString(kProductKey, L"path"), target());
    EXPECT_TRUE(FileExists(Installed(L"install.log")));
}

// The maintenance road on a machine where the wizard installed the product.
TEST_F(WizardE2e, MaintenanceRoads)
{
    ASSERT_NO_FATAL_FAILURE(InstallQuickly());
    // Drops the install's records so each block below sees only its own children.
    TakeChildren();

    {   // Remove declined: nothing changes.
        auto setup = Start();
        test::CUiDriver ui(setup.processId);
        const HWND page = Page(ui, PageKind::Maintenance);
        ASSERT_NE(page, nullptr);
        // Next with the preselected Remove asks for confirmation. No leads to the error page and
        // kExitCancelled, and the entry stays.
        Click(ui, page, kNext);  // Remove is preselected
        EXPECT_EQ(Answer(ui, IDNO), LoadMessage(kMsgConfirmUninstall, builtin::kConfirmUninstall));
        const HWND error = Page(ui, PageKind::Error);
        ASSERT_NE(error, nullptr);
        Click(ui, error, kNext);
        EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitCancelled));
        EXPECT_TRUE(TakeChildren().empty());
        EXPECT_TRUE(MachineString(kUninstallEntry, L"InstallLocation").has_value());
    }
    {   // Repair: straight to the progress page; the job runs the registry writer.
        auto setup = Start();
        test::CUiDriver ui(setup.processId);
        const HWND page = Page(ui, PageKind::Maintenance);
        ASSERT_NE(page, nullptr);
        Click(ui, page, kRepair);
        Click(ui, page, kNext);
        const HWND finish = Page(ui, PageKind::Finish, 120s);
        ASSERT_NE(finish, nullptr);
        // The workspace choice is hidden after maintenance. Repair reruns the packages, so the
        // writer and quenx_global.exe each appear once.
        EXPECT_FALSE(test::CUiDriver::Read(finish, kClassic).visible) << "no workspace choice after maintenance";
        Click(ui, finish, kNext);
        EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitSuccess));
        const auto names = Names(TakeChildren());
        EXPECT_EQ(std::count(names.begin(), names.end(), L"WriteRegister_x64.exe"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), L"quenx_global.exe"), 1);
    }
    {   // Modify: a component added, Back once on the way.
        auto setup = Start();
        test::CUiDriver ui(setup.processId);
        HWND page = Page(ui, PageKind::Maintenance);
        ASSERT_NE(page, nullptr);
        Click(ui, page, kModify);
        Click(ui, page, kNext);
        page = Page(ui, PageKind::Destination);
        ASSERT_NE(page, nullptr);
        // Back from the destination page returns to maintenance with Modify still selected, so the
        // second Next reaches the destination page again.
        Click(ui, page, kBack);
        page = Page(ui, PageKind::Maintenance);
        ASSERT_NE(page, nullptr);
        Click(ui, page, kNext);  // Modify is still chosen
        page = Page(ui, PageKind::Destination);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(test::CUiDriver::Read(page, 1026).visible) << "the folder is fixed";
        Click(ui, page, kSecondComponent);
        Click(ui, page, kNext);
        const HWND finish = Page(ui, PageKind::Finish, 120s);
        ASSERT_NE(finish, nullptr);
        Click(ui, finish, kNext);
        EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitSuccess));
        EXPECT_EQ(IniString(Installed(L"Setup.ini"), L"sub2", L"check"), L"1");
    }
    {   // The copy in the installation folder goes straight to the removal question; No ends on the error page.
        // The installed copy skips the maintenance page and asks the removal question at once.
        auto setup = Start(Installed(L"Setup.exe"));
        test::CUiDriver ui(setup.processId);
        EXPECT_EQ(Answer(ui, IDNO), LoadMessage(kMsgConfirmUninstall, builtin::kConfirmUninstall));
        const HWND error = Page(ui, PageKind::Error);
        ASSERT_NE(error, nullptr);
        Click(ui, error, kNext);
        EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitCancelled));
    }
    // Discards the records of the blocks above before the removal block counts its own.
    TakeChildren();
    {   // Remove confirmed: the uninstaller undoes the installation.
        auto setup = Start();
        test::CUiDriver ui(setup.processId);
        const HWND page = Page(ui, PageKind::Maintenance);
        ASSERT_NE(page, nullptr);
        Click(ui, page, kRemove);
        Click(ui, page, kNext);
        Answer(ui, IDYES);
        EXPECT_EQ(Exit(ui), static_cast<DWORD>(kExitSuccess));
        test::WaitForProcessesNamed(L"QUninstall.exe", 30s);
        const auto children = TakeChildren();
        ASSERT_FALSE(children.empty());
        // The removal copies the uninstaller into TMP (temp_) and runs it with /norestart only,
        // unlike the quiet rollback.
        EXPECT_EQ(children.back().commandLine, Quoted(temp_ / L"QUninstall.exe") + L" /norestart");
        EXPECT_FALSE(MachineString(kUninstallEntry, L"InstallLocation").has_value()) << "the entry is gone";
        EXPECT_FALSE(FileExists(shortcuts_.Desktop() + L"\\Corvane2020.lnk"));
    }
}

} // namespace
} // namespace quenx
