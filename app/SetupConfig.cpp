/*
 * Fills the process-wide SetupConfig from Setup.ini through a small profile reader. Strings are
 * bounded and cut at a stray zero, and integers are parsed from their leading digits. The file
 * also maps between component indexes and "sub<i>" section names, writes the workspace choice back
 * into an installed copy, and maps a language name to its locale identifier. LoadSetupConfig must
 * run after is64BitOs is known, because that flag picks which section supplies the target folder.
 */
#include "app/SetupConfig.h"

#include "app/MessageTable.h"
#include "framework/Handles.h"
#include "framework/Paths.h"
#include "framework/Text.h"

#include <algorithm>
#include <cwchar>

namespace quenx {
namespace {

class ProfileReader {
public:
    explicit ProfileReader(const std::wstring& path) : path_(path) {}

    // The value through a 260-character buffer: at most 259 characters, cut at a stray zero character.
    std::wstring String(const wchar_t* section, const wchar_t* key, const wchar_t* fallback = L"") const
    {
        wchar_t buffer[kProfileBufferChars] = {};
        const DWORD n = ::GetPrivateProfileStringW(section, key, fallback, buffer, kProfileBufferChars, path_.c_str());
        // When the value does not fit, the returned count is clamped to the last usable slot. For
        // example, a 300-character value keeps 259 characters.
        const size_t copied = n < kProfileBufferChars ? n : kProfileBufferChars - 1;
        return std::wstring(buffer, ::wcsnlen(buffer, copied));
    }

    // The leading decimal digits of the value; `fallback` when the key is missing or empty. Parsed here
    // rather than by GetPrivateProfileIntW, which also takes "0x"/"0b"/"0o" prefixes on some systems
    // and wraps overflowing values.
    int Int(const wchar_t* section, const wchar_t* key, int fallback) const
    {
        const std::wstring text = String(section, key);
        // A key that is present but blank takes the fallback, just like a missing key. "abc"
        // reaches ParseLeadingInt and becomes 0, not the fallback.
        return text.empty() ? fallback : ParseLeadingInt(text);
    }

private:
    const std::wstring& path_;
};

// A value made only of white space also takes the fallback.
std::wstring TrimmedOr(std::wstring value, std::wstring_view fallback)
{
    value = Trim(value);
    return value.empty() ? std::wstring(fallback) : value;
}

bool IniExists(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    // The find handle is held only long enough to learn whether the path matched anything;
    // UniqueFindHandle ends the search.
    UniqueFindHandle find(::FindFirstFileW(path.c_str(), &data));
    return static_cast<bool>(find);
}

} // namespace

SetupConfig& TheSetupConfig()
{
    // A function-local static, built on the first call and shared by every later caller.
    static SetupConfig config;
    return config;
}

std::wstring SetupIniPath()
{
    return ProgramFolder() + L"\\Setup.ini";
}

std::wstring InstalledSetupIni(const std::wstring& targetDir)
{
    return targetDir + L"\\Setup.ini";
}

std::wstring ComponentSection(size_t index)
{
    // This is zero-based, while the load loop counts from 1. Index 0 gives "sub1", which matches
    // the first section LoadSetupConfig reads.
    return L"sub" + std::to_wstring(index + 1);
}

void WriteWorkspaceChoice(const std::wstring& ini, int classicWorkspace)
{
    ::WritePrivateProfileStringW(L"SETUP", L"CLASSIC", classicWorkspace != 0 ? L"1" : L"0", ini.c_str());
}

std::wstring LcidForLanguage(const std::wstring& language)
{
    struct Entry {
        const wchar_t* name;
        const wchar_t* lcid;
    };
    static constexpr Entry table[] = {
        {L"zh_cn", L"2052"},   {L"Varnex_CN", L"2052"}, {L"zh_tw", L"1028"}, {L"Varnex_TW", L"1028"},
        {L"fr_fr", L"1036"},   {L"tessora", L"1041"},   {L"ja_jp", L"1041"},
    };
    for (const auto& entry : table)
        if (EqualsNoCaseAscii(language, entry.name)) return entry.lcid;
    return L"1033";
}

bool LoadSetupConfig(SetupConfig& config, const std::wstring& iniPath)
{
    // Checked before any field is written, so a missing file leaves the record untouched.
    if (!IniExists(iniPath)) return false;
    const ProfileReader ini(iniPath);

    // The display name comes from the message table, or from the built-in text, and never from the
    // ini.
    config.displayName = Trim(LoadMessage(kMsgDisplayName, builtin::kDisplayName));
    config.companyName = TrimmedOr(ini.String(L"SETUP", L"COMPANYNAME"), L"Tellwright");
    config.version = TrimmedOr(ini.String(L"SETUP", L"VERSION"), L"21.0");
    config.setupIs64Bit = ini.Int(L"SETUP", L"WOW64", 0);

    std::wstring folder;
    // Only the exact value 1 takes [SETUP] PATH. Any other WOW64 value, such as 2, picks the [x64]
    // or [x86] section by the operating system.
    if (config.setupIs64Bit == 1)
        folder = ini.String(L"SETUP", L"PATH", L"C:\\Program Files\\Tellwright\\Corvane2020\\");
    else if (config.is64BitOs)
        folder = ini.String(L"x64", L"SETUP_DEST", L"C:\\Program Files (x86)\\Tellwright\\Corvane2020");
    else
        folder = ini.String(L"x86", L"SETUP_DEST", L"C:\\Program Files\\Tellwright\\Corvane2020");
    // Trailing backslashes are dropped, for example "C:\Apps\Name\" becomes "C:\Apps\Name".
    config.targetDir = TrimTrailing(Trim(folder), L'\\');

    const std::wstring language = ini.String(L"RES", L"LANGUAGE");
    // Only the stored copy is lower-cased. The locale lookup gets the raw text, since its
    // comparison ignores case anyway.
    config.language = ToLowerAscii(language);
    config.lcid = LcidForLanguage(language);
    config.netTest = ini.Int(L"RES", L"NetTest", 0);

    // Cleared so that loading twice does not append a second set of components.
    config.subPackages.clear();
    // A negative count skips the loop entirely, and a count above kMaxSubPackages is cut to that
    // maximum.
    const int count = std::min(ini.Int(L"packnum", L"count", 0), kMaxSubPackages);
    for (int i = 1; i <= count; ++i) {
        const std::wstring name = L"sub" + std::to_wstring(i);  // sub1, sub2, ... sub10
        const wchar_t* section = name.c_str();
        SubPackage sub;
        sub.name = ini.String(section, L"name");
        sub.description = ini.String(section, L"description");
        sub.package = ini.String(section, L"package");
        sub.check = ini.Int(section, L"check", 0);
        // A component without an enable key counts as enabled.
        sub.enable = ini.Int(section, L"enable", 1);
        config.subPackages.push_back(std::move(sub));
    }

    config.classicWorkspace = ini.Int(L"SETUP", L"CLASSIC", 0);
    config.num = ini.Int(L"SETUP", L"NUM", 1);

    const int red = ini.Int(L"SETUP", L"TEXTCLRR", 0) & 0xFF;
    const int green = ini.Int(L"SETUP", L"TEXTCLRG", 0) & 0xFF;
    const int blue = ini.Int(L"SETUP", L"TEXTCLRB", 0) & 0xFF;
    // Each channel keeps only its low 8 bits, so 300 becomes 44. Red goes in the low byte and blue
    // in the third, so red 255, green 0, blue 0 gives 0x0000FF.
    config.textColor = static_cast<COLORREF>(red | (green << 8) | (blue << 16));

    config.migrateFolderName = ini.String(L"MigrateCustomSettings", L"MIGRATEFOLDERNAME");
    config.migratePrevious = ini.String(L"MigrateCustomSettings", L"MIGRATEPREVIOUS");
    config.migrateExport = ini.String(L"MigrateCustomSettings", L"EXPORT");
    config.migrateImport = ini.String(L"MigrateCustomSettings", L"IMPORT");
    config.migrateVersion = ini.String(L"MigrateCustomSettings", L"VERSION");

    config.globalServer = ini.String(L"InfoCollection", L"GlobalServer");
    config.channel = ini.String(L"InfoCollection", L"Channel", L"0000");
    return true;
}

bool LoadSetupConfig()
{
    return LoadSetupConfig(TheSetupConfig(), SetupIniPath());
}

} // namespace quenx
