/*
 * Tests how a command line becomes key/value options, how those options choose a road, and the
 * helpers that read folder and number values. Table cases carry a reason that is printed when a
 * check fails. A randomized run checks rules that every parsed option must keep, whatever the
 * input.
 */
#include "app/CommandLine.h"
#include "app/QuenxInstallerApp.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <random>

namespace quenx {
namespace {

struct ParseCase {
    const wchar_t* line;
    CommandLineOptions expected;
    const char* why;
};

TEST(ParseCommandLine, Table)
{
    // Only blanks split words and the last equals sign splits key from value. Quotes group blanks
    // inside a word but are kept in it. Words without a key or value are dropped, and repeated
    // keys keep their first position but take the last value.
    const ParseCase cases[] = {
        {LR"("C:\Setup Files\Setup.exe")", {}, "program path only"},
        {LR"(C:\Setup.exe)", {}, "unquoted program path only"},
        {LR"("C:\Setup.exe" hello world)", {}, "words without equals signs"},
        {LR"("C:\My Setup\Setup.exe" quiet=1 TARGETDIR="C:\Program Files\Corvane")",
         {{L"quiet", L"1"}, {L"TARGETDIR", LR"("C:\Program Files\Corvane")"}},
         "quoted program path, quoted folder with a blank"},
        {LR"(C:\Setup.exe TARGETDIR="C:\a b" quiet=1)", {{L"quiet", L"1"}},
         "unquoted program path: the folder's quotes are taken for the program path"},
        {LR"("Setup.exe" TARGETDIR = C:\x)", {}, "blanks around the equals sign give three words"},
        {LR"("Setup.exe" TARGETDIR=C:\a=b)", {{L"TARGETDIR=C:\\a", L"b"}}, "last equals sign divides"},
        {LR"("Setup.exe" quiet= =1)", {}, "empty value and empty key are skipped"},
        {LR"("Setup.exe" quiet=1 NUM=3 quiet=0)", {{L"quiet", L"0"}, {L"NUM", L"3"}}, "last value wins"},
        {LR"("Setup.exe" QUIET=1)", {{L"QUIET", L"1"}}, "keys keep their letter case"},
        {L"\"Setup.exe\"   quiet=1    NUM=2   ", {{L"quiet", L"1"}, {L"NUM", L"2"}}, "runs of blanks"},
        {L"\"Setup.exe\"\tquiet=1\tNUM=2", {{L"quiet=1\tNUM", L"2"}}, "tabs do not split, the last equals sign divides"},
        {LR"("Setup.exe" a="x y"z=1)", {{L"a=\"x y\"z", L"1"}}, "quoted stretch inside a word"},
        {LR"("Setup.exe" a="unterminated b=2)", {{L"a", L"\"unterminated"}, {L"b", L"2"}},
         "a lone quote is an ordinary character"},
        {LR"("Setup.exe" "quiet=1")", {{L"\"quiet", L"1\""}}, "quotes stay part of the word"},
    };
    for (const auto& c : cases) {
        // The map starts with a stale entry, so an exact match with the expected options proves
        // ParseCommandLine clears the map before filling it.
        CommandLineOptions options{{L"stale", L"x"}};
        ParseCommandLine(c.line, options);
        EXPECT_EQ(options, c.expected) << c.why;
    }
}

struct RoadCase {
    const wchar_t* line;
    Road road;
    const char* why;
};

TEST(SelectRoad, Table)
{
    // Keys are matched in exact letter case. Uninstall gives a quiet removal only with the value 1
    // and only without quiet, and quiet=0 keeps the pages even when other options are present.
    const RoadCase cases[] = {
        {LR"("Setup.exe")", Road::Interactive, "no options"},
        {LR"("Setup.exe" hello)", Road::Interactive, "no option words"},
        {LR"("Setup.exe" TARGETDIR=C:\x)", Road::QuietInstall, "any option without quiet makes it quiet"},
        {LR"("Setup.exe" quiet=0 TARGETDIR=C:\x)", Road::Interactive, "quiet=0 keeps the pages"},
        {LR"("Setup.exe" quiet=1)", Road::QuietInstall, "quiet"},
        {LR"("Setup.exe" quiet=yes)", Road::QuietInstall, "any other value is quiet"},
        {LR"("Setup.exe" Uninstall=1)", Road::QuietUninstall, "Uninstall=1 alone"},
        {LR"("Setup.exe" Uninstall=yes)", Road::QuietInstall, "Uninstall=yes alone"},
        {LR"("Setup.exe" quiet=1 uninstall=1)", Road::QuietInstall, "uninstall in other letter case"},
        {LR"("Setup.exe" quiet=0 Uninstall=1)", Road::Interactive, "quiet=0 wins over Uninstall"},
        {LR"("Setup.exe" QUIET=0)", Road::QuietInstall, "QUIET=0 is not quiet=0"},
    };
    for (const auto& c : cases) {
        CommandLineOptions options;
        ParseCommandLine(c.line, options);
        EXPECT_EQ(SelectRoad(options), c.road) << c.why;
    }
}

TEST(SelectRoad, LookupInsertsQuiet)
{
    CommandLineOptions options{{L"TARGETDIR", L"C:\\x"}};
    // The lookup inside SelectRoad adds an empty quiet entry to the map it is given, so a caller
    // that reuses the map will see that key.
    SelectRoad(options);
    ASSERT_EQ(options.count(L"quiet"), 1u);
    EXPECT_EQ(options[L"quiet"], L"");
}

TEST(CommandLineValues, FolderAndNumber)
{
    // Surrounding quotes and trailing backslashes are both removed, and an empty pair of quotes
    // becomes an empty folder.
    EXPECT_EQ(UnquoteFolderOption(LR"("C:\Program Files\Corvane\\")"), LR"(C:\Program Files\Corvane)");
    EXPECT_EQ(UnquoteFolderOption(LR"(C:\Corvane)"), LR"(C:\Corvane)");
    EXPECT_EQ(UnquoteFolderOption(LR"("")"), L"");
    // Digits are read up to the first other character, with an optional sign. No digits gives 0,
    // and a value too large for int is clamped to 2147483647.
    EXPECT_EQ(ParseLeadingInt(L"12abc"), 12);
    EXPECT_EQ(ParseLeadingInt(L"abc"), 0);
    EXPECT_EQ(ParseLeadingInt(L"-7"), -7);
    EXPECT_EQ(ParseLeadingInt(L"+44x"), 44);
    EXPECT_EQ(ParseLeadingInt(L"99999999999999"), 2147483647);
}

// Generated command lines: quotes, blanks, equals signs, tabs, long words, non-ASCII.
TEST(ParseCommandLine, RandomisedInvariants)
{
    // A fixed seed generates the same lines on every run, so a failure can be repeated.
    std::mt19937 random(20261211);
    // The alphabet repeats the blank and the equals sign to make them more frequent. It also has
    // tabs, quotes, line breaks and non-ASCII units, which are picked one at a time, so half of a
    // surrogate pair can appear alone.
    const std::wstring alphabet = L"  \t\"==abcXYZ019\\:.-_\x00E9\x4E2D\xD83D\xDE00\r\n";
    for (int round = 0; round < 100000; ++round) {
        std::wstring line;
        // Every hundredth round builds a line of up to 2999 characters; the others stay below 60.
        const int length = static_cast<int>(random() % (round % 100 == 0 ? 3000 : 60));
        for (int i = 0; i < length; ++i) line.push_back(alphabet[random() % alphabet.size()]);
        CommandLineOptions options;
        ParseCommandLine(line, options);
        for (const auto& [key, value] : options) {
            ASSERT_FALSE(key.empty());
            ASSERT_FALSE(value.empty());
            ASSERT_EQ(Trim(key), key);
            ASSERT_EQ(Trim(value), value);
            // Because the last equals sign divides key from value, any other equals sign ends up
            // in the key.
            ASSERT_EQ(value.find(L'='), std::wstring::npos) << "the split equals sign stays out of the value";
        }
    }
}

} // namespace
} // namespace quenx
