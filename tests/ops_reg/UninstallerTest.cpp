// The demo product's uninstaller: reading install.log, undoing a registration, and the program itself.
#include "demo/quninstall/LogReader.h"
#include "demo/quninstall/Undo.h"

#include "app/InstalledState.h"
#include "ops/Folders.h"
#include "ops/InstallLog.h"
#include "ops/Registration.h"
#include "tests/support/ShortcutPlaces.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quenx {
namespace {

using quninstall::EntryKind;
using quninstall::LogEntry;
using quninstall::Outcome;

// The split treats any run of carriage returns followed by a line feed as one break, so
// "\r\r\nA\r\r\nB" starts with a break that ends an empty line, which gives "", "A", "B". The
// bytes are turned into wide text through the code page passed as the second argument.
TEST(UninstallLogReader, AnyRunOfCarriageReturnsBeforeALineFeedIsOneBreak)
{
    using Lines = std::vector<std::wstring>;
    EXPECT_EQ(quninstall::SplitLogLines("\r\r\nA\r\r\nB", 1252), (Lines{L"", L"A", L"B"}));
    EXPECT_EQ(quninstall::SplitLogLines("A\nB\r\nC\r\r\r\nD", 1252), (Lines{L"A", L"B", L"C", L"D"}));
    // A carriage return inside a line, or at the very end, is text.
    EXPECT_EQ(quninstall::SplitLogLines("A\rB\r\r\nC\r", 1252), (Lines{L"A\rB", L"C\r"}));
    // Empty input still yields one empty line, not an empty list.
    EXPECT_EQ(quninstall::SplitLogLines("", 1252), (Lines{L""}));
    // The ANSI code page: 0xE9 is e acute in 1252.
    EXPECT_EQ(quninstall::SplitLogLines("\r\r\nCaf\xE9", 1252), (Lines{L"", L"Caf\xE9"}));
}

// Each case pairs one log line with the entry it must parse to, and std::nullopt means the line
// records nothing.
TEST(UninstallLogReader, EveryLineKindTheSetupWrites)
{
    struct Case {
        std::wstring line;
        std::optional<LogEntry> entry;
    };
    // A registry entry keeps this key without its "HKEY_LOCAL_MACHINE\\" prefix, and keeps the
    // value name as its third field; the same line under HKEY_CURRENT_USER records nothing.
    const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane2020_en_us";
    // Only some lines count. A CreateDirectory line counts only when it ends in "created", not
    // "(0)". CreateShortCut keeps only the "out:" path. File keeps only the "wrote N to" line, not
    // the flags line. A DisplayName with quotes inside still yields just its name. Lines cut off
    // before a closing quote give nothing.
    const std::vector<Case> cases{
        {L"CreateDirectory: \"C:\\P\\Tellwright\" (0)", std::nullopt},
        {L"CreateDirectory: \"C:\\P\\Tellwright\" created",
         LogEntry{EntryKind::FolderCreated, L"C:\\P\\Tellwright", {}}},
        {L"CreateShortCut: out: \"C:\\D\\Corvane.lnk\", in: \"C:\\P\\quenx.exe \", icon: ,0, sw=0, hk=0",
         LogEntry{EntryKind::Shortcut, L"C:\\D\\Corvane.lnk", {}}},
        {L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + key + L"\" \"DisplayName\"=\"Corvane \"2020\"\"",
         LogEntry{EntryKind::RegistryValue, key, L"DisplayName"}},
        {L"WriteRegDWORD: \"HKEY_LOCAL_MACHINE\\" + key + L"\" \"Version\"=\"56\"",
         LogEntry{EntryKind::RegistryValue, key, L"Version"}},
        {L"File: overwriteflag=4, allowskipfilesflag=0, name=\"QUninstall\"", std::nullopt},
        {L"File: wrote 341000 to \"C:\\P\\QUninstall\"", LogEntry{EntryKind::FileWritten, L"C:\\P\\QUninstall", {}}},
        // Lines of other kinds, and damaged ones, record nothing.
        {L"", std::nullopt},
        {L"WriteRegStr: \"HKEY_CURRENT_USER\\X\" \"A\"=\"B\"", std::nullopt},
        {L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\X", std::nullopt},
        {L"CreateShortCut: out: \"C:\\D\\Corvane.lnk", std::nullopt},
        {L"File: wrote 1 to \"", std::nullopt},
        {L"CreateDirectory: \"C:\\P", std::nullopt},
    };
    // Each wide character of the line is narrowed into the failure message, so a failure names the
    // line that broke.
    for (const auto& c : cases)
        EXPECT_EQ(quninstall::ParseLogLine(c.line), c.entry) << std::string(c.line.begin(), c.line.end());
}

// A registration on the isolated registry, then the uninstaller's undo in this process.
TEST(UninstallUndo, UndoesAWholeRegistration)
{
    test::ScopedRegistry registry;
    // A unique product name keeps this run's links and Start-menu folders apart from any other
    // run's.
    test::ScopedShortcutPlaces places(test::UniqueProductName(L"QuenxUndo"));
    test::ScopedFolder target;
    test::ScopedFolder common;  // stands in for the maker's shared folder
    SetupConfig config;
    config.displayName = places.Name();
    config.language = L"en_us";
    config.targetDir = target.Path();
    config.migrateFolderName = L"Migrate";
    config.migratePrevious = L"Previous";
    config.migrateExport = L"Export";
    config.migrateImport = L"Import";
    test::WriteBytes(target / L"QUninstall", "uninstaller");
    // This makes Tellwright and its Shared subfolder as the setup would. The kept.txt written next
    // is a file the setup never made, so undo has to leave Tellwright in place.
    ASSERT_TRUE(CreateFolderTree(common / L"Tellwright\\Shared\\", config));
    test::WriteBytes(common / L"Tellwright\\kept.txt", "not the setup's");
    // Registration gets the message table loaded from IntallerRes.dll in the test program's
    // folder.
    MessageTable shipped(test::TestProgramFolder() + L"\\IntallerRes.dll");
    RegisterInstallation(config, shipped);

    // RegisterInstallation wrote install.log into the target folder, and here it is parsed back
    // into entries.
    const auto entries = quninstall::ReadLogEntries(test::ReadBytes(target / L"install.log"));
    // 21 entries in all: 2 + 8 + 8 + 2 + 1, in the order the trailing comment names them.
    ASSERT_EQ(entries.size(), 2u + 8u + 8u + 2u + 1u);  // folders, values, links, Start-menu folders, file
    // UndoEntries returns the steps it took, each with a kind, a description ("what") and an
    // outcome.
    const auto steps = quninstall::UndoEntries(entries);

    // Registry entries are skipped here because the key is checked as a whole below. Every path
    // that was undone must be gone, except Tellwright.
    for (const auto& entry : entries) {
        if (entry.kind == EntryKind::RegistryValue) continue;
        const bool keptOnPurpose = entry.path == common / L"Tellwright";  // holds a file of its own
        EXPECT_EQ(PathExists(entry.path), keptOnPurpose) << std::string(entry.path.begin(), entry.path.end());
    }
    // Undo removes the uninstall key itself, not only the values the log listed.
    EXPECT_FALSE(registry.KeyExists(UninstallKeyPath(config)));
    EXPECT_TRUE(PathExists(common / L"Tellwright\\kept.txt"));

    // Deepest folders first: each subfolder before its parent.
    std::vector<std::wstring> folders;
    // Folder steps are collected in the order undo took them. at() returns a folder's position in
    // that order, or folders.size() if it was never undone.
    for (const auto& step : steps)
        if (step.kind == L"folder") folders.push_back(step.what);
    auto at = [&](const std::wstring& folder) {
        return std::find(folders.begin(), folders.end(), folder) - folders.begin();
    };
    // Four folder steps: the two folder entries and the two Start-menu folder entries.
    ASSERT_EQ(folders.size(), 4u);
    // A smaller index means the subfolder's step came before its parent's.
    EXPECT_LT(at(places.ProductFolder() + L"\\Migrate"), at(places.ProductFolder()));
    EXPECT_LT(at(common / L"Tellwright\\Shared"), at(common / L"Tellwright"));
    for (const auto& step : steps) {
        // "Version" exists only in the log; the folder with a file of its own stays.
        const bool logOnly = step.what.ends_with(L"\"Version\"");
        const bool kept = step.what == common / L"Tellwright";
        // Every other step, registry values included, must report Removed.
        EXPECT_EQ(step.outcome, logOnly ? Outcome::Absent
                                : kept  ? Outcome::Kept
                                        : Outcome::Removed)
            << std::string(step.kind.begin(), step.kind.end()) << " "
            << std::string(step.what.begin(), step.what.end());
    }
}

// Each entry names something that does not exist: a link, a file, a key and a folder. Each must
// come back Absent rather than Removed.
TEST(UninstallUndo, WhatIsAlreadyGoneIsReportedAbsent)
{
    test::ScopedRegistry registry;
    test::ScopedFolder scratch;
    // Entries are built by hand, so this test does not depend on the log parser.
    const std::vector<LogEntry> entries{
        {EntryKind::Shortcut, scratch / L"gone.lnk", {}},
        {EntryKind::FileWritten, scratch / L"QUninstall", {}},
        {EntryKind::RegistryValue, L"Software\\QuenxNoSuchKey", L"DisplayName"},
        {EntryKind::FolderCreated, scratch / L"never", {}},
    };
    for (const auto& step : quninstall::UndoEntries(entries))
        EXPECT_EQ(step.outcome, Outcome::Absent) << std::string(step.kind.begin(), step.kind.end());
}

// The uninstaller program: a log that lists one shortcut file in a scratch folder.
class UninstallerProgramTest : public ::testing::Test {
protected:
    UninstallerProgramTest()
    {
        test::CopyInto(test::StandInFolder() + L"\\QUninstall.exe", folder_ / L"QUninstall.exe");
        // The shortcut the log names is just a small file, so its removal can be checked with
        // PathExists.
        test::WriteBytes(scratch_ / L"Corvane.lnk", "link");
    }
    // WriteLog writes a single CreateShortCut line, in the form ParseLogLine reads as a Shortcut
    // entry. Tests that skip it leave the program with no log.
    void WriteLog()
    {
        SetupConfig config;
        config.targetDir = folder_.Path();
        InstallLog(config).WriteLine(L"CreateShortCut: out: \"" + (scratch_ / L"Corvane.lnk") +
                                     L"\", in: \"C:\\P\\quenx.exe \", icon: ,0, sw=0, hk=0");
    }
    // The quoted program path is followed by the arguments, which start with their own space. The
    // run may take up to 30 seconds.
    test::ProgramRun Run(const std::wstring& arguments)
    {
        return test::RunProgram(test::Quoted(folder_ / L"QUninstall.exe") + arguments, {}, std::chrono::seconds(30));
    }
    // Report lines are tab-separated: outcome, kind, then path. The checks below search for them
    // as text.
    std::string Report() const { return test::ReadBytes(folder_ / L"QUninstall-report.txt"); }

    test::ScopedFolder folder_;
    test::ScopedFolder scratch_;
    // records_ is declared after scratch_ because its initializer uses scratch_, and members are
    // built in declaration order.
    test::StandInLog records_{scratch_ / L"records.log"};
};

// A quiet run exits 0, shows no box, deletes the link and reports it removed.
TEST_F(UninstallerProgramTest, QuietRunRemovesReportsAndRecordsItsCommandLine)
{
    WriteLog();
    const auto run = Run(L" /quiet /norestart");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_FALSE(PathExists(scratch_ / L"Corvane.lnk"));
    const std::wstring link = scratch_ / L"Corvane.lnk";
    EXPECT_NE(Report().find("removed\tshortcut\t" + std::string(link.begin(), link.end())), std::string::npos);
    const auto records = records_.Records();
    // There is exactly one record: the program's own start, with its command line exactly as it
    // was launched.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, L"QUninstall.exe");
    EXPECT_EQ(records[0].commandLine, test::Quoted(folder_ / L"QUninstall.exe") + L" /quiet /norestart");
}

// The first run ends with a box captioned "Corvane Uninstall". The second run, with the box turned
// off, finds the link already gone.
TEST_F(UninstallerProgramTest, WithoutQuietItEndsWithACompletionBoxUnlessToldNoBox)
{
    WriteLog();
    const auto run = Run(L" /norestart");
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, L"Corvane Uninstall");
    EXPECT_FALSE(PathExists(scratch_ / L"Corvane.lnk"));

    // QUENX_STANDIN_DO=nobox stays set only until noBox goes out of scope.
    test::ScopedEnvironment noBox(L"QUENX_STANDIN_DO", L"nobox");
    const auto quietRun = Run(L" /norestart");
    EXPECT_TRUE(quietRun.boxes.empty());
    // The first run already deleted the link, so the second one must report it absent.
    EXPECT_NE(Report().find("absent\tshortcut\t"), std::string::npos);
}

// Without WriteLog there is no install.log: exit code 2, no box, the link untouched, and a
// "missing\tlog" line in the report.
TEST_F(UninstallerProgramTest, MissingLogRemovesNothingAndSaysSo)
{
    const auto run = Run(L" /quiet /norestart");
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_TRUE(PathExists(scratch_ / L"Corvane.lnk"));
    EXPECT_NE(Report().find("missing\tlog\t"), std::string::npos);
}

} // namespace
} // namespace quenx
