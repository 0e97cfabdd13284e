#pragma once
// The process-wide settings record: what Setup.ini says, what start-up derives from the machine
// and an earlier installation, and the choices the user makes on the pages.
#include <windows.h>
#include <string>
#include <vector>

namespace quenx {

enum class SetupMode : int { Install = 0, Modify = 1, Repair = 2, Remove = 3 };

// One optional component package, from a "sub<i>" section.
struct SubPackage {
    std::wstring name;
    std::wstring description;
    std::wstring package;  // ";"-separated installer items
    int check = 0;
    int enable = 1;

    friend bool operator==(const SubPackage&, const SubPackage&) = default;
};

struct SetupConfig {
    // From Setup.ini
    std::wstring displayName;
    std::wstring companyName;
    std::wstring version;
    int setupIs64Bit = 0;
    std::wstring targetDir;
    std::wstring language;
    std::wstring lcid;
    int netTest = 0;
    std::vector<SubPackage> subPackages;
    int classicWorkspace = 0;
    int num = 1;
    COLORREF textColor = 0;
    std::wstring migrateFolderName;
    std::wstring migratePrevious;
    std::wstring migrateExport;
    std::wstring migrateImport;
    std::wstring migrateVersion;
    std::wstring globalServer;
    std::wstring channel;
    // Derived at start-up
    std::wstring productShortName;
    bool is64BitOs = false;
    std::wstring netVersion;
    int officeIs64Bit = 0;
    SetupMode mode = SetupMode::Remove;
    bool installed = false;
    bool installedIs64Bit = false;
    // The user's choices
    bool licenceAgreed = false;
    int licenceReturnPage = 0;

    friend bool operator==(const SetupConfig&, const SetupConfig&) = default;
};

// The one record of the process.
SetupConfig& TheSetupConfig();

// String values pass through 260-character buffers: at most 259 characters are kept.
inline constexpr DWORD kProfileBufferChars = 260;
// The most [packnum] count entries taken: a garbage count must not make the setup read (and later
// write back) billions of sections. Real media list a handful.
inline constexpr int kMaxSubPackages = 100;

// Reads `iniPath` into `config` (the fields Setup.ini owns). False, with nothing filled, when the
// file does not exist. Needs config.is64BitOs set first. Integer keys count by their leading decimal
// digits (optional sign; "12abc" is 12, "abc" and "0x10" are 0); a missing or empty key takes its default.
bool LoadSetupConfig(SetupConfig& config, const std::wstring& iniPath);
// Setup.ini beside the running program, into the process's record.
bool LoadSetupConfig();
// The path LoadSetupConfig() reads.
std::wstring SetupIniPath();

// The copy of Setup.ini an installation keeps in its folder: the job writes the choices back into it,
// the maintenance pages read them from it.
std::wstring InstalledSetupIni(const std::wstring& targetDir);
// The section of component `index` (counting from 0): "sub1", "sub2", ...
std::wstring ComponentSection(size_t index);
// [SETUP] CLASSIC of such a copy: "1" for the classic workspace, else "0".
void WriteWorkspaceChoice(const std::wstring& ini, int classicWorkspace);

// The locale identifier for a [RES] LANGUAGE value.
std::wstring LcidForLanguage(const std::wstring& language);

} // namespace quenx
