/*
 * Tests LoadSetupConfig and SetupIniPath against hand-written Setup.ini contents. Most tests go
 * through LoadBytes, which writes the given bytes into a new folder, loads them into a default
 * record with a chosen OS bitness and expects the load to succeed. Table-driven cases check
 * several behaviours: which key lands in which field, trimming and lower-casing, the
 * language-to-LCID choice, the target-folder defaults for each edition, integer parsing by leading
 * digits, the colour channels, the sub-package count and its cap, the 259-character limit, and
 * both file encodings. PrintTo lets gtest print SubPackage values when a vector comparison fails.
 */
#include "app/MessageTable.h"
#include "app/SetupConfig.h"
#include "framework/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace quenx {

// Kept in the quenx namespace beside SubPackage so gtest finds it by argument-dependent lookup and
// prints all five members in failed comparisons.
void PrintTo(const SubPackage& sub, std::ostream* out)
{
    *out << "{" << testing::PrintToString(sub.name) << ", " << testing::PrintToString(sub.description) << ", "
         << testing::PrintToString(sub.package) << ", check " << sub.check << ", enable " << sub.enable << "}";
}

namespace {

// Expected fallback folders: kDefault64 for a 64-bit setup or a 32-bit system, kDefaultX86On64 for
// an x86 setup on a 64-bit system.
const wchar_t kDefault64[] = L"C:\\Program Files\\Tellwright\\Corvane2020";
const wchar_t kDefaultX86On64[] = L"C:\\Program Files (x86)\\Tellwright\\Corvane2020";

// Writes `bytes` as Setup.ini into a fresh folder and loads it into a fresh record.
SetupConfig LoadBytes(const std::string& bytes, bool is64BitOs = true)
{
    test::ScopedFolder folder;
    const std::wstring path = folder / L"Setup.ini";
    test::WriteBytes(path, bytes);
    SetupConfig config;
    config.is64BitOs = is64BitOs;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function; a failed load
    // still returns the record for the caller's checks.
    EXPECT_TRUE(LoadSetupConfig(config, path));
    return config;
}

TEST(LoadSetupConfig, EveryKeyLandsInItsField)
{
    // With WOW64=0 on a 64-bit system, [x64] SETUP_DEST wins and PATH and [x86] are ignored. Its
    // trailing backslash is dropped, and the quoted COMPANYNAME and VERSION lose their inner
    // blanks.
    const SetupConfig config = LoadBytes(
        "[SETUP]\r\n"
        "COMPANYNAME=\"  Acme Ltd \"\r\n"
        "VERSION=\" 22.1\"\r\n"
        "WOW64=0\r\n"
        "PATH=E:\\not used\r\n"
        "CLASSIC=1\r\n"
        "NUM=7\r\n"
        "TEXTCLRR=1\r\n"
        "TEXTCLRG=2\r\n"
        "TEXTCLRB=3\r\n"
        "[x64]\r\n"
        "SETUP_DEST=D:\\Apps\\Corvane\\\r\n"
        "[x86]\r\n"
        "SETUP_DEST=F:\\not used\r\n"
        "[RES]\r\n"
        "LANGUAGE=Fr_FR\r\n"
        "NetTest=5\r\n"
        "[packnum]\r\n"
        "count=2\r\n"
        "[sub1]\r\n"
        "name=Fonts\r\n"
        "description=Extra fonts\r\n"
        "package=fonts.msi;fonts2.msi\r\n"
        "check=1\r\n"
        "enable=0\r\n"
        "[sub2]\r\n"
        "name=Samples\r\n"
        "[MigrateCustomSettings]\r\n"
        "MIGRATEFOLDERNAME=\" folder \"\r\n"
        "MIGRATEPREVIOUS=2019\r\n"
        "EXPORT=export.exe\r\n"
        "IMPORT=import.exe\r\n"
        "VERSION=21\r\n"
        "[InfoCollection]\r\n"
        "GlobalServer=https://info.example\r\n"
        "Channel=1234\r\n");

    // A full expected record, so the final operator== also proves that no other field changed.
    SetupConfig expected;
    expected.is64BitOs = true;
    // displayName comes from the message table, with a built-in fallback, and is trimmed; no key
    // in the file supplies it.
    expected.displayName = Trim(LoadMessage(kMsgDisplayName, builtin::kDisplayName));
    expected.companyName = L"Acme Ltd";
    expected.version = L"22.1";
    expected.targetDir = L"D:\\Apps\\Corvane";
    // LANGUAGE is stored lower-cased, and fr_fr selects lcid 1036.
    expected.language = L"fr_fr";
    expected.lcid = L"1036";
    expected.netTest = 5;
    // sub2 sets only name, so check is 0 and enable is 1.
    expected.subPackages = {{L"Fonts", L"Extra fonts", L"fonts.msi;fonts2.msi", 1, 0}, {L"Samples", L"", L"", 0, 1}};
    expected.classicWorkspace = 1;
    expected.num = 7;
    // RGB puts the red value in the low byte, so R=1, G=2, B=3 packs as 0x030201.
    expected.textColor = RGB(1, 2, 3);
    expected.migrateFolderName = L" folder ";  // not trimmed: stored as read
    expected.migratePrevious = L"2019";
    expected.migrateExport = L"export.exe";
    expected.migrateImport = L"import.exe";
    expected.migrateVersion = L"21";
    expected.globalServer = L"https://info.example";
    expected.channel = L"1234";

    // The resolved display name is also checked as literal text, not only through the same lookup
    // the loader uses.
    EXPECT_EQ(config.displayName, L"Corvane2020");
    // Field-by-field checks give readable diffs before the whole-record comparison.
    EXPECT_EQ(config.companyName, expected.companyName);
    EXPECT_EQ(config.version, expected.version);
    EXPECT_EQ(config.targetDir, expected.targetDir);
    EXPECT_EQ(config.subPackages, expected.subPackages);
    EXPECT_EQ(config.migrateFolderName, expected.migrateFolderName);
    // And nothing else: the derived fields and the user's choices keep their initial values.
    EXPECT_TRUE(config == expected);
}

TEST(LoadSetupConfig, LanguageSelectsTheLocale)
{
    // LANGUAGE is lower-cased and matched whole. Near misses such as a hyphen or an extra suffix,
    // an empty value and a missing key all fall back to 1033.
    struct Case {
        const char* resSection;
        const wchar_t* language;
        const wchar_t* lcid;
    } cases[] = {
        {"LANGUAGE=ZH_CN", L"zh_cn", L"2052"},
        {"LANGUAGE=zh_cn", L"zh_cn", L"2052"},
        {"LANGUAGE=Varnex_cn", L"varnex_cn", L"2052"},
        {"LANGUAGE=VARNEX_CN", L"varnex_cn", L"2052"},
        {"LANGUAGE=zh_TW", L"zh_tw", L"1028"},
        {"LANGUAGE=varnex_tw", L"varnex_tw", L"1028"},
        {"LANGUAGE=fr_fr", L"fr_fr", L"1036"},
        {"LANGUAGE=Tessora", L"tessora", L"1041"},
        {"LANGUAGE=ja_JP", L"ja_jp", L"1041"},
        {"LANGUAGE=en_us", L"en_us", L"1033"},
        {"LANGUAGE=zh-cn", L"zh-cn", L"1033"},
        {"LANGUAGE=zh_cn_x", L"zh_cn_x", L"1033"},
        {"LANGUAGE=", L"", L"1033"},
        {"NetTest=1", L"", L"1033"},  // no LANGUAGE key
    };
    for (const auto& c : cases) {
        // Each case is the whole [RES] section; the no-LANGUAGE case still needs a key so the
        // section exists.
        const SetupConfig config = LoadBytes(std::string("[RES]\r\n") + c.resSection + "\r\n");
        EXPECT_EQ(config.language, c.language) << c.resSection;
        EXPECT_EQ(config.lcid, c.lcid) << c.resSection;
    }
}

TEST(LoadSetupConfig, TargetDirFollowsTheEdition)
{
    // WOW64 is parsed as an integer. A value of 1 always takes [SETUP] PATH, or kDefault64 without
    // it. Otherwise a 64-bit system reads [x64] SETUP_DEST, falling back to kDefaultX86On64, and a
    // 32-bit system reads [x86], falling back to kDefault64. Trailing backslashes and blanks are
    // trimmed, and a key that is present but empty yields an empty folder.
    struct Case {
        const char* ini;
        bool is64BitOs;
        const wchar_t* targetDir;
        const char* why;
    } cases[] = {
        {"[SETUP]\nWOW64=1\n", true, kDefault64, "64-bit setup on a 64-bit system: PATH default, no backslash"},
        {"[SETUP]\nWOW64=1\n", false, kDefault64, "64-bit setup takes PATH whatever the system"},
        {"[SETUP]\nWOW64=1\nPATH=E:\\X64\\\n[x64]\nSETUP_DEST=D:\\no\n", true, L"E:\\X64", "PATH given"},
        {"[SETUP]\nWOW64=1abc\n", true, kDefault64, "WOW64 counts by its leading digits"},
        {"[SETUP]\nWOW64=2\n[x64]\nSETUP_DEST=D:\\Dest\n", true, L"D:\\Dest", "WOW64=2 is not 1"},
        {"[SETUP]\nWOW64=2\n", true, kDefaultX86On64, "WOW64=2, no SETUP_DEST"},
        {"", true, kDefaultX86On64, "empty file on a 64-bit system"},
        {"", false, kDefault64, "empty file on a 32-bit system"},
        {"[x86]\nSETUP_DEST=F:\\Thirty two\n[x64]\nSETUP_DEST=D:\\no\n", false, L"F:\\Thirty two", "x86 branch"},
        {"[x64]\nSETUP_DEST=D:\\Dest\\\\  \n", true, L"D:\\Dest", "two backslashes and two blanks"},
        {"[x64]\nSETUP_DEST=\"  D:\\Dest\\\\  \"\n", true, L"D:\\Dest", "quoted: the blanks reach the trimming"},
        {"[x64]\nSETUP_DEST=\\\\\\\n", true, L"", "backslashes only"},
        {"[x64]\nSETUP_DEST=\n", true, L"", "present but empty: no default"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadBytes(c.ini, c.is64BitOs).targetDir, c.targetDir) << c.why;
}

TEST(LoadSetupConfig, NamedDefaults)
{
    // COMPANYNAME and VERSION are trimmed and fall back to their defaults when empty or blank;
    // Channel is kept as read and takes its default only when the key is missing.
    struct Case {
        const char* ini;
        const wchar_t* companyName;
        const wchar_t* version;
        const wchar_t* channel;
        const char* why;
    } cases[] = {
        {"", L"Tellwright", L"21.0", L"0000", "all missing"},
        {"[SETUP]\nCOMPANYNAME=\nVERSION=\n[InfoCollection]\nChannel=\n", L"Tellwright", L"21.0", L"",
         "empty: the trimmed keys take their defaults, Channel only when missing"},
        {"[SETUP]\nCOMPANYNAME=\"   \"\nVERSION=\"\t \"\n", L"Tellwright", L"21.0", L"0000", "blank"},
        {"[SETUP]\nCOMPANYNAME=\" Acme \"\nVERSION=9\n[InfoCollection]\nChannel=\" 7 \"\n", L"Acme", L"9", L" 7 ",
         "given; Channel is not trimmed"},
    };
    for (const auto& c : cases) {
        const SetupConfig config = LoadBytes(c.ini);
        EXPECT_EQ(config.companyName, c.companyName) << c.why;
        EXPECT_EQ(config.version, c.version) << c.why;
        EXPECT_EQ(config.channel, c.channel) << c.why;
    }
}

TEST(LoadSetupConfig, IntegerKeysCountByTheirLeadingDigits)
{
    // Parsing skips blanks, takes an optional sign, then decimal digits up to the first non-digit.
    // No digits gives 0, so "0x10" gives 0. A missing or empty value takes the default 1, and
    // overflow clamps to INT_MAX or INT_MIN.
    struct Case {
        const char* line;
        int num;
    } cases[] = {
        {"", 1},  // missing: default
        {"NUM=", 1},
        {"NUM=\"\"", 1},
        {"NUM=12abc", 12},
        {"NUM=abc", 0},
        {"NUM=-4", -4},
        {"NUM=+5", 5},
        {"NUM= 7 ", 7},
        {"NUM=\"8\"", 8},
        {"NUM=0x10", 0},
        {"NUM=0b101", 0},
        {"NUM=99999999999", INT_MAX},
        {"NUM=-99999999999", INT_MIN},
        {"NUM=007", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadBytes(std::string("[SETUP]\n") + c.line + "\n").num, c.num) << c.line;
    // The same file is loaded twice for two fields: "x1" gives 0 because parsing stops at the
    // letter, and "3rd" gives 3.
    EXPECT_EQ(LoadBytes("[SETUP]\nCLASSIC=x1\n[RES]\nNetTest=3rd\n").classicWorkspace, 0);
    EXPECT_EQ(LoadBytes("[SETUP]\nCLASSIC=x1\n[RES]\nNetTest=3rd\n").netTest, 3);
}

TEST(LoadSetupConfig, TextColourTakesTheLowEightBits)
{
    // Each channel keeps the low eight bits of its parsed int: 300 = 256 + 44 gives 44, 256 gives
    // 0, -1 gives 0xFF = 255, 511 = 0x1FF gives 255, and "red" gives 0.
    struct Case {
        const char* lines;
        COLORREF colour;
    } cases[] = {
        {"", RGB(0, 0, 0)},
        {"TEXTCLRR=255\nTEXTCLRG=128\nTEXTCLRB=1\n", RGB(255, 128, 1)},
        {"TEXTCLRR=300\n", RGB(44, 0, 0)},
        {"TEXTCLRG=256\nTEXTCLRB=-1\n", RGB(0, 0, 255)},
        {"TEXTCLRR=red\nTEXTCLRB=511\n", RGB(0, 0, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadBytes(std::string("[SETUP]\n") + c.lines).textColor, c.colour) << c.lines;
}

TEST(LoadSetupConfig, SubPackagesFollowTheCount)
{
    // Value-initialised, so it carries SubPackage's default member values; the first case shows
    // these match an absent section: empty strings, check 0, enable 1.
    const SubPackage empty{};
    const SubPackage fonts{L"Fonts", L"More fonts", L"fonts.msi", 1, 0};
    // With count 11, sections sub1 to sub11 are read. Only sub10 and sub11 exist, because [sub01]
    // is not [sub1], so indices 0 to 8 stay empty.
    std::vector<SubPackage> tenAndEleven(11, empty);
    tenAndEleven[9] = {L"ten", L"", L"", 0, 1};
    tenAndEleven[10] = {L"eleven", L"", L"", 0, 1};
    const std::string sub1 = "[sub1]\nname=Fonts\ndescription=More fonts\npackage=fonts.msi\ncheck=1\nenable=0\n";

    struct Case {
        std::string ini;
        std::vector<SubPackage> expected;
        const char* why;
    } cases[] = {
        {"[packnum]\ncount=2\n" + sub1, {fonts, empty}, "count 2, only sub1: the second is empty, check 0, enable 1"},
        {"[packnum]\ncount=1\n" + sub1 + "[sub2]\nname=x\n", {fonts}, "sections beyond the count are not read"},
        {"[packnum]\ncount=0\n" + sub1, {}, "count 0"},
        {"[packnum]\ncount=-3\n" + sub1, {}, "negative count"},
        {"[packnum]\ncount=abc\n" + sub1, {}, "count without digits"},
        {sub1, {}, "no [packnum]"},
        {"[packnum]\ncount=11\n[sub01]\nname=leading zero\n[sub10]\nname=ten\n[sub11]\nname=eleven\n", tenAndEleven,
         "sub10, sub11: decimal, no leading zeros"},
        {"[packnum]\ncount=1\n[sub1]\ncheck=yes\nenable=\n", {{L"", L"", L"", 0, 1}}, "garbage check, empty enable"},
        {"[packnum]\ncount=1\n[SUB1]\nNAME=upper\n", {{L"upper", L"", L"", 0, 1}}, "names ignore letter case"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadBytes(c.ini).subPackages, c.expected) << c.why;
}

TEST(LoadSetupConfig, AbsurdCountIsCapped)
{
    // Both INT_MAX and an overflowing count, which clamps to INT_MAX, are cut to kMaxSubPackages
    // entries.
    EXPECT_EQ(LoadBytes("[packnum]\ncount=2147483647\n").subPackages.size(), static_cast<size_t>(kMaxSubPackages));
    EXPECT_EQ(LoadBytes("[packnum]\ncount=99999999999999\n").subPackages.size(),
              static_cast<size_t>(kMaxSubPackages));
}

TEST(LoadSetupConfig, LongValuesKeepTheirFirst259Characters)
{
    std::string v300;
    // Letters a..z repeat, so the 259th character is 'y' (258 % 26 = 24). No trimming or
    // lower-casing alters the kept prefix, not even in targetDir or language.
    for (int i = 0; i < 300; ++i) v300 += static_cast<char>('a' + i % 26);
    const std::wstring first259(v300.begin(), v300.begin() + 259);
    const std::string v259 = v300.substr(0, 259);
    const std::string v260 = v300.substr(0, 260);
    // VERSION holds exactly 259 characters and package holds 260, so the limit is checked at its
    // edge as well as far past it.
    const SetupConfig config = LoadBytes("[SETUP]\nCOMPANYNAME=" + v300 + "\nVERSION=" + v259 + "\n[x64]\nSETUP_DEST=" +
                                         v300 + "\n[RES]\nLANGUAGE=" + v300 + "\n[packnum]\ncount=1\n[sub1]\nname=" +
                                         v300 + "\npackage=" + v260 + "\n[MigrateCustomSettings]\nEXPORT=" + v300 +
                                         "\n[InfoCollection]\nGlobalServer=" + v300 + "\n");
    for (const std::wstring* field : {&config.companyName, &config.version, &config.targetDir, &config.language,
                                      &config.subPackages.at(0).name, &config.subPackages.at(0).package,
                                      &config.migrateExport, &config.globalServer})
        EXPECT_EQ(*field, first259);
}

TEST(LoadSetupConfig, MissingFileFillsNothing)
{
    test::ScopedFolder folder;
    SetupConfig config;
    config.is64BitOs = true;
    config.companyName = L"kept";
    config.num = 9;
    config.subPackages = {{L"kept", L"", L"", 1, 1}};
    const SetupConfig before = config;
    // A missing file, whether its folder exists or not, makes the load return false without
    // touching any field.
    EXPECT_FALSE(LoadSetupConfig(config, folder / L"Setup.ini"));
    EXPECT_TRUE(config == before);
    EXPECT_FALSE(LoadSetupConfig(config, folder / L"missing\\Setup.ini"));
    EXPECT_TRUE(config == before);
}

TEST(LoadSetupConfig, ReadsUtf16WithByteOrderMark)
{
    test::ScopedFolder folder;
    const std::wstring path = folder / L"Setup.ini";
    // LANGUAGE=ZH_CN also checks that lower-casing and the LCID match work on text read from
    // UTF-16.
    test::WriteUtf16File(path, L"[SETUP]\r\nCOMPANYNAME=\x6CF0\x745E\x6280\x672F\r\nNUM=4\r\n[RES]\r\nLANGUAGE=ZH_CN\r\n"
                               L"[packnum]\r\ncount=1\r\n[sub1]\r\nname=\x5B57\x4F53\r\n");
    SetupConfig config;
    ASSERT_TRUE(LoadSetupConfig(config, path));
    EXPECT_EQ(config.companyName, L"\x6CF0\x745E\x6280\x672F");
    EXPECT_EQ(config.num, 4);
    EXPECT_EQ(config.lcid, L"2052");
    ASSERT_EQ(config.subPackages.size(), 1u);
    EXPECT_EQ(config.subPackages[0].name, L"\x5B57\x4F53");
}

TEST(LoadSetupConfig, ReadsAnsiInTheSystemCodePage)
{
    // Text outside ASCII that the system code page can hold.
    const std::wstring company = ::GetACP() == 936 ? L"\x6CF0\x745E" : L"Caf\xE9 M\xFCller \xC5";
    // With a null buffer and size 0 the call only measures; lossy reports whether any character
    // would need the default substitute, and then the test is skipped rather than failed.
    BOOL lossy = FALSE;
    ::WideCharToMultiByte(CP_ACP, 0, company.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (lossy) GTEST_SKIP() << "code page " << ::GetACP() << " cannot hold the sample text";

    test::ScopedFolder folder;
    const std::wstring path = folder / L"Setup.ini";
    // An ANSI file carries no byte-order mark, so the loader must decode it in the system code
    // page.
    test::WriteAnsiFile(path, L"[SETUP]\r\nCOMPANYNAME=" + company + L"\r\n[x64]\r\nSETUP_DEST=D:\\" + company + L"\r\n");
    SetupConfig config;
    config.is64BitOs = true;
    ASSERT_TRUE(LoadSetupConfig(config, path));
    EXPECT_EQ(config.companyName, company);
    EXPECT_EQ(config.targetDir, L"D:\\" + company);
}

TEST(LoadSetupConfig, FileBesideTheProgram)
{
    // Setup.ini is looked up in the folder of the running program.
    EXPECT_EQ(SetupIniPath(), test::TestProgramFolder() + L"\\Setup.ini");
}

} // namespace
} // namespace quenx
