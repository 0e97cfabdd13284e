// Folder creation level by level (journalled in install.log), existence and emptiness tests, shell folders.
#include "ops/Folders.h"

#include "tests/ops_reg/LogLines.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quenx {
namespace {

using test::FolderLines;

// Asks for the attributes of the path. INVALID_FILE_ATTRIBUTES covers a missing path, so only an
// existing entry that has the directory bit counts. This is stricter than PathExists, which
// accepts files as well.
bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class FoldersTest : public ::testing::Test {
protected:
    // CreateFolderTree journals into install.log under config.targetDir. Pointing the target at
    // logFolder_ keeps the log apart from scratch_, where the folders are made, and an absent log
    // file then means nothing was journalled.
    FoldersTest() { config.targetDir = logFolder_.Path(); }
    std::string Log() const { return test::ReadBytes(logFolder_ / L"install.log"); }

    test::ScopedFolder logFolder_;  // the target folder: install.log goes here
    test::ScopedFolder scratch_;
    SetupConfig config;
};

TEST_F(FoldersTest, ClosingSeparatorCreatesEveryLevelAndLogsEachInOrder)
{
    const std::wstring a = scratch_ / L"A";
    const std::wstring b = a + L"\\B";
    EXPECT_TRUE(CreateFolderTree(b + L"\\", config));
    EXPECT_TRUE(IsFolder(a));
    EXPECT_TRUE(IsFolder(b));
    EXPECT_EQ(Log(), FolderLines(a) + FolderLines(b));
}

TEST_F(FoldersTest, LastLevelWithoutSeparatorIsNotCreated)
{
    const std::wstring a = scratch_ / L"A";
    // Without a closing separator, the text after the last separator is not treated as a level.
    // A\B therefore makes only A.
    EXPECT_TRUE(CreateFolderTree(a + L"\\B", config));
    EXPECT_TRUE(IsFolder(a));
    EXPECT_FALSE(PathExists(a + L"\\B"));
    EXPECT_EQ(Log(), FolderLines(a));
}

TEST_F(FoldersTest, SlashesSeparateLevelsToo)
{
    // Forward slashes delimit levels just as backslashes do, and the logged paths keep the slashes
    // as written.
    const std::wstring a = scratch_.Path() + L"/A";
    EXPECT_TRUE(CreateFolderTree(a + L"/B/", config));
    EXPECT_TRUE(IsFolder(a + L"/B"));
    EXPECT_EQ(Log(), FolderLines(a) + FolderLines(a + L"/B"));
}

TEST_F(FoldersTest, ExistingPathIsTrueAndLogsNothing)
{
    // An existing folder succeeds in both the closing-separator form and the bare form. Existing
    // levels write no log lines, so install.log is never created.
    EXPECT_TRUE(CreateFolderTree(scratch_.Path() + L"\\", config));
    EXPECT_TRUE(CreateFolderTree(scratch_.Path(), config));
    EXPECT_FALSE(PathExists(logFolder_ / L"install.log"));
}

TEST_F(FoldersTest, PathStartingWithASeparatorFailsAtTheEmptyFirstLevel)
{
    // A leading separator leaves an empty first level, which cannot be made. Both the UNC form and
    // the rooted form therefore fail before anything is journalled.
    EXPECT_FALSE(CreateFolderTree(L"\\\\quenx-no-such-host\\share\\A\\", config));
    EXPECT_FALSE(CreateFolderTree(L"\\A\\", config));
    EXPECT_FALSE(PathExists(logFolder_ / L"install.log"));
}

TEST_F(FoldersTest, StopsAtTheFirstLevelThatCannotBeMadeAndKeepsWhatWasLogged)
{
    // A\file is a file: passed over as existing; A\file\B cannot be made inside it.
    const std::wstring a = scratch_ / L"A";
    const std::wstring file = a + L"\\file";
    // Makes and logs A before the plain file is written inside it, so the log already holds A's
    // two lines.
    EXPECT_TRUE(CreateFolderTree(a + L"\\", config));
    test::WriteBytes(file, "x");
    // The level A\file exists, so it is passed over. A\file\B then fails, C is never tried, and
    // the call returns false while A's earlier lines stay in the log.
    EXPECT_FALSE(CreateFolderTree(file + L"\\B\\C\\", config));
    EXPECT_FALSE(PathExists(file + L"\\B"));
    EXPECT_EQ(Log(), FolderLines(a));
}

TEST_F(FoldersTest, PathBeyondTheBufferIsRefusedUntouched)
{
    const std::wstring tooLong = scratch_ / (L"A\\" + std::wstring(kPathMaxUnits, L'x') + L"\\");
    EXPECT_FALSE(CreateFolderTree(tooLong, config));
    EXPECT_FALSE(PathExists(scratch_ / L"A"));
    EXPECT_FALSE(PathExists(logFolder_ / L"install.log"));
}

TEST(PathExists, FilesAndFoldersExistMissingPathsDoNot)
{
    test::ScopedFolder scratch;
    test::WriteBytes(scratch / L"file.txt", "x");
    EXPECT_TRUE(PathExists(scratch.Path()));
    EXPECT_TRUE(PathExists(scratch / L"file.txt"));
    EXPECT_FALSE(PathExists(scratch / L"missing"));
    // An empty path is reported as not existing.
    EXPECT_FALSE(PathExists(L""));
}

TEST(IsFolderEmpty, Cases)
{
    test::ScopedFolder scratch;
    const std::wstring empty = scratch / L"empty";
    const std::wstring onlySubfolder = scratch / L"onlySubfolder";
    const std::wstring withFile = scratch / L"withFile";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(onlySubfolder + L"\\inner");
    std::filesystem::create_directories(withFile);
    test::WriteBytes(withFile + L"\\a.txt", "x");
    test::WriteBytes(scratch / L"plain.txt", "x");

    // A missing folder counts as empty. A folder holding only a subfolder is not empty, the same
    // as one holding a file.
    EXPECT_TRUE(IsFolderEmpty(scratch / L"missing"));
    EXPECT_TRUE(IsFolderEmpty(empty));
    EXPECT_FALSE(IsFolderEmpty(onlySubfolder));
    EXPECT_FALSE(IsFolderEmpty(withFile));
    // Exists but cannot be listed (a file): counts as empty.
    EXPECT_TRUE(IsFolderEmpty(scratch / L"plain.txt"));
}

TEST(IsFolderEmpty, NameOutsideTheAnsiCodePageCountsAsMissingSoEmpty)
{
    // Under a UTF-8 ANSI code page every name converts, so the situation this test needs cannot
    // arise and it is skipped.
    if (::GetACP() == CP_UTF8) GTEST_SKIP() << "a UTF-8 code page expresses every name";
    test::ScopedFolder scratch;
    // The folder and its file really exist on disk, made through the wide API. Even so, PathExists
    // reports the folder missing, and IsFolderEmpty then calls it empty.
    const std::wstring folder = scratch / L"\x6A21\x5757";
    std::filesystem::create_directories(folder);
    test::WriteBytes(folder + L"\\a.txt", "x");
    EXPECT_FALSE(PathExists(folder));
    EXPECT_TRUE(IsFolderEmpty(folder));
}

TEST(ShellFolders, GivenWithoutClosingSeparator)
{
    const auto programs = GetCommonProgramsFolder();
    const auto commonFiles = GetCommonFilesFolder();
    const auto quickLaunch = GetQuickLaunchFolder();
    // Each shell-folder query returns an optional value. ASSERT stops the test before any empty
    // one is dereferenced below.
    ASSERT_TRUE(programs && commonFiles && quickLaunch);
    EXPECT_TRUE(programs->ends_with(L"\\Start Menu\\Programs")) << *programs;
    EXPECT_TRUE(quickLaunch->ends_with(L"\\Microsoft\\Internet Explorer\\Quick Launch")) << *quickLaunch;
    EXPECT_TRUE(commonFiles->ends_with(L"\\Common Files")) << *commonFiles;
    // Every one of the three paths must end without a backslash, so callers append their own
    // separator.
    for (const auto* folder : {&*programs, &*commonFiles, &*quickLaunch}) EXPECT_NE(folder->back(), L'\\');
}

} // namespace
} // namespace quenx
