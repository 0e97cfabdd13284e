// The whole registration of an installation on an isolated registry: the uninstall entry, the exact
// install.log bytes, and the shortcuts in the machine's shell folders.
#include "ops/Registration.h"

#include "app/InstalledState.h"
#include "framework/Registry.h"
#include "ops/Folders.h"
#include "tests/support/ShortcutPlaces.h"
#include "tests/ops_reg/LogLines.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace quenx {
namespace {

using test::FolderLines;
using test::Narrow;
using test::ShortcutLine;

// One registry value as read back: its type, its text without the terminating null, and the stored
// byte count including that null. The defaulted equality compares all three fields.
struct StoredValue {
    DWORD type = 0;
    std::wstring data;
    DWORD bytes = 0;
    bool operator==(const StoredValue&) const = default;
};

// Every value of the key (32-bit view of the redirected HKLM).
std::map<std::wstring, StoredValue> ReadValues(const std::wstring& path)
{
    // If OpenHklmKey cannot open the key, the result is an empty map rather than a failure. A
    // missing entry therefore shows up as a failed comparison against the expected values.
    std::map<std::wstring, StoredValue> values;
    const UniqueKey key = OpenHklmKey(path, KEY_READ);
    if (!key) return values;
    // Enumerates by index until RegEnumValueW returns anything but success, such as at the end of
    // the values. nameLength and size are reset on every pass because the call overwrites them
    // with the lengths it wrote.
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        BYTE data[4096];
        DWORD size = sizeof data;
        DWORD type = 0;
        if (::RegEnumValueW(key.Get(), i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        // bytes keeps the raw size, so a value's stored length, terminator included, takes part in
        // the comparison.
        StoredValue value{type, {}, size};
        // Drops the last unit as the terminator. For example, a 12-byte REG_SZ holding "abcde"
        // gives 12 / 2 - 1 = 5 characters. Data shorter than one wchar_t leaves the text empty.
        if (size >= sizeof(wchar_t))
            value.data.assign(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t) - 1);
        values[name] = value;
    }
    return values;
}

StoredValue String(const std::wstring& data)
{
    // Builds the form a terminated REG_SZ takes when read back. For L"x64" the size is (3 + 1) * 2
    // = 8 bytes, the same as ReadValues reports.
    return StoredValue{REG_SZ, data, static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))};
}

class RegistrationTest : public ::testing::Test {
protected:
    // Sets every config field that feeds the uninstall key, the transplant arguments and the
    // migration shortcut names. The expected values and log lines below are built from these
    // fields.
    RegistrationTest()
    {
        // The display name comes from the scoped shortcut places, so the product folder and the
        // link names are unique to this run.
        config.displayName = places_.Name();
        config.language = L"zh_cn";
        config.targetDir = target_.Path();
        // With setupIs64Bit at 1, Platform is written as x64 and the installed state reads back as
        // 64-bit. The edition test sets 0 and gets x86.
        config.setupIs64Bit = 1;
        config.companyName = L"Tellwright";
        config.productShortName = L"Corvane";
        config.migrateFolderName = L"Migrate";
        config.migratePrevious = L"Previous";
        config.migrateExport = L"Export";
        config.migrateImport = L"Import";
        config.migrateVersion = L"2020";
    }
    std::string Log() const { return test::ReadBytes(target_ / L"install.log"); }
    // Appends a name that already starts with a separator to the target folder.
    std::wstring Dir(const wchar_t* file) const { return target_.Path() + file; }
    std::wstring InProduct(const std::wstring& name) const { return places_.ProductFolder() + L"\\" + name + L".lnk"; }

    // The install.log of one registration, with the shortcut names `names` (2008, 2019, 2043).
    std::string ExpectedLog(const std::wstring& key, const std::map<UINT, std::wstring>& texts)
    {
        // Every registry entry in the log names the full HKEY_LOCAL_MACHINE path in quotes,
        // followed by a space.
        const std::wstring head = L"\"HKEY_LOCAL_MACHINE\\" + key + L"\" ";
        auto reg = [&](const wchar_t* name, const std::wstring& data) {
            return test::LogLine(L"WriteRegStr: " + head + L"\"" + name + L"\"=\"" + data + L"\"");
        };
        const std::wstring product = places_.ProductFolder();
        const std::wstring migrate = product + L"\\" + config.migrateFolderName;
        // Builds the expected log in the order the registration writes it. First come seven
        // strings, then Version as a DWORD shown as quoted text. The desktop link, the product
        // folder and its links, the migration folder and its three links, and the uninstaller's
        // file entries follow.
        std::string log = reg(L"DisplayName", config.displayName) + reg(L"InstallLocation", target_.Path()) +
                          reg(L"DisplayIcon", Dir(L"\\quenx.exe")) + reg(L"UninstallString", Dir(L"\\setup.exe")) +
                          reg(L"Platform", L"x64") + reg(L"Publisher", texts.at(1997)) +
                          reg(L"HelpLink", texts.at(1998)) +
                          test::LogLine(L"WriteRegDWORD: " + head + L"\"Version\"=\"56\"");
        log += ShortcutLine(places_.Desktop() + L"\\" + config.displayName + L".lnk", Dir(L"\\quenx.exe"));
        // The product folder is made and logged just before its first link. Its FolderLines
        // therefore sit between the desktop link and the product-folder links.
        log += FolderLines(product) + ShortcutLine(InProduct(config.displayName), Dir(L"\\quenx.exe"));
        log += ShortcutLine(InProduct(texts.at(2008)), Dir(L"\\setup.exe"));
        log += ShortcutLine(InProduct(texts.at(2019)), Dir(L"\\doconv.exe"));
        log += ShortcutLine(InProduct(texts.at(2043)), Dir(L"\\ToolpalettesImporter.exe"));
        // The migration links go in a subfolder named by migrateFolderName, with link names taken
        // from migratePrevious, migrateExport and migrateImport. Their log lines carry no
        // arguments.
        log += FolderLines(migrate) + ShortcutLine(migrate + L"\\Previous.lnk", Dir(L"\\cfgTransplant.exe"));
        log += ShortcutLine(migrate + L"\\Export.lnk", Dir(L"\\cfgrestore.exe"));
        log += ShortcutLine(migrate + L"\\Import.lnk", Dir(L"\\cfgrestore.exe"));
        log += test::LogLine(L"File: overwriteflag=4, allowskipfilesflag=0, name=\"QUninstall\"");
        // The uninstaller written into the target folder is logged together with the number it
        // reports.
        log += test::LogLine(L"File: wrote 341000 to \"" + Dir(L"\\QUninstall") + L"\"");
        return log;
    }

    test::ScopedRegistry registry_;
    // A unique product name per run keeps links and folders left by other runs out of this test's
    // paths.
    test::ScopedShortcutPlaces places_{test::UniqueProductName(L"QuenxReg")};
    test::ScopedFolder target_;
    test::MessageBoxRecorder boxes_;
    SetupConfig config;
};

// The texts expected for message IDs 1997 and 1998 (publisher and help link) and 2008, 2019 and
// 2043 (three shortcut names), taken from IntallerRes.dll. The second table holds the same IDs for
// the module that RegRes.dll provides.
const std::map<UINT, std::wstring> kBuiltInTexts{{1997, L"Tellwright Company"},
                                                 {1998, L"https://www.tellwright.com"},
                                                 {2008, L"Uninstall Corvane 2020"},
                                                 {2019, L"Office OLE Drawing Object Converter"},
                                                 {2043, L"AutoCAD Tool Palettes Import Tool"}};
const std::map<UINT, std::wstring> kModuleTexts{{1997, L"Module Publisher"}, {1998, L"https://module.example"},
                                                {2008, L"Remove It"},         {2019, L"Converter"},
                                                {2043, L"Palettes"}};

TEST_F(RegistrationTest, CleanRegistryGetsTheEntryTheLogAndTheEightShortcuts)
{
    // The messages come from IntallerRes.dll beside the test program, so the publisher, help link
    // and shortcut names match kBuiltInTexts.
    MessageTable shipped(test::TestProgramFolder() + L"\\IntallerRes.dll");
    RegisterInstallation(config, shipped);
    // A registration that succeeds shows no message box at all.
    EXPECT_TRUE(boxes_.Calls().empty());

    const std::wstring key = UninstallKeyPath(config);
    // The key ends with the display name, an underscore and the language as given.
    EXPECT_TRUE(key.ends_with(L"\\" + places_.Name() + L"_zh_cn"));
    const std::map<std::wstring, StoredValue> expected{
        {L"InstallLocation", String(target_.Path())},
        {L"DisplayName", String(config.displayName)},
        {L"DisplayIcon", String(Dir(L"\\quenx.exe"))},
        {L"UninstallString", String(Dir(L"\\setup.exe"))},
        {L"Platform", String(L"x64")},
        {L"Publisher", String(L"Tellwright Company")},
        {L"HelpLink", String(L"https://www.tellwright.com")},
    };
    // This is exact map equality: the entry holds these seven values and no others.
    EXPECT_EQ(ReadValues(key), expected);
    EXPECT_EQ(Log(), ExpectedLog(key, kBuiltInTexts));

    // What start-up reads at the next run.
    SetupConfig next = config;
    // Clearing targetDir shows that ReadInstalledState restores it from the uninstall entry rather
    // than leaving the copied value.
    next.targetDir.clear();
    ReadInstalledState(next);
    EXPECT_TRUE(next.installed);
    EXPECT_TRUE(next.installedIs64Bit);
    EXPECT_EQ(next.targetDir, target_.Path());

    // The shortcuts, read back.
    const std::wstring work = target_.Path();
    struct Expected {
        std::wstring link, target, arguments;
    };
    // Only Previous carries the transplant arguments. Those arguments are built from company,
    // product, language with dashes, and version. Export and Import take /e and /i.
    const std::wstring migrate = places_.ProductFolder() + L"\\Migrate\\";
    const std::vector<Expected> links{
        {places_.Desktop() + L"\\" + config.displayName + L".lnk", Dir(L"\\quenx.exe"), L""},
        {InProduct(config.displayName), Dir(L"\\quenx.exe"), L""},
        {InProduct(L"Uninstall Corvane 2020"), Dir(L"\\setup.exe"), L""},
        {InProduct(L"Office OLE Drawing Object Converter"), Dir(L"\\doconv.exe"), L""},
        {InProduct(L"AutoCAD Tool Palettes Import Tool"), Dir(L"\\ToolpalettesImporter.exe"), L""},
        {migrate + L"Previous.lnk", Dir(L"\\cfgTransplant.exe"),
         L"/company 'Tellwright' /product 'Corvane' /language 'zh-cn' /version '2020'"},
        {migrate + L"Export.lnk", Dir(L"\\cfgrestore.exe"), L"/e"},
        {migrate + L"Import.lnk", Dir(L"\\cfgrestore.exe"), L"/i"},
    };
    // Every link must resolve to its target and start in the installation folder. Only the
    // Previous link has arguments.
    for (const auto& link : links) {
        const auto info = test::ReadShortcut(link.link);
        ASSERT_TRUE(info) << Narrow(link.link);
        EXPECT_EQ(info->target, link.target);
        EXPECT_EQ(info->arguments, link.arguments);
        EXPECT_EQ(info->workingFolder, work);
    }
}

TEST_F(RegistrationTest, EditionSuffixGoesIntoTheValueButNotIntoTheLog)
{
    MessageTable module(test::TestProgramFolder() + L"\\RegRes.dll");
    // With setupIs64Bit at 0, Platform becomes x86. With the RegRes.dll module, the stored
    // DisplayName gains an edition suffix while the log keeps the plain name.
    config.setupIs64Bit = 0;
    RegisterInstallation(config, module);
    const std::wstring key = UninstallKeyPath(config);
    const auto values = ReadValues(key);
    EXPECT_EQ(values.at(L"DisplayName"), String(config.displayName + L" - Test Edition"));
    EXPECT_EQ(values.at(L"Platform"), String(L"x86"));
    EXPECT_EQ(values.at(L"Publisher"), String(L"Module Publisher"));
    EXPECT_EQ(values.at(L"HelpLink"), String(L"https://module.example"));
    const std::string log = Log();
    EXPECT_NE(log.find("\"DisplayName\"=\"" + Narrow(config.displayName) + "\""), std::string::npos);
    // The suffix appears nowhere in the log.
    EXPECT_EQ(log.find("Test Edition"), std::string::npos);
    EXPECT_NE(log.find("\"Platform\"=\"x86\""), std::string::npos);
    EXPECT_TRUE(test::ReadShortcut(InProduct(L"Remove It")));
    EXPECT_TRUE(test::ReadShortcut(InProduct(L"Converter")));
    EXPECT_TRUE(test::ReadShortcut(InProduct(L"Palettes")));
}

TEST_F(RegistrationTest, ValuesOfAnEarlierInstallationStayAndTheLogGrows)
{
    MessageTable shipped(test::TestProgramFolder() + L"\\IntallerRes.dll");
    const std::wstring key = UninstallKeyPath(config);
    // Seeds values as an earlier installation would have left them. DisplayVersion is not written
    // by the registration and survives. Platform is written and is replaced.
    registry_.SetString(key, L"DisplayVersion", L"19.0");
    registry_.SetString(key, L"Platform", L"x86");
    RegisterInstallation(config, shipped);
    const std::string once = Log();
    RegisterInstallation(config, shipped);
    const auto values = ReadValues(key);
    EXPECT_EQ(values.at(L"DisplayVersion"), String(L"19.0"));
    EXPECT_EQ(values.at(L"Platform"), String(L"x64"));
    // Seven written values plus the surviving DisplayVersion make eight.
    EXPECT_EQ(values.size(), 8u);
    // The second run finds the folders made: the same lines without the folder lines.
    std::string again = once;
    for (const auto& folder : {places_.ProductFolder(), places_.ProductFolder() + L"\\Migrate"}) {
        const std::string lines = FolderLines(folder);
        // The first run logged each folder's lines, so find locates them and the erase removes
        // exactly those bytes.
        again.erase(again.find(lines), lines.size());
    }
    EXPECT_EQ(Log(), once + again);
}

TEST_F(RegistrationTest, EmptyMigrationNamesPutThreeDotLnksInTheProductFolder)
{
    config.migrateFolderName.clear();
    config.migratePrevious.clear();
    config.migrateExport.clear();
    config.migrateImport.clear();
    MessageTable shipped(test::TestProgramFolder() + L"\\IntallerRes.dll");
    RegisterInstallation(config, shipped);
    // With an empty subfolder name, the path is formed as the product folder, a separator, the
    // empty subfolder, a separator, and the empty link name plus .lnk. This leaves a doubled
    // backslash in the log.
    const std::wstring logged = places_.ProductFolder() + L"\\\\.lnk";
    const std::string log = Log();
    EXPECT_NE(log.find(ShortcutLine(logged, Dir(L"\\cfgTransplant.exe")) +
                       ShortcutLine(logged, Dir(L"\\cfgrestore.exe")) + ShortcutLine(logged, Dir(L"\\cfgrestore.exe"))),
              std::string::npos);
    // No folder of its own for the migration tools; the last shortcut replaced the earlier ones.
    EXPECT_EQ(log.find(FolderLines(places_.ProductFolder() + L"\\")), std::string::npos);
    // All three links share one path, so the file holds the last one written: the /i import link.
    const auto info = test::ReadShortcut(places_.ProductFolder() + L"\\.lnk");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->target, Dir(L"\\cfgrestore.exe"));
    EXPECT_EQ(info->arguments, L"/i");
}

TEST_F(RegistrationTest, TransplantArgumentsUseTheLanguageWithDashes)
{
    // The space in the company name is kept inside the single quotes, every underscore in the
    // language becomes a dash, and an empty version gives ''.
    config.companyName = L"Tell wright";
    config.language = L"pt_br_x";
    config.migrateVersion = L"";
    EXPECT_EQ(BuildTransplantArguments(config),
              L"/company 'Tell wright' /product 'Corvane' /language 'pt-br-x' /version ''");
}

TEST_F(RegistrationTest, KeyThatCannotBeCreatedGivesBox2003AndNothingElse)
{
    // A volatile parent refuses a lasting child key: the entry can be neither opened nor created.
    UniqueKey uninstall;
    // The key is created in the 32-bit view, the same view ReadValues reads. Making this parent
    // volatile is the only change, and it makes creating the entry below it fail.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kUninstallRoot, 0, nullptr, REG_OPTION_VOLATILE,
                                KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, uninstall.Put(), nullptr),
              ERROR_SUCCESS);
    MessageTable shipped(test::TestProgramFolder() + L"\\IntallerRes.dll");
    RegisterInstallation(config, shipped);

    // The failure shows exactly one box. Registration then stops: no key, log, desktop link or
    // product folder follows it.
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, L"Error\xFF1AUnable to Create the registry information!");
    EXPECT_FALSE(registry_.KeyExists(UninstallKeyPath(config)));
    EXPECT_FALSE(PathExists(target_ / L"install.log"));
    EXPECT_FALSE(PathExists(places_.Desktop() + L"\\" + config.displayName + L".lnk"));
    EXPECT_FALSE(PathExists(places_.ProductFolder()));
}

} // namespace
} // namespace quenx
