/*
 * Tests the MSI install path. InstallMsi and InstallMsiWithProperties run a package through the
 * msi library and post a started step and, on success, a finished step to a window. On failure
 * they show a box unless IsSilentMsiFailure allows a quiet failure. Real test packages are copied
 * into a scratch Msi folder and uninstalled again by InstalledPackage, and the properties they
 * received are read back from the registry. Other tests swap in a missing or unusable library,
 * call MsiUiHandler directly, or run a separate probe program.
 */
#include "ops/MsiRunner.h"

#include "framework/Paths.h"
#include "framework/Registry.h"
#include "framework/WinApp.h"
#include "job/InstallMessages.h"
#include "ops/MsiLibrary.h"
#include "tests/support/MessageSink.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <msi.h>

#include <optional>
#include <shlobj.h>

namespace quenx {
namespace {

using Steps = std::vector<UINT>;
// A successful install posts these steps in this order, and every failure here posts only the
// first.
const Steps kBothSteps{WM_STEP_STARTED, WM_STEP_FINISHED};
const Steps kStarted{WM_STEP_STARTED};

// The failure box shows the lower-cased path, so expectations are built the same way.
std::wstring LowerCase(std::wstring text)
{
    ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring KnownFolder(int csidl)
{
    wchar_t path[MAX_PATH];
    // Returns an empty string when the folder cannot be found.
    return SUCCEEDED(::SHGetFolderPathW(nullptr, csidl, nullptr, 0, path)) ? path : L"";
}

// What a stand-in package left in the registry (its "Properties" value), if it is installed.
std::optional<std::wstring> PackageProperties(const std::wstring& name, bool is64Bit)
{
    HKEY key = nullptr;
    const std::wstring path = L"Software\\Tellwright\\Corvane Stand-ins\\" + name;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0,
                        KEY_READ | (is64Bit ? KEY_WOW64_64KEY : KEY_WOW64_32KEY), &key) != ERROR_SUCCESS)
        return std::nullopt;
    // Closes the key whenever the function returns.
    UniqueKey owned(key);
    return ReadStringValue(key, L"Properties", 1024);
}

// Takes a real package off the machine again when the test ends (also after a failed check).
class InstalledPackage {
public:
    // Removing on construction as well as destruction clears any install left on the machine, so
    // each test starts from an uninstalled package.
    explicit InstalledPackage(std::wstring path) : path_(std::move(path)) { Remove(); }
    ~InstalledPackage() { Remove(); }
    InstalledPackage(const InstalledPackage&) = delete;
    InstalledPackage& operator=(const InstalledPackage&) = delete;

private:
    void Remove() const
    {
        using InstallProductFn = UINT(WINAPI*)(LPCWSTR, LPCWSTR);
        // Loads msi.dll by its own means rather than through GetMsiLibrary, so cleanup does not
        // depend on the override or caching under test.
        HMODULE msi = LoadSystemLibrary(L"msi.dll");
        auto install = reinterpret_cast<InstallProductFn>(
            reinterpret_cast<void*>(::GetProcAddress(msi, "MsiInstallProductW")));
        // REMOVE=ALL uninstalls every feature. The call is skipped when the package file is gone,
        // since the installer needs it.
        if (install && FileExists(path_)) install(path_.c_str(), L"REMOVE=ALL");
        if (msi) ::FreeLibrary(msi);
    }
    std::wstring path_;
};

// msi.dll is replaced for the scope (null: as if it could not be loaded).
class ScopedMsiOverride {
public:
    // The override applies to every install call until the destructor clears it, including when a
    // check fails partway through.
    explicit ScopedMsiOverride(HMODULE module) { OverrideMsiLibrary(module); }
    ~ScopedMsiOverride() { ClearMsiLibraryOverride(); }
    ScopedMsiOverride(const ScopedMsiOverride&) = delete;
    ScopedMsiOverride& operator=(const ScopedMsiOverride&) = delete;
};

// Wine puts its own msi.dll in place of any file of that name unless told to prefer the file, as
// Windows does; this tells it so for the probe program (a per-program setting of Wine, in HKCU).
class PreferPlantedMsi {
public:
    PreferPlantedMsi()
    {
        HKEY key = nullptr;
        // The setting sits under the per-program key for OpsProbe.exe only, and the whole key is
        // deleted at scope end.
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, (kAppKey + std::wstring(L"\\DllOverrides")).c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        UniqueKey owned(key);
        // native,builtin makes Wine try the DLL file on disk before its own.
        WriteStringValue(key, L"msi", L"native,builtin");
    }
    ~PreferPlantedMsi() { ::RegDeleteTreeW(HKEY_CURRENT_USER, kAppKey); }
    PreferPlantedMsi(const PreferPlantedMsi&) = delete;
    PreferPlantedMsi& operator=(const PreferPlantedMsi&) = delete;

private:
    static constexpr const wchar_t* kAppKey = L"Software\\Wine\\AppDefaults\\OpsProbe.exe";
};

class MsiRunnerTest : public ::testing::Test {
protected:
    // The lower-cased path is followed directly by the fixed message, with no separator.
    std::wstring FailureText(const std::wstring& path) const { return LowerCase(path) + L"Msi Install Failed!"; }

    test::ScopedFolder folder;
    const std::wstring msiFolder = folder / L"Corvane Medium\\Msi";
    test::MessageSink sink{WM_INSTALL_STARTED, WM_STEP_FINISHED};
    test::MessageBoxRecorder boxes;
};

TEST_F(MsiRunnerTest, ARealPackageInstallsWithBothStepMessages)
{
    struct Case {
        const wchar_t* package;
        int programFiles;
    } cases[] = {{L"msxml6.msi", CSIDL_PROGRAM_FILESX86}, {L"msxml6_x64.msi", CSIDL_PROGRAM_FILES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.package)));
        const std::wstring path = test::PlacePackage(msiFolder, c.package, c.package);
        // Drops the four-character .msi extension.
        const std::wstring stem = std::wstring(c.package).substr(0, std::wstring(c.package).size() - 4);
        const std::wstring laidDown = KnownFolder(c.programFiles) + L"\\Corvane Stand-ins\\" + stem + L"\\" + stem + L".txt";
        {
            InstalledPackage installed(path);
            EXPECT_TRUE(InstallMsi(path, sink.Window()));
            EXPECT_EQ(sink.Take(), kBothSteps);
            EXPECT_TRUE(FileExists(laidDown)) << testing::PrintToString(laidDown);
        }
        // Checked after the inner scope, once the InstalledPackage destructor has uninstalled the
        // package.
        EXPECT_FALSE(FileExists(laidDown)) << "the test takes its package away again";
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(MsiRunnerTest, PropertiesReachThePackage)
{
    const std::wstring path = test::PlacePackage(msiFolder, L"VizeRovarera_x86.msi", L"VizeRovarera_x86.msi");
    {
        InstalledPackage installed(path);
        EXPECT_TRUE(InstallMsiWithProperties(path, L"OFFICEBITVER=1 NETVER=48", sink.Window()));
        EXPECT_EQ(sink.Take(), kBothSteps);
        // The registry value shows the exact property string the package received.
        EXPECT_EQ(PackageProperties(L"VizeRovarera_x86", false), L"OFFICEBITVER=1 NETVER=48");
    }
    // The key is gone once the package is uninstalled.
    EXPECT_EQ(PackageProperties(L"VizeRovarera_x86", false), std::nullopt);

    // Without properties the package sees none.
    const std::wstring x64 = test::PlacePackage(msiFolder, L"VizeRovarera_x64.msi", L"VizeRovarera_x64.msi");
    InstalledPackage installed(x64);
    EXPECT_TRUE(InstallMsi(x64, nullptr));
    // Without properties, the package records each property as empty.
    EXPECT_EQ(PackageProperties(L"VizeRovarera_x64", true), L"OFFICEBITVER= NETVER=");
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(MsiRunnerTest, APackageThatAsksForARestartHasFailed)
{
    const std::wstring path = test::PlacePackage(msiFolder, L"needs_restart.msi", L"needs_restart.msi");
    InstalledPackage installed(path);
    // A package that ends by asking for a restart counts as failed. Only the started step is
    // posted, and the failure box appears with the program title as its caption.
    EXPECT_FALSE(InstallMsi(path, sink.Window()));
    EXPECT_EQ(sink.Take(), kStarted);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, FailureText(path));
    EXPECT_EQ(boxes.Calls()[0].caption, CWinApp::Title());
}

// One case of the silent-failure rule, against a real failing package or a missing one.
struct SilenceCase {
    const char* why;
    std::wstring name;  // file name in the Msi folder; relative when `atStart`
    bool present;       // a real failing package under that name, else missing
    // Installs through InstallMsiWithProperties instead of InstallMsi.
    bool withProperties;
    // Whether this case must add a failure box.
    bool expectBox;
    bool atStart = false;  // the path is the bare name: the name stands at position 0
};

TEST_F(MsiRunnerTest, FailuresShowTheBoxUnlessTheSilentRuleHolds)
{
    // The table pins the silent-failure rule. Without properties, a failing msxml6 is silent, but
    // a missing msxml6 is not. The xlstable_chs and xlstable_eng packages are silent whether
    // failing or missing. With properties, only the vizerovarera name is silent, present or
    // missing, and the other names get the box. A name counts only after position 0 of the
    // lower-cased path, and letter case never matters because the path is lowered first.
    const SilenceCase cases[] = {
        {"msxml6 failing: tolerated quietly", L"msxml6.msi", true, false, false},
        {"msxml6 missing: the box", L"msxml6.msi", false, false, true},
        {"xlstable_chs failing", L"xlstable_chs.msi", true, false, false},
        {"xlstable_chs missing", L"xlstable_chs.msi", false, false, false},
        {"xlstable_eng failing", L"xlstable_eng.msi", true, false, false},
        {"xlstable_eng missing", L"xlstable_eng.msi", false, false, false},
        {"names are matched in lower case", L"XLSTABLE_ENG.MSI", true, false, false},
        {"any other package", L"other.msi", true, false, true},
        {"any other package missing", L"other.msi", false, false, true},
        {"xlstable_eng at position 0 does not count", L"xlstable_eng.msi", true, false, true, true},
        {"xlstable_chs at position 0, missing", L"xlstable_chs.msi", false, false, true, true},
        {"msxml6 at position 0 does not count", L"msxml6.msi", true, false, true, true},
        {"VizeRovarera with properties failing", L"VizeRovarera_chs.msi", true, true, false},
        {"VizeRovarera with properties missing", L"VizeRovarera_chs.msi", false, true, false},
        {"vizerovarera at position 0", L"vizerovarera_chs.msi", true, true, true, true},
        {"VizeRovarera without properties", L"VizeRovarera_chs.msi", true, false, true},
        {"msxml6 with properties gets the box", L"msxml6.msi", true, true, true},
        {"xlstable with properties gets the box", L"xlstable_chs.msi", false, true, true},
    };
    // The bare-name cases resolve against the current folder, so it is moved into the Msi folder
    // and restored after the loop.
    const std::wstring oldCurrent = std::filesystem::current_path().wstring();
    std::filesystem::create_directories(msiFolder);
    std::filesystem::current_path(msiFolder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::wstring full = msiFolder + L"\\" + c.name;
        // The real failing package is copied in under this case's name.
        if (c.present) test::PlacePackage(msiFolder, L"failing.msi", c.name);
        const std::wstring path = c.atStart ? c.name : full;
        const size_t before = boxes.Calls().size();
        const bool result = c.withProperties ? InstallMsiWithProperties(path, L"OFFICEBITVER=0 NETVER=", sink.Window())
                                             : InstallMsi(path, sink.Window());
        EXPECT_FALSE(result);
        EXPECT_EQ(sink.Take(), kStarted);
        // Counted from the total before this case, since earlier cases may already have added
        // boxes.
        ASSERT_EQ(boxes.Calls().size(), before + (c.expectBox ? 1 : 0));
        if (c.expectBox) {
            EXPECT_EQ(boxes.Calls().back().text, FailureText(path));
            EXPECT_EQ(boxes.Calls().back().caption, CWinApp::Title());
        }
        // Each case removes its file, so a later "missing" case really finds nothing.
        std::filesystem::remove(full);
    }
    std::filesystem::current_path(oldCurrent);
}

TEST_F(MsiRunnerTest, AnUnusableLibraryFailsBeforeThePackageIsLookedAt)
{
    const std::wstring msxml = test::PlacePackage(msiFolder, L"msxml6.msi", L"msxml6.msi");
    const std::wstring xlstable = msiFolder + L"\\xlstable_chs.msi";
    const std::wstring vize = msiFolder + L"\\VizeRovarera_chs.msi";
    struct Case {
        const char* why;
        HMODULE module;
    } libraries[] = {{"msi.dll cannot be loaded", nullptr},
                     {"its functions are missing", ::GetModuleHandleW(L"kernel32.dll")}};
    for (const auto& library : libraries) {
        SCOPED_TRACE(library.why);
        const ScopedMsiOverride unusable(library.module);
        const size_t before = boxes.Calls().size();
        // msxml6.msi is present and would install: it is never tried, and it does not spare the box here.
        EXPECT_FALSE(InstallMsi(msxml, sink.Window()));
        EXPECT_EQ(sink.Take(), kStarted);
        EXPECT_FALSE(InstallMsi(xlstable, nullptr));
        EXPECT_FALSE(InstallMsiWithProperties(vize, L"OFFICEBITVER=1 NETVER=48", nullptr));
        // The three calls add exactly one box, for msxml6. The xlstable and vizerovarera calls
        // stay quiet, so their silence still holds when the library is unusable.
        ASSERT_EQ(boxes.Calls().size(), before + 1);
        EXPECT_EQ(boxes.Calls().back().text, FailureText(msxml));
    }
    // No msxml6 install took place.
    EXPECT_EQ(PackageProperties(L"msxml6", false), std::nullopt);
}

// lowerPath must already be lower case. A name at position 0 is never silent, but any later
// position is, even inside a longer word, as in xxlstable_eng. For msxml6, only InstallFailed is
// silent, and only without properties. For xlstable, both failure kinds are silent. For
// vizerovarera, only calls with properties are silent. Empty and one-letter paths are never
// silent.
TEST(SilentMsiFailure, RuleAsATable)
{
    struct Case {
        const wchar_t* lowerPath;
        MsiFailure failure;
        bool withProperties;
        bool silent;
    } cases[] = {
        {L"c:\\m\\msi\\msxml6.msi", MsiFailure::InstallFailed, false, true},
        {L"c:\\m\\msi\\msxml6.msi", MsiFailure::PackageUnusable, false, false},
        {L"c:\\m\\msi\\xlstable_chs.msi", MsiFailure::PackageUnusable, false, true},
        {L"c:\\m\\msi\\xlstable_eng.msi", MsiFailure::InstallFailed, false, true},
        {L"xlstable_eng.msi", MsiFailure::InstallFailed, false, false},
        {L"xxlstable_eng.msi", MsiFailure::InstallFailed, false, true},
        {L"msxml6.msi", MsiFailure::InstallFailed, false, false},
        {L"c:\\m\\msi\\vizerovarera_x86.msi", MsiFailure::PackageUnusable, true, true},
        {L"c:\\m\\msi\\vizerovarera_x86.msi", MsiFailure::InstallFailed, false, false},
        {L"vizerovarera.msi", MsiFailure::InstallFailed, true, false},
        {L"c:\\m\\msi\\msxml6.msi", MsiFailure::InstallFailed, true, false},
        {L"", MsiFailure::InstallFailed, false, false},
        {L"c", MsiFailure::InstallFailed, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSilentMsiFailure(c.lowerPath, c.failure, c.withProperties), c.silent)
            << testing::PrintToString(std::wstring(c.lowerPath));
}

// The handler returns 0 for a message without text, for files-in-use and resolve-source messages,
// and for unknown kinds. It returns 1 for the informational kinds. None of these show a box.
TEST(MsiUiHandler, AnswersEveryMessageKind)
{
    test::MessageBoxRecorder boxes;
    struct Case {
        UINT type;
        const wchar_t* text;
        int expected;
    } cases[] = {
        {INSTALLMESSAGE_INFO, nullptr, 0},  // no text: 0 whatever the kind
        {INSTALLMESSAGE_USER, L"u", 1},
        {INSTALLMESSAGE_INFO, L"i", 1},
        {INSTALLMESSAGE_OUTOFDISKSPACE, L"o", 1},
        {INSTALLMESSAGE_ACTIONSTART, L"a", 1},
        {INSTALLMESSAGE_ACTIONDATA, L"d", 1},
        {INSTALLMESSAGE_PROGRESS, L"1: 2 2: 0 ", 1},
        {INSTALLMESSAGE_INITIALIZE, L"", 1},
        {INSTALLMESSAGE_TERMINATE, L"", 1},
        {INSTALLMESSAGE_SHOWDIALOG, L"s", 1},
        {INSTALLMESSAGE_FILESINUSE, L"f", 0},
        {INSTALLMESSAGE_RESOLVESOURCE, L"r", 0},
        {0x0F000000, L"unknown kind", 0},
        {INSTALLMESSAGE_COMMONDATA, L"1: 1 2: Corvane ", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsiUiHandler(nullptr, c.type, c.text), c.expected) << std::hex << c.type;
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST(MsiUiHandler, ShowsFatalErrorAndWarningBoxesWithTheirCaptions)
{
    test::MessageBoxRecorder boxes;
    // The queued answers are handed to the boxes in call order.
    boxes.Answer(IDOK);
    boxes.Answer(IDRETRY);
    boxes.Answer(IDCANCEL);
    // The message kind is in the high byte and the box style in the low bits. The box keeps only
    // the style bits, gets a caption chosen by kind and no owner, and the handler returns the
    // button pressed.
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_FATALEXIT | MB_OK | MB_ICONERROR, L"fatal"), IDOK);
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_ERROR | MB_RETRYCANCEL | MB_ICONWARNING, L"error"), IDRETRY);
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_WARNING | MB_OKCANCEL, L"warning"), IDCANCEL);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].caption, L"FatalError");
    EXPECT_EQ(boxes.Calls()[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(boxes.Calls()[1].caption, L"Error");
    EXPECT_EQ(boxes.Calls()[1].style, static_cast<UINT>(MB_RETRYCANCEL | MB_ICONWARNING));
    EXPECT_EQ(boxes.Calls()[2].caption, L"Warning");
    EXPECT_EQ(boxes.Calls()[2].text, L"warning");
    for (const auto& box : boxes.Calls()) EXPECT_EQ(box.owner, nullptr);
}

TEST(MsiUiHandler, TheCommonDataLanguageIsUsedByLaterErrorBoxes)
{
    test::MessageBoxRecorder boxes;
    const auto errorBoxLanguage = [&boxes] {
        MsiUiHandler(nullptr, INSTALLMESSAGE_ERROR | MB_OK, L"error");
        return boxes.Calls().back().language;
    };
    // Common data of subtype 0 carries the language in field 2, here 2052. The handler stores it
    // and later error boxes use it.
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_COMMONDATA, L"1: 0 2: 2052 3: 936 "), 1);
    EXPECT_EQ(errorBoxLanguage(), 2052);
    // Other common data, and texts that are not of this form, leave it alone.
    for (const wchar_t* text : {L"1: 1 2: 1031 ", L"1: 2 2: 0 ", L"Message type: 0, Argument: 1031, 0", L"1: 0",
                                L"1: 0 2: ", L"1: 0 2: 70000 ", L"1: 0 2: 10x3 "})
        EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_COMMONDATA, text), 1) << testing::PrintToString(std::wstring(text));
    EXPECT_EQ(errorBoxLanguage(), 2052);
    // No trailing space is needed after the value.
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_COMMONDATA, L"1: 0 2: 1031"), 1);
    EXPECT_EQ(MsiErrorBoxLanguage(), 1031);
    // Other boxes carry no language.
    MsiUiHandler(nullptr, INSTALLMESSAGE_WARNING | MB_OK, L"w");
    // Warning boxes always carry language 0.
    EXPECT_EQ(boxes.Calls().back().language, 0);
}

TEST_F(MsiRunnerTest, TheInstallerItselfTellsTheHandlerItsLanguage)
{
    // A different language is set first, so a change proves the installer's own common-data
    // message reached the handler during InstallMsi.
    MsiUiHandler(nullptr, INSTALLMESSAGE_COMMONDATA, L"1: 0 2: 2052 ");
    ASSERT_EQ(MsiErrorBoxLanguage(), 2052);
    // A failing xlstable_eng is silent, so no box has to be answered.
    const std::wstring path = test::PlacePackage(msiFolder, L"failing.msi", L"xlstable_eng.msi");
    EXPECT_FALSE(InstallMsi(path, nullptr));
    // Windows Installer under Wine reports the user's language, 1033.
    EXPECT_EQ(MsiErrorBoxLanguage(), 1033);
}

TEST_F(MsiRunnerTest, MsiDllIsNeverLoadedFromTheProgramsFolder)
{
    // A download folder: the program, a planted msi.dll, and a package.
    const std::wstring place = folder / L"Downloads";
    std::filesystem::create_directories(place);
    // The probe must be named OpsProbe.exe to match the Wine key set by PreferPlantedMsi.
    const std::wstring probe = place + L"\\OpsProbe.exe";
    test::CopyInto(test::TestProgramFolder() + L"\\fakes\\OpsProbe.exe", probe);
    test::CopyInto(test::TestProgramFolder() + L"\\fakes\\msi.dll", place + L"\\msi.dll");
    const std::wstring marker = place + L"\\fake-msi-loaded";
    const PreferPlantedMsi preferPlanted;

    // A plain load by name would take the planted copy: the trap is armed.
    EXPECT_EQ(test::RunProgram(L"\"" + probe + L"\" naive-msi").exitCode, 0u);
    ASSERT_TRUE(FileExists(marker));
    // The marker is removed, so its absence after the real run means anything.
    std::filesystem::remove(marker);

    // InstallMsi loads the system's msi.dll, and the package installs.
    const std::wstring package = test::PlacePackage(place, L"msxml6.msi", L"msxml6.msi");
    InstalledPackage installed(package);
    const auto run = test::RunProgram(L"\"" + probe + L"\" msi \"" + package + L"\"");
    EXPECT_EQ(run.exitCode, 0u) << "1: not installed, 2: another msi.dll";
    EXPECT_TRUE(run.boxes.empty());
    // No marker means the planted copy was never loaded.
    EXPECT_FALSE(FileExists(marker));
    // The package really installed, with empty properties.
    EXPECT_EQ(PackageProperties(L"msxml6", false), L"OFFICEBITVER= NETVER=");
}

TEST(MsiLibrary, IsLoadedOnceAndFreedByTheShutDownHook)
{
    // Starts unloaded, whatever earlier tests did.
    FreeMsiLibrary();
    EXPECT_FALSE(IsMsiLibraryLoaded());
    HMODULE first = GetMsiLibrary();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsMsiLibraryLoaded());
    // A second call returns the same handle, so the library is loaded once and kept.
    EXPECT_EQ(GetMsiLibrary(), first);
    wchar_t system[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    // Compared in lower case, since the letter case of the folder names may differ.
    EXPECT_EQ(LowerCase(ParentFolder(ModuleFilePath(first))), LowerCase(std::wstring(system, n)));
    FreeMsiLibrary();
    EXPECT_FALSE(IsMsiLibraryLoaded());
}

} // namespace
} // namespace quenx
