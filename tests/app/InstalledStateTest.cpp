/*
 * Tests how the product's installed state is read from its uninstall entry and how the product
 * setup key is written. Each test or case works inside a scoped registry set up anew. Values are
 * stored byte for byte through StoreRaw, which reads them back to prove the registry kept them
 * unchanged, so cases can feed malformed types, lengths and terminators. ReadInstalledState is
 * checked for the installed flag, the bitness, the target folder and the mode it derives.
 * WriteProductKey is checked for the values it stores and for the message box it shows when the
 * key cannot be created.
 */
#include "app/InstalledState.h"
#include "app/MessageTable.h"
#include "framework/Registry.h"
#include "framework/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quenx {
namespace {

using namespace std::string_view_literals;

// A registry value exactly as stored: type and bytes.
struct RawValue {
    // Compared along with the bytes, so a case fails when the type differs even though the bytes
    // match.
    DWORD type = REG_NONE;
    std::string bytes;
    bool operator==(const RawValue&) const = default;
};

// The code units of `text` as they are, no terminator added.
RawValue Chars(std::wstring_view text, DWORD type = REG_SZ)
{
    // Reinterprets the wide characters as raw bytes; with a 2-byte wchar_t, L"x86" gives 6 bytes.
    return {type, std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t))};
}

// A well-formed string value: the text and one terminating zero character.
RawValue Sz(std::wstring_view text, DWORD type = REG_SZ)
{
    RawValue value = Chars(text, type);
    // Adds one zero code unit, so Sz(L"x86") is 8 bytes long.
    value.bytes.append(sizeof(wchar_t), '\0');
    return value;
}

RawValue Dword(DWORD number)
{
    // Keeps the number in the machine's byte order, the way a REG_DWORD value holds it.
    return {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

std::optional<RawValue> ReadRaw(const std::wstring& path, const wchar_t* name)
{
    UniqueKey key = OpenHklmKey(path, KEY_READ);
    if (!key) return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // The first call passes no buffer and only learns the size. A missing key or value gives
    // nullopt rather than an empty value, so a case can tell absent from empty.
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::string bytes(size, '\0');
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The second call reports how many bytes it actually wrote, and the result keeps exactly that
    // many.
    bytes.resize(size);
    return RawValue{type, bytes};
}

// Stores the value byte for byte. The registry adds a terminator to a string value whose next code
// unit in memory is zero, so the bytes are followed by non-zero padding that is not stored.
void StoreRaw(test::ScopedRegistry& registry, const std::wstring& path, const wchar_t* name, const RawValue& value)
{
    const std::string padded = value.bytes + "\x51\x51\x51\x51";
    // Only the unpadded length is passed, so the padding stays in memory after the stored bytes
    // and is never written.
    registry.SetBytes(path, name, value.type, padded.data(), static_cast<DWORD>(value.bytes.size()));
    // Stops the case on a mismatch, since a value the registry altered would test something else.
    ASSERT_EQ(ReadRaw(path, name), value) << "the registry changed the test value";
}

// The entry name joins the display name and the language from ConfigBeforeReading with an
// underscore.
const std::wstring kEntry = std::wstring(kUninstallRoot) + L"\\Corvane2020_zh_cn";

SetupConfig ConfigBeforeReading()
{
    SetupConfig config;
    config.displayName = L"Corvane2020";
    config.language = L"zh_cn";
    config.targetDir = L"C:\\Before";
    return config;  // mode Remove, not installed
}

TEST(ReadInstalledState, UninstallEntryKeyName)
{
    EXPECT_EQ(UninstallKeyPath(ConfigBeforeReading()),
              L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane2020_zh_cn");
}

TEST(ReadInstalledState, EntryValues)
{
    // With its terminator, Sz(w259) holds 260 code units; the cases expect that to be accepted and
    // one character more to be rejected.
    const std::wstring w259(259, L'p');
    const std::wstring w260(260, L'p');
    const std::wstring w300(300, L'p');
    // Platform limits are counted in bytes: 129 characters plus the terminator are 260 bytes and
    // accepted, 130 give 262 and are rejected. An odd byte length is rejected too: the 14 bytes of
    // "C:\Odd" and its terminator, plus one, make 15.
    struct Case {
        bool entry;
        std::optional<RawValue> platform;
        std::optional<RawValue> location;
        bool installed;
        bool installedIs64Bit;
        std::wstring targetDir;
        const char* why;
    } cases[] = {
        {false, {}, {}, false, false, L"C:\\Before", "no entry"},
        {true, {}, {}, false, false, L"C:\\Before", "entry without values"},
        {true, {}, Sz(L"C:\\Corvane"), false, false, L"C:\\Before", "Platform missing"},
        {true, Sz(L"x86"), Sz(L"C:\\Corvane"), true, false, L"C:\\Corvane", "x86 edition"},
        {true, Sz(L"X86"), Sz(L"C:\\Corvane"), true, true, L"C:\\Corvane", "X86 is not x86"},
        {true, Sz(L""), Sz(L"C:\\Corvane"), true, true, L"C:\\Corvane", "empty Platform"},
        {true, Sz(L"x64"), Sz(L"C:\\Corvane"), true, true, L"C:\\Corvane", "x64 edition"},
        {true, Sz(L"x86 "), Sz(L"C:\\Corvane"), true, true, L"C:\\Corvane", "x86 with a blank"},
        {true, Sz(L"x86", REG_EXPAND_SZ), Sz(L"C:\\Corvane"), true, false, L"C:\\Corvane", "Platform expandable"},
        {true, Sz(std::wstring(129, L'x')), Sz(L"C:\\Corvane"), true, true, L"C:\\Corvane", "Platform of 260 bytes"},
        {true, Sz(std::wstring(130, L'x')), Sz(L"C:\\Corvane"), false, false, L"C:\\Before", "Platform over 260 bytes"},
        {true, Chars(L"x86"), Sz(L"C:\\Corvane"), false, false, L"C:\\Before", "Platform without terminator"},
        {true, Dword(86), Sz(L"C:\\Corvane"), false, false, L"C:\\Before", "Platform a number"},
        {true, Sz(L"x86"), {}, false, false, L"C:\\Before", "InstallLocation missing"},
        {true, Sz(L"x86"), Chars(L"C:\\NoEnd"), false, false, L"C:\\Before", "REG_SZ without terminator"},
        {true, Sz(L"x86"), Sz(L"%ProgramFiles%\\Corvane", REG_EXPAND_SZ), true, false, L"%ProgramFiles%\\Corvane",
         "REG_EXPAND_SZ, not expanded"},
        {true, Sz(L"x86"), Chars(L"C:\\Multi\0\0"sv, REG_MULTI_SZ), true, false, L"C:\\Multi", "REG_MULTI_SZ"},
        {true, Sz(L"x86"), Chars(L"C:\\Multi\0"sv, REG_MULTI_SZ), false, false, L"C:\\Before",
         "REG_MULTI_SZ with one terminator"},
        {true, Sz(L"x86"), Chars(L"\0"sv, REG_MULTI_SZ), true, false, L"", "REG_MULTI_SZ of one zero character"},
        {true, Sz(L"x86"), Chars(L"C:\\Two\0\0"sv), true, false, L"C:\\Two", "REG_SZ with two terminators"},
        {true, Sz(L"x86"), Chars(L"C:\\A\0junk\0"sv), true, false, L"C:\\A", "text up to the first terminator"},
        {true, Sz(L"x86"), RawValue{REG_SZ, Sz(L"C:\\Odd").bytes + '\0'}, false, false, L"C:\\Before",
         "odd byte length"},
        {true, Sz(L"x86"), Dword(1), false, false, L"C:\\Before", "REG_DWORD"},
        {true, Sz(L"x86"), Sz(L"C:\\Bin", REG_BINARY), false, false, L"C:\\Before", "REG_BINARY"},
        {true, Sz(L"x86"), RawValue{REG_SZ, ""}, true, false, L"", "zero length: installed, empty folder"},
        {true, Sz(L"x86"), RawValue{REG_BINARY, ""}, true, false, L"", "zero length of any type"},
        {true, Sz(L"x86"), Sz(w259), true, false, w259, "259 characters"},
        {true, Sz(L"x86"), Sz(w260), false, false, L"C:\\Before", "260 characters"},
        {true, Sz(L"x86"), Sz(w300), false, false, L"C:\\Before", "300 characters"},
    };
    // Each case gets a fresh registry, so values from one case never reach the next.
    for (const auto& c : cases) {
        test::ScopedRegistry registry;
        if (c.entry) registry.CreateKey(kEntry);
        if (c.platform) StoreRaw(registry, kEntry, L"Platform", *c.platform);
        if (c.location) StoreRaw(registry, kEntry, L"InstallLocation", *c.location);
        SetupConfig config = ConfigBeforeReading();
        ReadInstalledState(config);
        EXPECT_EQ(config.installed, c.installed) << c.why;
        // Bitness is asserted only when the entry counts as installed; otherwise the table's
        // expected value is ignored.
        if (c.installed) {
            EXPECT_EQ(config.installedIs64Bit, c.installedIs64Bit) << c.why;
        }
        // When the entry is rejected, the folder set before reading must stay. When it is
        // accepted, the folder is replaced, even by an empty string.
        EXPECT_EQ(config.targetDir, c.targetDir) << c.why;
        // The mode follows the result: installed means Remove, anything else means Install,
        // whatever ConfigBeforeReading held.
        EXPECT_EQ(config.mode, c.installed ? SetupMode::Remove : SetupMode::Install) << c.why;
    }
}

TEST(ReadInstalledState, OtherLanguageIsAnotherProduct)
{
    test::ScopedRegistry registry;
    const std::wstring english = std::wstring(kUninstallRoot) + L"\\Corvane2020_en_us";
    // Only the en_us entry exists, so reading with the zh_cn language must find nothing.
    registry.SetString(english, L"Platform", L"x86");
    registry.SetString(english, L"InstallLocation", L"C:\\English");
    SetupConfig config = ConfigBeforeReading();
    ReadInstalledState(config);
    EXPECT_FALSE(config.installed);
    EXPECT_EQ(config.mode, SetupMode::Install);
    EXPECT_EQ(config.targetDir, L"C:\\Before");

    // Changing only the language switches to the other entry name, and the same config now reads
    // as installed.
    config.language = L"en_us";
    ReadInstalledState(config);
    EXPECT_TRUE(config.installed);
    EXPECT_EQ(config.targetDir, L"C:\\English");
}

// ---- Product setup key -------------------------------------------------------------------------

SetupConfig ConfigToCommit(const std::wstring& targetDir)
{
    // Values to commit to the product key; num and netTest become DWORD values.
    SetupConfig config;
    config.companyName = L"Tellwright";
    config.targetDir = targetDir;
    config.lcid = L"2052";
    config.num = 3;
    config.netTest = 1;
    return config;
}

// The path ProductKeyPath is expected to build from the company name and the trimmed short name.
const std::wstring kProductKey = L"SOFTWARE\\Tellwright\\Corvane\\Corvane_Setup";

TEST(WriteProductKey, WritesFolderLocaleAndNumbers)
{
    test::ScopedRegistry registry;
    test::MessageBoxRecorder boxes;
    SetupConfig config = ConfigToCommit(L"D:\\Corvane 2020");
    WriteProductKey(config);
    // No message box means the write went through without reporting an error.
    EXPECT_TRUE(boxes.Calls().empty());
    // The short name comes from the message table, trimmed, with the built-in text as the
    // fallback.
    EXPECT_EQ(config.productShortName, Trim(LoadMessage(kMsgProductShortName, builtin::kProductShortName)));
    EXPECT_EQ(config.productShortName, L"Corvane");
    EXPECT_EQ(ProductKeyPath(config), kProductKey);
    EXPECT_EQ(ReadRaw(kProductKey, L"path"), Sz(L"D:\\Corvane 2020"));
    EXPECT_EQ(ReadRaw(kProductKey, L"language"), Sz(L"2052"));
    EXPECT_EQ(ReadRaw(kProductKey, L"NUM"), Dword(3));
    EXPECT_EQ(ReadRaw(kProductKey, L"NetTest"), Dword(1));
}

TEST(WriteProductKey, LastCommitWins)
{
    test::ScopedRegistry registry;
    test::MessageBoxRecorder boxes;
    SetupConfig config = ConfigToCommit(L"D:\\First");
    WriteProductKey(config);
    config.targetDir = L"E:\\Second";
    config.num = static_cast<int>(-1);  // stored as the 32-bit pattern
    WriteProductKey(config);
    EXPECT_TRUE(boxes.Calls().empty());
    // A second commit overwrites the first commit's values instead of failing on the existing key.
    EXPECT_EQ(ReadRaw(kProductKey, L"path"), Sz(L"E:\\Second"));
    EXPECT_EQ(ReadRaw(kProductKey, L"NUM"), Dword(0xFFFFFFFF));
}

TEST(WriteProductKey, KeyThatCannotBeCreated)
{
    // A key name may have at most 255 characters; Setup.ini lets COMPANYNAME have 259.
    test::ScopedRegistry registry;
    test::MessageBoxRecorder boxes;
    SetupConfig config = ConfigToCommit(L"D:\\Corvane");
    config.companyName = std::wstring(259, L'c');
    WriteProductKey(config);
    // Exactly one box, with only an OK button, reports the failure.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, LoadMessage(kMsgRegistryFailed, builtin::kRegistryFailed));
    EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    // Nothing of the key is left behind after the failure.
    EXPECT_FALSE(registry.KeyExists(L"SOFTWARE\\" + config.companyName));
    EXPECT_FALSE(ReadRaw(ProductKeyPath(config), L"path"));
}

} // namespace
} // namespace quenx
