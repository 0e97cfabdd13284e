// Shortcut files in the machine's all-users shell folders (and the user's Quick Launch), read back
// through the shell link object, and their install.log lines.
#include "ops/Shortcuts.h"

#include "ops/Folders.h"
#include "tests/support/ShortcutPlaces.h"
#include "tests/ops_reg/LogLines.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <filesystem>
#include <thread>

namespace quenx {
namespace {

using test::FolderLines;
using test::Narrow;
using test::ShortcutLine;

class ShortcutsTest : public ::testing::Test {
protected:
    // The display name is the unique product name, which also names the product folder under
    // Programs.
    ShortcutsTest()
    {
        config.displayName = places_.Name();
        config.targetDir = target_.Path();
    }
    std::string Log() const { return test::ReadBytes(target_ / L"install.log"); }
    // Joins a file name to the target folder with the ScopedFolder operator.
    std::wstring Target(const wchar_t* file) const { return target_ / file; }

    test::ScopedShortcutPlaces places_{test::UniqueProductName(L"QuenxLinks")};
    test::ScopedFolder target_;
    SetupConfig config;
};

// Reads the link back through the shell link object. If no readable shortcut exists, it fails the
// current test before comparing any field.
void ExpectLink(const std::wstring& link, const std::wstring& target, const std::wstring& arguments,
                const std::wstring& workingFolder)
{
    const auto info = test::ReadShortcut(link);
    ASSERT_TRUE(info) << "no readable shortcut at " << Narrow(link);
    EXPECT_EQ(info->target, target);
    EXPECT_EQ(info->arguments, arguments);
    EXPECT_EQ(info->workingFolder, workingFolder);
}

TEST_F(ShortcutsTest, DesktopShortcutForAllUsers)
{
    const std::wstring target = Target(L"quenx.exe");
    // Location 0 is the all-users desktop. The link file is named after the first argument, not
    // after the product.
    ASSERT_TRUE(CreateShortcut(L"Corvane", target, 0, config));
    const std::wstring link = places_.Desktop() + L"\\" + L"Corvane.lnk";
    // The link's name is the one given; the test cleans up the product-named one only.
    struct Remove {
        std::wstring path;
        ~Remove() { ::DeleteFileW(path.c_str()); }
    } remove{link};
    ExpectLink(link, target, L"", target_.Path());
    // A desktop link needs no folder, so the log holds only its shortcut line.
    EXPECT_EQ(Log(), ShortcutLine(link, target));
}

TEST_F(ShortcutsTest, ProgramsShortcutCreatesAndLogsTheProductFolderFirst)
{
    const std::wstring target = Target(L"quenx.exe");
    ASSERT_FALSE(PathExists(places_.ProductFolder()));
    // Location 2 is Programs. The product folder inside it is made and logged first, then the
    // link.
    ASSERT_TRUE(CreateShortcut(places_.Name(), target, 2, config));
    const std::wstring link = places_.ProductFolder() + L"\\" + places_.Name() + L".lnk";
    ExpectLink(link, target, L"", target_.Path());
    EXPECT_EQ(Log(), FolderLines(places_.ProductFolder()) + ShortcutLine(link, target));

    // The folder exists now: a second shortcut logs only itself.
    const std::wstring setup = Target(L"setup.exe");
    ASSERT_TRUE(CreateShortcut(L"Uninstall", setup, 2, config));
    const std::wstring second = places_.ProductFolder() + L"\\Uninstall.lnk";
    // The log accumulates: the second call adds only its own shortcut line, since the folder
    // already exists.
    EXPECT_EQ(Log(), FolderLines(places_.ProductFolder()) + ShortcutLine(link, target) + ShortcutLine(second, setup));
}

TEST_F(ShortcutsTest, QuickLaunchShortcutOfTheCurrentUser)
{
    const std::wstring folder = places_.QuickLaunch();
    ASSERT_FALSE(folder.empty());
    std::error_code ignored;
    // The operation does not make this folder, so the test ensures it exists. The error_code
    // overload keeps an existing folder or a failure from throwing.
    std::filesystem::create_directories(std::filesystem::path(folder), ignored);  // not made by the operation
    const std::wstring target = Target(L"quenx.exe");
    // Location 26 puts the link in the current user's Quick Launch folder.
    ASSERT_TRUE(CreateShortcut(places_.Name(), target, 26, config));
    const std::wstring link = folder + L"\\" + places_.Name() + L".lnk";
    ExpectLink(link, target, L"", target_.Path());
    EXPECT_EQ(Log(), ShortcutLine(link, target));
}

TEST_F(ShortcutsTest, UnknownLocationsMakeNothingAndLogNothing)
{
    // Neighbours of the known locations 0, 2 and 26, and -1, are refused by both functions before
    // any folder, link or log line is made.
    for (int location : {1, 3, -1, 25, 27}) {
        EXPECT_FALSE(CreateShortcut(places_.Name(), Target(L"quenx.exe"), location, config)) << location;
        EXPECT_FALSE(CreateShortcutInSubfolder(L"Sub", places_.Name(), Target(L"quenx.exe"), L"/x", location, config))
            << location;
    }
    EXPECT_FALSE(PathExists(places_.ProductFolder()));
    EXPECT_FALSE(PathExists(places_.Desktop() + L"\\" + places_.Name() + L".lnk"));
    EXPECT_FALSE(PathExists(target_ / L"install.log"));
}

TEST_F(ShortcutsTest, SubfolderShortcutCarriesItsArgumentsButTheLogDoesNot)
{
    const std::wstring target = Target(L"cfgTransplant.exe");
    const std::wstring arguments = L"/company 'Tellwright' /product 'Corvane' /language 'zh-cn' /version '2020'";
    ASSERT_TRUE(CreateShortcutInSubfolder(L"Migrate", L"Previous", target, arguments, 2, config));
    const std::wstring subfolder = places_.ProductFolder() + L"\\Migrate";
    const std::wstring link = subfolder + L"\\Previous.lnk";
    ExpectLink(link, target, arguments, target_.Path());
    // Both folders are logged, the product folder and then Migrate, before the link. The arguments
    // reach the link file but not the log line.
    EXPECT_EQ(Log(), FolderLines(places_.ProductFolder()) + FolderLines(subfolder) + ShortcutLine(link, target));
}

TEST_F(ShortcutsTest, SubfolderIsIgnoredOutsidePrograms)
{
    const std::wstring target = Target(L"quenx.exe");
    // With location 0 the subfolder is dropped and the link lands on the desktop, still carrying
    // its arguments.
    ASSERT_TRUE(CreateShortcutInSubfolder(L"Migrate", places_.Name(), target, L"/e", 0, config));
    const std::wstring link = places_.Desktop() + L"\\" + places_.Name() + L".lnk";
    ExpectLink(link, target, L"/e", target_.Path());
    EXPECT_EQ(Log(), ShortcutLine(link, target));
}

TEST_F(ShortcutsTest, EmptySubfolderAndNameGiveADotLnkInTheProductFolder)
{
    const std::wstring target = Target(L"cfgrestore.exe");
    ASSERT_TRUE(CreateShortcutInSubfolder(L"", L"", target, L"/e", 2, config));
    ASSERT_TRUE(CreateShortcutInSubfolder(L"", L"", target, L"/i", 2, config));
    // Both calls log this same path, so the log gets two identical shortcut lines after the single
    // product-folder pair.
    const std::wstring logged = places_.ProductFolder() + L"\\\\.lnk";  // as formed: the empty subfolder's separator
    ExpectLink(places_.ProductFolder() + L"\\.lnk", target, L"/i", target_.Path());  // the later one replaced it
    EXPECT_EQ(Log(),
              FolderLines(places_.ProductFolder()) + ShortcutLine(logged, target) + ShortcutLine(logged, target));
}

TEST_F(ShortcutsTest, LinkThatCannotBeSavedIsNotLogged)
{
    // Too long for the 260-unit link-file buffer.
    EXPECT_FALSE(CreateShortcut(std::wstring(kPathMaxUnits, L'n'), Target(L"quenx.exe"), 0, config));
    EXPECT_FALSE(PathExists(target_ / L"install.log"));
    // The product folder is made (and logged) before the save fails.
    EXPECT_FALSE(CreateShortcut(L"bad|name", Target(L"quenx.exe"), 2, config));
    EXPECT_EQ(Log(), FolderLines(places_.ProductFolder()));
}

TEST_F(ShortcutsTest, WorksFromAThreadInTheMultithreadedApartment)
{
    bool made = false;
    // Runs the call on a thread initialised for the multithreaded apartment. This shows
    // CreateShortcut does not need a single-threaded caller.
    std::thread worker([&] {
        ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        made = CreateShortcut(places_.Name(), Target(L"quenx.exe"), 2, config);
        ::CoUninitialize();
    });
    worker.join();
    // made is read only after join, which orders the worker's write before this read.
    EXPECT_TRUE(made);
    EXPECT_TRUE(test::ReadShortcut(places_.ProductFolder() + L"\\" + places_.Name() + L".lnk"));
}

} // namespace
} // namespace quenx
