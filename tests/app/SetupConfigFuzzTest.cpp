// Generated Setup.ini files of every shape: long lines, missing and malformed sections, garbage
// numbers, binary bytes, both encodings. LoadSetupConfig must read each without harm.
#include "app/SetupConfig.h"
#include "framework/Handles.h"
#include "framework/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace quenx {
namespace {

class IniGenerator {
public:
    // A fixed seed makes every run produce the same sequence of files, so a failing file can be
    // rebuilt from the seed and round number alone.
    explicit IniGenerator(unsigned seed) : random_(seed) {}

    // One file's bytes. The first section always names `marker` as the GlobalServer: the key is used
    // nowhere else, so the loaded value proves that this very file was read.
    std::string Next(const std::string& marker)
    {
        // The marker line is written first and always ends in CRLF, before any random line can
        // open another section or garble the text.
        std::string text = "[InfoCollection]\r\nGlobalServer=";
        text.append(marker).append("\r\n");
        // Zero to 39 random lines follow; a count of zero leaves a file holding only the marker
        // section.
        const int lines = Below(40);
        for (int i = 0; i < lines; ++i) text += Line();
        // One file in ten is re-encoded as UTF-16LE, so both encodings the loader reads are
        // exercised.
        if (Below(10) == 0) return Utf16(text);
        return text;
    }

private:
    // Gives a uniform value in [0, n-1]. Every caller passes an n of at least 2, so Below(2) is a
    // coin toss and Below(10) == 0 happens one time in ten.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    template <size_t N>
    const char* Pick(const char* const (&items)[N])
    {
        // N is deduced from the array reference, so entries can be added to a table without
        // updating any count.
        return items[Below(static_cast<int>(N))];
    }

    std::string Line()
    {
        // Besides real section names, the list holds a case variant, an empty name, a name with a
        // blank and a bracketed name, so headers may or may not match a section the loader reads.
        static const char* const kSections[] = {
            "SETUP", "x64", "x86", "RES", "packnum", "sub1", "sub2", "sub3", "sub10", "MigrateCustomSettings",
            "InfoCollection", "setup", "SUB1", "", "sub 1", "[nested]",
        };
        // Real key names are mixed with an empty key, a bare '=' and an unknown name; any section
        // may receive any key, so keys also land where they mean nothing.
        static const char* const kKeys[] = {
            "COMPANYNAME", "VERSION", "WOW64",      "PATH",   "SETUP_DEST", "LANGUAGE", "NetTest",
            "count",       "name",    "description", "package", "check",     "enable",   "CLASSIC",
            "NUM",         "TEXTCLRR", "TEXTCLRG",  "TEXTCLRB", "MIGRATEFOLDERNAME", "MIGRATEPREVIOUS",
            "EXPORT",      "IMPORT",  "Channel",    "",       "=",          "unknown",
        };
        std::string line;
        // Ten-way choice: 0 gives a header, 1 a binary line, 2 a long run, 3 a comment, and 4 to 9
        // an assignment, so six lines in ten are key=value.
        switch (Below(10)) {
        case 0:
            // One header in eight is left without its closing bracket.
            line.append("[").append(Pick(kSections)).append(Below(8) == 0 ? "" : "]");
            break;
        case 1: line = Binary(Below(300)); break;
        // 200 to 3199 copies of one capital letter, with no '=' or bracket, so the line is neither
        // a header nor an assignment.
        case 2: line.assign(static_cast<size_t>(200 + Below(3000)), static_cast<char>('A' + Below(26))); break;
        case 3: line.append(";").append(Value()); break;
        // Zero to two blanks on each side of '=' test that keys and values are found despite
        // surrounding spaces or tabs.
        default: line.append(Pick(kKeys)).append(Blanks()).append("=").append(Blanks()).append(Value()); break;
        }
        // Each line gets its own random terminator, so one file can mix LF, CR and CRLF.
        return line.append(Eol());
    }

    std::string Value()
    {
        // These values overflow int, carry trailing letters, use a hex prefix, bare signs, quotes
        // or an exponent, hold non-ASCII bytes or leading zeros, or are empty.
        static const char* const kNumbers[] = {
            "0", "1", "2", "-1", "-2147483648", "2147483647", "99999999999999999999", "12abc", "abc", "0x1F",
            "+", "-", " 3 ", "\"4\"", "1e9", "\xB9\xB2", "007", "",
        };
        switch (Below(8)) {
        case 0: return Pick(kNumbers);
        case 1: return std::to_string(Below(5));
        case 2: return std::string(static_cast<size_t>(250 + Below(100)), 'v');  // around the 259 limit
        case 3: return std::string(static_cast<size_t>(Below(4000)), static_cast<char>('a' + Below(26)));
        case 4: return Binary(Below(600));
        // A quote followed by binary bytes is closed only half the time, so unbalanced quotes
        // reach the loader.
        case 5: return std::string("\"").append(Binary(Below(40))).append(Below(2) ? "\"" : "");
        // A value made only of backslashes or only of blanks, which trimming can reduce to
        // nothing.
        case 6: return std::string(static_cast<size_t>(Below(300)), Below(2) ? '\\' : ' ');
        // A path with zero to three trailing backslashes; ExpectSane requires that targetDir never
        // ends in one.
        default: return std::string("C:\\Program Files\\Corvane").append(static_cast<size_t>(Below(4)), '\\');
        }
    }

    std::string Binary(int length)
    {
        std::string bytes;
        // Any byte 0..255 can appear, including NUL, CR and LF, so one binary chunk can split into
        // several lines or hold embedded zeros.
        for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(Below(256)));
        return bytes;
    }

    // Zero to two characters, all spaces or all tabs in one call.
    std::string Blanks() { return std::string(static_cast<size_t>(Below(3)), Below(2) ? ' ' : '\t'); }
    // LF comes one time in six. Otherwise CR comes one time in twenty, so a lone CR has
    // probability 5/6 × 1/20 = 1/24, and CRLF takes the remaining 19/24.
    std::string Eol() { return Below(6) == 0 ? "\n" : (Below(20) == 0 ? "\r" : "\r\n"); }

    // The same text as UTF-16LE with a byte-order mark, each byte one code unit, with a sprinkling of
    // random code units (surrogate halves and zero included).
    std::string Utf16(const std::string& text)
    {
        std::string bytes = "\xFF\xFE";
        for (size_t i = 0; i < text.size(); ++i) {
            // Each byte becomes one code unit of the same value, so bytes 0x80..0xFF become
            // U+0080..U+00FF and are not decoded through any code page.
            unsigned unit = static_cast<unsigned char>(text[i]);
            // The marker line spans at most indices 0..36: 31 characters of header and key, up to
            // four marker digits, then CRLF. The i > 40 guard therefore never corrupts it, and the
            // marker still reads back in UTF-16 files.
            if (i > 40 && Below(50) == 0) unit = static_cast<unsigned>(Below(0x10000));
            // Low byte first, as little-endian order requires.
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    }

    std::mt19937 random_;
};

// Rewrites the file with its own last-write time each round, so no profile cache keeps an older round.
void WriteRound(const std::wstring& path, const std::string& bytes, int round)
{
    // CREATE_ALWAYS truncates the previous round's content; share mode 0 keeps the file exclusive
    // while it is written.
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
    // An ASSERT in a void helper returns only from WriteRound. The round still goes on to load,
    // and the HasFailure check in the loop then stops the test.
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ULARGE_INTEGER stamp;
    // FILETIME counts 100-nanosecond units, so 10,000,000 units is one second; round 3, for
    // example, gets the base plus 30,000,000.
    stamp.QuadPart = 132000000000000000ull + static_cast<ULONGLONG>(round) * 10000000ull;  // one second apart
    // FILETIME lists the low 32 bits first.
    const FILETIME time{stamp.LowPart, stamp.HighPart};
    // Only the last-write time is given; the creation and access times are passed as null and left
    // alone.
    ASSERT_TRUE(::SetFileTime(file.Get(), nullptr, nullptr, &time));
}

// Checks rules that must hold for any input rather than exact values: lengths, no NULs, a bounded
// sub-package list, the marker read back, and normalised defaults.
void ExpectSane(const SetupConfig& config, const std::wstring& marker)
{
    // kProfileBufferChars counts the terminating NUL, so a value keeps at most one character
    // fewer.
    constexpr size_t kMax = kProfileBufferChars - 1;
    for (const std::wstring* field :
         {&config.displayName, &config.companyName, &config.version, &config.targetDir, &config.language,
          &config.lcid, &config.migrateFolderName, &config.migratePrevious, &config.migrateExport,
          &config.migrateImport, &config.migrateVersion, &config.globalServer, &config.channel}) {
        EXPECT_LE(field->size(), kMax);
        // Binary input must never leave a NUL inside a string field.
        EXPECT_EQ(field->find(L'\0'), std::wstring::npos);
    }
    // An ASSERT, so an oversized list stops the check before its elements are walked.
    ASSERT_LE(config.subPackages.size(), static_cast<size_t>(kMaxSubPackages));
    for (const auto& sub : config.subPackages) {
        EXPECT_LE(sub.name.size(), kMax);
        EXPECT_LE(sub.description.size(), kMax);
        EXPECT_LE(sub.package.size(), kMax);
    }
    EXPECT_EQ(config.globalServer, marker);
    // Even blank or garbage input leaves companyName and version non-empty and companyName
    // trimmed, as NamedDefaults shows with specific cases.
    EXPECT_FALSE(config.companyName.empty());
    EXPECT_EQ(config.companyName, Trim(config.companyName));
    EXPECT_FALSE(config.version.empty());
    // targetDir is either empty or free of a trailing backslash, whatever backslash runs were
    // generated.
    EXPECT_TRUE(config.targetDir.empty() || config.targetDir.back() != L'\\');
    EXPECT_EQ(config.language, ToLowerAscii(config.language));
    static const std::set<std::wstring> kLcids = {L"2052", L"1028", L"1036", L"1041", L"1033"};
    // Whatever LANGUAGE holds, lcid is always exactly one of these five values.
    EXPECT_EQ(kLcids.count(config.lcid), 1u);
    // Each channel contributes one byte, so the packed colour never exceeds 0xFFFFFF.
    EXPECT_LE(config.textColor, 0xFFFFFFu);
}

TEST(LoadSetupConfigFuzz, TenThousandGeneratedFiles)
{
    constexpr int kRounds = 10000;
    // The seed is printed with the round on failure, so that round can be rebuilt.
    constexpr unsigned kSeed = 20201211;
    test::ScopedFolder folder;
    // The same path is reused every round, which is why WriteRound gives each version its own
    // last-write time.
    const std::wstring path = folder / L"Setup.ini";
    IniGenerator generator(kSeed);
    for (int round = 0; round < kRounds; ++round) {
        // The decimal round number is the marker, so a stale read from an earlier round shows up
        // as a wrong GlobalServer.
        const std::string marker = std::to_string(round);
        WriteRound(path, generator.Next(marker), round);
        SetupConfig config;
        // Alternating the OS bitness sends half the rounds down each target-folder branch.
        config.is64BitOs = round % 2 == 0;
        ASSERT_TRUE(LoadSetupConfig(config, path)) << "round " << round;
        // The marker holds only ASCII digits, so widening each char gives the same wide text.
        ExpectSane(config, std::wstring(marker.begin(), marker.end()));
        // HasFailure counts this round's EXPECT failures, and FAIL then ends the loop at the first
        // bad file instead of repeating failures for up to ten thousand rounds.
        if (HasFailure()) FAIL() << "seed " << kSeed << ", round " << round;
    }
}

} // namespace
} // namespace quenx
