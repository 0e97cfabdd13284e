/*
 * Checks InstallLog, which appends each entry to install.log in the configured target folder. Each
 * entry is written as a CR CR LF break followed by the text in the ANSI code page. The fixture
 * points config at a scratch folder and reads the log back as raw bytes. It also records
 * message-box calls, so tests can show that failures stay silent. EncodeEntry is tested with an
 * explicit code page to pin the 257-byte cut, surrogate handling and embedded zero characters.
 */
#include "ops/InstallLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

// The break comes before every entry, so the file never ends with one.
const std::string kBreak = "\r\r\n";

class InstallLogTest : public ::testing::Test {
protected:
    // Every test starts with the log target inside its own scratch folder.
    InstallLogTest() { config.targetDir = folder.Path(); }

    std::string LogBytes() const { return test::ReadBytes(folder / L"install.log"); }

    test::ScopedFolder folder;
    SetupConfig config;
    test::MessageBoxRecorder boxes;
};

// A character the ANSI code page of this machine cannot represent, and that code page's default.
std::pair<wchar_t, char> CharacterOutsideAnsi()
{
    // Tries characters from several scripts in turn and returns the first one the ANSI code page
    // maps to its default character. WC_NO_BEST_FIT_CHARS stops a look-alike substitution from
    // hiding the miss. If every candidate fits, it returns two zeros, which callers treat as a
    // failed precondition.
    for (wchar_t c : {L'\x4E2D', L'\x0100', L'\x0416', L'\x05D0', L'\x2603'}) {
        BOOL usedDefault = FALSE;
        char out[8];
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, out, 8, nullptr, &usedDefault);
        if (usedDefault) {
            CPINFO info{};
            ::GetCPInfo(CP_ACP, &info);
            // DefaultChar[0] is the single-byte default the conversion substitutes.
            return {c, static_cast<char>(info.DefaultChar[0])};
        }
    }
    return {L'\0', '\0'};
}

TEST_F(InstallLogTest, FirstEntryOfANewFileIsTheLineBreakThenTheText)
{
    InstallLog(config).WriteLine(L"CreateDirectory: \"C:\\P\" (0)");
    EXPECT_EQ(LogBytes(), kBreak + "CreateDirectory: \"C:\\P\" (0)");
}

TEST_F(InstallLogTest, EveryEntryIsPrecededByTheLineBreakAndNothingFollowsTheLast)
{
    const InstallLog log(config);
    log.WriteLine(L"CreateShortCut: out: \"C:\\D\\Corvane.lnk\", in: \"C:\\P\\quenx.exe \", icon: ,0, sw=0, hk=0");
    log.WriteLine(L"File: overwriteflag=4, allowskipfilesflag=0, name=\"QUninstall\"");
    EXPECT_EQ(LogBytes(), kBreak + "CreateShortCut: out: \"C:\\D\\Corvane.lnk\", in: \"C:\\P\\quenx.exe \", icon: ,0, sw=0, hk=0" +
                              kBreak + "File: overwriteflag=4, allowskipfilesflag=0, name=\"QUninstall\"");
}

TEST_F(InstallLogTest, ANewInstallationAppendsToTheOldLog)
{
    test::WriteBytes(folder / L"install.log", kBreak + "old entry");
    InstallLog(config).WriteLine(L"new entry");
    EXPECT_EQ(LogBytes(), kBreak + "old entry" + kBreak + "new entry");
}

// Moving config after the log is built moves later entries too, so the log reads the target folder
// from config at each WriteLine.
TEST_F(InstallLogTest, TheTargetFolderIsTakenAfreshForEveryEntry)
{
    test::ScopedFolder other;
    const InstallLog log(config);
    log.WriteLine(L"first");
    config.targetDir = other.Path();
    log.WriteLine(L"second");
    EXPECT_EQ(LogBytes(), kBreak + "first");
    EXPECT_EQ(test::ReadBytes(other / L"install.log"), kBreak + "second");
}

TEST_F(InstallLogTest, CharactersOutsideTheAnsiCodePageBecomeItsDefaultCharacter)
{
    const auto [outside, defaultChar] = CharacterOutsideAnsi();
    ASSERT_NE(outside, L'\0') << "every candidate is in this machine's ANSI code page";
    InstallLog(config).WriteLine(std::wstring(L"CreateDirectory: \"C:\\") + outside + L"x\" created");
    EXPECT_EQ(LogBytes(), kBreak + "CreateDirectory: \"C:\\" + defaultChar + "x\" created");
}

TEST_F(InstallLogTest, AccentedLettersAreWrittenInTheAnsiCodePage)
{
    // The expected byte E9 holds only in code page 1252.
    if (::GetACP() != 1252) GTEST_SKIP() << "written for code page 1252";
    InstallLog(config).WriteLine(L"C:\\Caf\x00E9");
    EXPECT_EQ(LogBytes(), kBreak + "C:\\Caf\xE9");
}

TEST_F(InstallLogTest, ALongerEntryIsCutTo257Units)
{
    InstallLog(config).WriteLine(std::wstring(300, L'a'));
    EXPECT_EQ(LogBytes(), kBreak + std::string(257, 'a'));
}

TEST_F(InstallLogTest, EntriesAfterAnOverlongOneStayOnTheirOwnLines)
{
    const InstallLog log(config);
    log.WriteLine(std::wstring(400, L'x'));
    log.WriteLine(L"next");
    // The cut-off remainder is dropped rather than carried over, and the next entry still begins
    // with its own break.
    EXPECT_EQ(LogBytes(), kBreak + std::string(257, 'x') + kBreak + "next");
}

TEST(InstallLogEncoding, CutsBetweenDoubleByteCharactersAt257Bytes)
{
    // 200 characters of two bytes each in code page 936: 128 fit (256 bytes), the 129th would not.
    const std::string entry = InstallLog::EncodeEntry(std::wstring(200, L'\x4E2D'), 936);
    // In code page 936, 128 of these characters make 256 bytes and a 129th would reach 258. The
    // cut stops at 256 rather than splitting a character at 257.
    ASSERT_EQ(entry.size(), 3u + 256u);
    EXPECT_EQ(entry.substr(0, 3), kBreak);
    EXPECT_EQ(static_cast<unsigned char>(entry[3]), 0xD6u);
    EXPECT_EQ(static_cast<unsigned char>(entry[4]), 0xD0u);
    // Mixed widths: one single byte first, then 128 double-byte characters make 257 bytes exactly.
    EXPECT_EQ(InstallLog::EncodeEntry(L"a" + std::wstring(200, L'\x4E2D'), 936).size(), 3u + 257u);
}

TEST(InstallLogEncoding, NeverSplitsASurrogatePair)
{
    // Units 257 and 258 are one character: it is left out whole.
    const std::wstring text = std::wstring(256, L'a') + L"\xD83D\xDE00" + L"zz";
    const std::string entry = InstallLog::EncodeEntry(text, 1252);
    // Taking only the high surrogate would fill unit 257, so the cut ends before the pair. The
    // following zz is not written either.
    EXPECT_EQ(entry, kBreak + std::string(256, 'a'));
}

TEST(InstallLogEncoding, TextStopsAtAnEmbeddedNul)
{
    // Text after a zero character is dropped, and an empty entry still writes the break.
    EXPECT_EQ(InstallLog::EncodeEntry(std::wstring(L"ab\0cd", 5), 1252), kBreak + "ab");
    EXPECT_EQ(InstallLog::EncodeEntry(L"", 1252), kBreak);
}

TEST_F(InstallLogTest, AnEntryForAFolderThatDoesNotExistIsDroppedSilently)
{
    config.targetDir = folder / L"not there";
    InstallLog(config).WriteLine(L"lost");
    // The missing target folder is not created, and no box is shown.
    EXPECT_FALSE(std::filesystem::exists(folder / L"not there"));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(InstallLogTest, AnEntryIsDroppedWhenTheLogIsAFolder)
{
    std::filesystem::create_directories(folder / L"install.log");
    InstallLog(config).WriteLine(L"lost");
    // A folder that holds the log's name is left as it is.
    EXPECT_TRUE(std::filesystem::is_directory(folder / L"install.log"));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(InstallLogTest, ATargetFolderOutsideTheAnsiCodePageStillGetsItsLog)
{
    const auto [outside, defaultChar] = CharacterOutsideAnsi();
    ASSERT_NE(outside, L'\0');
    // The folder's name cannot be written in the ANSI code page, so reaching it requires the
    // wide-character path.
    config.targetDir = folder / (std::wstring(L"Corvane ") + outside);
    std::filesystem::create_directories(config.targetDir);
    InstallLog(config).WriteLine(L"kept");
    EXPECT_EQ(test::ReadBytes(config.targetDir + L"\\install.log"), kBreak + "kept");
}

TEST_F(InstallLogTest, TheLogIsNotLockedAgainstOthers)
{
    // A reader that holds the file open (sharing reads and writes) does not stop the next entry,
    // and the log is not held open between entries.
    const InstallLog log(config);
    log.WriteLine(L"one");
    // The reader shares read and write access, so the next WriteLine must open the log in a mode
    // that tolerates another open handle.
    HANDLE reader = ::CreateFileW(log.Path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    log.WriteLine(L"two");
    ::CloseHandle(reader);
    // An exclusive open succeeds only if no other handle to the log remains, which shows WriteLine
    // closes the file after each entry.
    HANDLE exclusive = ::CreateFileW(log.Path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE);
    ::CloseHandle(exclusive);
    EXPECT_EQ(LogBytes(), kBreak + "one" + kBreak + "two");
}

} // namespace
} // namespace quenx
