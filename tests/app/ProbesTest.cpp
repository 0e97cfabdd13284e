/*
 * Tests the environment probes the setup relies on: system bitness, administrator rights, the .NET
 * Framework version, the bitness of the program registered as excel.exe, and free disk space.
 * Registry probes run against a scoped registry built per case, and file probes against bytes
 * written into a scoped folder, so each case controls exactly what the probe sees. The .NET tests
 * follow the chain from candidate names through normalisation and picking to a version code, then
 * run the whole search over an NDP tree. The free-space tests cover both the pure decision and the
 * reporting, which shows a message box when space is short or unknown.
 */
#include "app/MessageTable.h"
#include "app/Probes.h"
#include "framework/Paths.h"
#include "framework/WinApp.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace quenx {
namespace {

// Root of the .NET Framework setup tree that FindNetFrameworkVersion searches; each case builds
// its subkeys below it.
const std::wstring kNdp = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP";
// App Paths entry whose Path value names the folder holding the program file that the bitness
// probe reads.
const std::wstring kExcelAppPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\excel.exe";

TEST(IsNativeOs64Bit, Wine64IsAmd64)
{
    // The tests run on a 64-bit system, so this must hold.
    EXPECT_TRUE(IsNativeOs64Bit());
}

TEST(IsUserAdmin, WineTokenIsElevatedAndAdministrator)
{
    EXPECT_TRUE(IsUserAdmin());
    EXPECT_TRUE(IsUserAdminOnVersion(0x0601)) << "elevation";
    EXPECT_TRUE(IsUserAdminOnVersion(0x0600)) << "elevation from 6.0 on";
    EXPECT_TRUE(IsUserAdminOnVersion(0x0501)) << "Administrators group before 6.0";
}

// ---- .NET Framework ----------------------------------------------------------------------------

TEST(NetVersion, NormaliseCandidate)
{
    struct Case {
        const wchar_t* candidate;
        const wchar_t* normalised;
    } cases[] = {
        {L"v3.5", L"3.5"},    {L"v2.0.50727", L"2.0.5"}, {L"4.8.09032", L"4.8.0"}, {L"4.0", L"4.0"},
        {L"v", L""},          {L"", L""},                {L"\xC4" L"1.2", L"1.2"}, {L"12345", L"12345"},
        {L"123456", L"12345"}, {L"vv4.8", L"v4.8"},
    };
    // From the cases: one leading v is removed, at most five characters are kept ("v2.0.50727"
    // gives "2.0.5"), and a second v stays.
    for (const auto& c : cases) EXPECT_EQ(NormaliseNetCandidate(c.candidate), c.normalised) << c.candidate;
}

TEST(NetVersion, PickFromTheGreatestCandidate)
{
    struct Case {
        std::set<std::wstring> normalised;
        const wchar_t* picked;
    } cases[] = {
        {{}, L""},
        {{L"3.0"}, L"3.5"},  // no table key inside: the first key
        {{L"2.0.5", L"3.5"}, L"3.5"},
        {{L"2.0.5"}, L"3.5"},
        {{L"4.0.3"}, L"4.0"},
        {{L"3.5", L"4.8.0"}, L"4.8"},
        {{L"4.0.3", L"4.5.5"}, L"4.5"},
        {{L"4.7.0", L"4.6.0"}, L"4.7"},
        {{L"10.0", L"4.6.0"}, L"4.6"},  // plain code-unit order: "4..." is greater than "10..."
        {{L"9.9"}, L"3.5"},
    };
    // The greatest candidate by code-unit order is matched against the table keys, so "4.5.5"
    // gives "4.5". A candidate with no table key inside it, such as "9.9", gives the first key,
    // "3.5", and an empty set gives an empty result.
    for (const auto& c : cases) EXPECT_EQ(PickNetVersion(c.normalised), c.picked) << testing::PrintToString(c.normalised);
}

TEST(NetVersion, CodeOfEachClass)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"3.5", L"35"}, {L"4.0", L"40"}, {L"4.5", L"45"}, {L"4.6", L"46"}, {L"4.7", L"47"},
        {L"4.8", L"48"}, {L"", L""},      {L"3.0", L""},   {L"4.8.0", L""},
    };
    // Only exact table keys get a code, which is the key without its dot; a three-part version
    // gets none.
    for (const auto& [version, code] : cases) EXPECT_EQ(NetVersionCode(version), code) << version;
    ASSERT_EQ(NetVersionTable().size(), 6u);
    EXPECT_STREQ(NetVersionTable().front().key, L"3.5");
}

struct NdpKey {
    const wchar_t* path;     // below NDP
    const wchar_t* version;  // "Version" value; none when null
    // Type of the Version value; for REG_DWORD the test stores the number 48 instead of the text.
    DWORD type = REG_SZ;
};

TEST(FindNetFrameworkVersion, NdpTrees)
{
    struct Case {
        bool ndpExists;
        std::vector<NdpKey> keys;
        const wchar_t* netVersion;
        const char* why;
    } cases[] = {
        {true, {{L"v2.0.50727", nullptr}, {L"v3.5", nullptr}}, L"3.5", "2.0 and 3.5"},
        {true, {{L"v2.0.50727", nullptr}, {L"v3.0", nullptr}}, L"3.5", "2.0 and 3.0: no key inside 3.0, the first"},
        {true, {}, L"", "empty NDP"},
        {false, {}, L"", "no NDP key"},
        {true, {{L"v4\\Full", L"4.8.09032"}}, L"4.8", "4.8"},
        {true, {{L"v4\\Full", L"4.0.30319"}}, L"4.0", "4.0"},
        {true, {{L"v4\\Client", L"4.6.01055"}}, L"4.6", "4.6"},
        {true, {{L"v1.1.4322", nullptr}}, L"", "1.1 ignored"},
        {true, {{L"CDF", nullptr}, {L"1033", nullptr}}, L"", "names without v ignored"},
        {true, {{L"V3.5", nullptr}}, L"3.5", "letter case of the name"},
        {true, {{L"v2.0.50727", nullptr}, {L"v3.5", nullptr}, {L"v4\\Client", L"4.7.03062"}, {L"v4\\Full", L"4.7.03062"}},
         L"4.7", "mixed: the greatest wins"},
        {true, {{L"v3.5", nullptr}, {L"v4.0\\Client", L"4.0.0.0"}, {L"v4\\Full", L"4.5.51209"}}, L"4.5",
         "v4.0 and v4 side by side"},
        {true, {{L"v4\\Full", nullptr}}, L"", "v4 without versions"},
        {true, {{L"v4\\Full", nullptr}, {L"v3.5", nullptr}}, L"3.5", "v4 without versions beside 3.5"},
        {true, {{L"v4\\Full", L"", REG_SZ}}, L"", "empty version dropped"},
        {true, {{L"v4\\Full", L"4.8", REG_DWORD}}, L"", "a version that is no string"},
        {true, {{L"v4", L"4.8.1"}}, L"", "a Version of v4 itself is not read, only of its subkeys"},
        {true, {{L"vx", nullptr}, {L"v", nullptr}}, L"", "no digit after v reads as 0"},
        {true, {{L"Dev4\\Full", L"4.8.1"}}, L"4.8", "the first v anywhere in the name"},
    };
    // Each case builds its own NDP tree in a fresh registry.
    for (const auto& c : cases) {
        test::ScopedRegistry registry;
        if (c.ndpExists) registry.CreateKey(kNdp);
        for (const auto& key : c.keys) {
            const std::wstring path = kNdp + L"\\" + key.path;
            if (!key.version) registry.CreateKey(path);
            else if (key.type == REG_DWORD) registry.SetDword(path, L"Version", 48);
            else registry.SetString(path, L"Version", key.version, key.type);
        }
        SetupConfig config;
        // A stale value that must be replaced, by an empty string when nothing is found.
        config.netVersion = L"stale";
        const bool found = FindNetFrameworkVersion(config);
        EXPECT_EQ(config.netVersion, c.netVersion) << c.why;
        // The return value must agree with whether a version was found.
        EXPECT_EQ(found, !config.netVersion.empty()) << c.why;
    }
}

// ---- Excel bitness -----------------------------------------------------------------------------

// A program file as far as the probe reads it: DOS header, then "PE\0\0" and the machine field.
std::string ProgramImage(unsigned machine, std::uint32_t headerAt = 0x80)
{
    // Just long enough for the signature and the 20-byte file header that follows it: 0x80 + 24 =
    // 152 bytes.
    std::string bytes(headerAt + 24, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Writes the header offset little-endian at byte 60, where the DOS header keeps it.
    for (int i = 0; i < 4; ++i) bytes[60 + i] = static_cast<char>((headerAt >> (8 * i)) & 0xFF);
    bytes.replace(headerAt, 4, "PE\0\0", 4);
    bytes[headerAt + 4] = static_cast<char>(machine & 0xFF);
    bytes[headerAt + 5] = static_cast<char>(machine >> 8);
    return bytes;
}

std::string WithHeaderOffset(std::uint32_t headerAt)
{
    // A valid i386 image whose header offset is then overwritten, to test offsets that point past
    // the end of the file.
    std::string bytes = ProgramImage(0x014C);
    for (int i = 0; i < 4; ++i) bytes[60 + i] = static_cast<char>((headerAt >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(ReadProgramBitness, MachineField)
{
    test::ScopedFolder folder;
    const std::wstring path = folder / L"program.exe";
    // Cut at 0x90 = 144 bytes, the image still holds the signature and the machine field at
    // 0x80..0x85. No bitness is expected anyway, so a file header cut short is refused even with
    // its machine field intact.
    struct Case {
        std::string bytes;
        std::optional<int> bits;
        const char* why;
    } cases[] = {
        {ProgramImage(0x014C), 32, "i386"},
        {ProgramImage(0x8664), 64, "AMD64"},
        {ProgramImage(0x0200), 64, "IA-64"},
        {ProgramImage(0xAA64), std::nullopt, "ARM64 is unknown here"},
        {ProgramImage(0x0000), std::nullopt, "zero"},
        {ProgramImage(0x8664, 0x40), 64, "header right after the DOS header"},
        {ProgramImage(0x014C).substr(0, 40), std::nullopt, "shorter than the DOS header"},
        {ProgramImage(0x014C).substr(0, 0x90), std::nullopt, "file header cut short"},
        {WithHeaderOffset(0x7FFFFFFE), std::nullopt, "offset beyond the end"},
        {WithHeaderOffset(0xFFFFFFFF), std::nullopt, "offset at the 32-bit limit"},
        {"", std::nullopt, "empty file"},
    };
    for (const auto& c : cases) {
        // The same path is rewritten for each case.
        test::WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadProgramBitness(path), c.bits) << c.why;
    }
    EXPECT_EQ(ReadProgramBitness(folder / L"missing.exe"), std::nullopt);
    EXPECT_EQ(ReadProgramBitness(folder.Path()), std::nullopt) << "a folder";
    // The test program itself must read as its own pointer width: 64 for 8-byte pointers.
    EXPECT_EQ(ReadProgramBitness(ModuleFilePath()), static_cast<int>(sizeof(void*) * 8)) << "the running test program";
}

// How far the Excel.Application class registration goes: absent, without CurVer, CurVer without
// its default value, or complete.
enum class ExcelClass { Missing, NoCurVer, CurVerWithoutDefault, Registered };
// State of the App Paths entry and of the folder its Path value names. Long adds a 128-character
// component, so the path exceeds 127 characters.
enum class AppFolder { NoKey, NoValue, Missing, Existing, Long };

TEST(ProbeOfficeBitness, RegistryAndProgramFile)
{
    // Where the probe fails, officeIs64Bit keeps its initial value, as the unknown-machine case
    // shows by starting from 1 and ending at 1.
    struct Case {
        ExcelClass excel;
        AppFolder folder;
        std::string exe;  // excel.exe in the folder; none when empty
        int initial;
        bool result;
        int officeIs64Bit;
        const char* why;
    } cases[] = {
        {ExcelClass::Registered, AppFolder::Existing, ProgramImage(0x014C), 1, true, 0, "32-bit Excel"},
        {ExcelClass::Registered, AppFolder::Existing, ProgramImage(0x8664), 0, true, 1, "64-bit Excel (AMD64)"},
        {ExcelClass::Registered, AppFolder::Existing, ProgramImage(0x0200), 0, true, 1, "64-bit Excel (IA-64)"},
        {ExcelClass::Registered, AppFolder::Existing, ProgramImage(0x01C4), 1, false, 1, "unknown machine"},
        {ExcelClass::Registered, AppFolder::Existing, ProgramImage(0x8664).substr(0, 100), 0, false, 0, "truncated"},
        {ExcelClass::Registered, AppFolder::Existing, "", 0, false, 0, "no excel.exe in the folder"},
        {ExcelClass::Registered, AppFolder::Missing, ProgramImage(0x8664), 0, false, 0, "folder missing"},
        {ExcelClass::Registered, AppFolder::Long, ProgramImage(0x8664), 0, false, 0, "folder over 127 characters"},
        {ExcelClass::Registered, AppFolder::NoValue, ProgramImage(0x8664), 0, false, 0, "no Path value"},
        {ExcelClass::Registered, AppFolder::NoKey, ProgramImage(0x8664), 0, false, 0, "no App Paths key"},
        {ExcelClass::NoCurVer, AppFolder::Existing, ProgramImage(0x8664), 0, false, 0, "CurVer missing"},
        {ExcelClass::CurVerWithoutDefault, AppFolder::Existing, ProgramImage(0x8664), 0, false, 0,
         "CurVer without its default value"},
        {ExcelClass::Missing, AppFolder::Existing, ProgramImage(0x8664), 0, false, 0, "Excel not registered"},
    };
    for (const auto& c : cases) {
        test::ScopedRegistry registry;
        test::ScopedFolder root;
        if (c.excel == ExcelClass::Registered)
            registry.SetClassesString(L"Excel.Application\\CurVer", nullptr, L"Excel.Application.16");
        if (c.excel == ExcelClass::CurVerWithoutDefault)
            registry.SetClassesString(L"Excel.Application\\CurVer", L"other", L"Excel.Application.16");
        if (c.excel == ExcelClass::NoCurVer)
            registry.SetClassesString(L"Excel.Application\\CLSID", nullptr, L"{00024500-0000-0000-C000-000000000046}");

        std::wstring folder = root.Path();
        if (c.folder == AppFolder::Long) folder += L"\\" + std::wstring(128, L'l');
        // A missing folder is never created and gets no program file.
        if (c.folder == AppFolder::Missing) folder += L"\\gone";
        else std::filesystem::create_directories(folder);
        if (!c.exe.empty() && c.folder != AppFolder::Missing) test::WriteBytes(folder + L"\\excel.exe", c.exe);
        // NoValue sets only the default value, not Path, so the probe must not use the default
        // value.
        if (c.folder == AppFolder::NoValue) registry.SetString(kExcelAppPath, nullptr, folder + L"\\excel.exe");
        if (c.folder != AppFolder::NoKey && c.folder != AppFolder::NoValue)
            registry.SetString(kExcelAppPath, L"Path", folder);

        SetupConfig config;
        config.officeIs64Bit = c.initial;
        EXPECT_EQ(ProbeOfficeBitness(config), c.result) << c.why;
        EXPECT_EQ(config.officeIs64Bit, c.officeIs64Bit) << c.why;
    }
}

TEST(ProbeOfficeBitness, FolderOf127CharactersStillFits)
{
    test::ScopedRegistry registry;
    test::ScopedFolder root;
    // The root, a backslash and 126 minus the root's length in characters give exactly 127, the
    // longest folder the probe accepts.
    const std::wstring folder = root.Path() + L"\\" + std::wstring(126 - root.Path().size(), L's');
    ASSERT_EQ(folder.size(), 127u);
    std::filesystem::create_directories(folder);
    test::WriteBytes(folder + L"\\excel.exe", ProgramImage(0x8664));
    registry.SetClassesString(L"Excel.Application\\CurVer", nullptr, L"Excel.Application.16");
    registry.SetString(kExcelAppPath, L"Path", folder);
    SetupConfig config;
    EXPECT_TRUE(ProbeOfficeBitness(config));
    EXPECT_EQ(config.officeIs64Bit, 1);
}

// ---- Free space --------------------------------------------------------------------------------

TEST(FreeSpace, DecisionAtTheLimit)
{
    // 524288000 bytes, that is 500 × 1024 × 1024, is the smallest amount judged enough; one byte
    // less is short.
    struct Case {
        std::optional<std::uint64_t> freeBytes;
        int verdict;
        const wchar_t* message;  // none when null
    } cases[] = {
        {std::nullopt, kFreeSpaceUnknown, builtin::kDiskSpaceFailed.data()},
        {0, kFreeSpaceShort, builtin::kNotEnoughSpace.data()},
        {524287999, kFreeSpaceShort, builtin::kNotEnoughSpace.data()},
        {524288000, kFreeSpaceEnough, nullptr},
        {std::numeric_limits<std::uint64_t>::max(), kFreeSpaceEnough, nullptr},
    };
    for (const auto& c : cases) {
        const std::string what = c.freeBytes ? std::to_string(*c.freeBytes) : "query failed";
        EXPECT_EQ(DecideFreeSpace(c.freeBytes), c.verdict) << what;
        test::MessageBoxRecorder boxes;
        // ReportFreeSpace must return the same verdict as DecideFreeSpace, adding a box only when
        // space is short or unknown.
        EXPECT_EQ(ReportFreeSpace(c.freeBytes), c.verdict) << what;
        if (!c.message) {
            EXPECT_TRUE(boxes.Calls().empty()) << what;
            continue;
        }
        ASSERT_EQ(boxes.Calls().size(), 1u) << what;
        // The message id follows the verdict, with the built-in text as the fallback.
        const UINT id = c.verdict == kFreeSpaceUnknown ? kMsgDiskSpaceFailed : kMsgNotEnoughSpace;
        EXPECT_EQ(boxes.Calls()[0].text, LoadMessage(id, c.message)) << what;
        EXPECT_EQ(boxes.Calls()[0].caption, CWinApp::Title()) << what;
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_OK)) << what;
    }
}

TEST(FreeSpace, RealDrive)
{
    // Both the bare drive and its root form are accepted.
    for (const std::wstring root : {L"C:", L"C:\\"}) {
        test::MessageBoxRecorder boxes;
        const auto freeBytes = QueryFreeBytes(root);
        ASSERT_TRUE(freeBytes.has_value());
        const int verdict = CheckFreeSpace(root);
        // The expected verdict is worked out from the same query, so the test holds whatever the
        // drive's actual free space.
        EXPECT_EQ(verdict, *freeBytes >= kRequiredFreeBytes ? kFreeSpaceEnough : kFreeSpaceShort);
        if (verdict == kFreeSpaceShort) {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, LoadMessage(kMsgNotEnoughSpace, builtin::kNotEnoughSpace));
        } else {
            EXPECT_TRUE(boxes.Calls().empty());
        }
    }
}

TEST(FreeSpace, DriveThatDoesNotExist)
{
    const DWORD drives = ::GetLogicalDrives();
    wchar_t letter = L'Y';
    while (letter > L'D' && (drives & (1u << (letter - L'A')))) --letter;
    ASSERT_FALSE(drives & (1u << (letter - L'A'))) << "every drive letter is taken";
    const std::wstring root = std::wstring(1, letter) + L":";

    test::MessageBoxRecorder boxes;
    // A drive that does not exist counts as unknown, not short, and gets the disk-space failure
    // message.
    EXPECT_EQ(CheckFreeSpace(root), kFreeSpaceUnknown);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, LoadMessage(kMsgDiskSpaceFailed, builtin::kDiskSpaceFailed));
    EXPECT_EQ(boxes.Calls()[0].caption, CWinApp::Title());
}

} // namespace
} // namespace quenx
