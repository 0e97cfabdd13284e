// The demo medium, the product installers' payload, a registration undone by the demo uninstaller,
// and the real Setup.exe's quiet removal: all against the prefix's real registry and shell folders.
#include "app/ExitCodes.h"
#include "app/InstalledState.h"
#include "app/SetupConfig.h"
#include "demo/quninstall/LogReader.h"
#include "framework/Paths.h"
#include "framework/Registry.h"
#include "framework/Text.h"
#include "job/Components.h"
#include "ops/Folders.h"
#include "ops/Registration.h"
#include "ops/Runners.h"
#include "tests/support/ShortcutPlaces.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace quenx {
namespace {

using namespace std::chrono_literals;
using quninstall::EntryKind;

std::wstring Medium()
{
    return ParentFolder(test::TestProgramFolder()) + L"\\medium";
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

bool MachineKeyExists(const std::wstring& path)
{
    return static_cast<bool>(OpenHklmKey(path, KEY_READ));
}

// Removes `child` of `parent` (32-bit view of the machine's HKLM) with everything below it.
void DeleteMachineTree(const std::wstring& parent, const std::wstring& child)
{
    const UniqueKey key = OpenHklmKey(parent, KEY_ALL_ACCESS);
    if (key) ::RegDeleteTreeW(key.Get(), child.c_str());
}

// A machine key this test may create: removed afterwards unless it was there before.
class MachineKeyScope {
public:
    MachineKeyScope(std::wstring parent, std::wstring child)
        : parent_(std::move(parent)), child_(std::move(child)), existed_(MachineKeyExists(parent_ + L"\\" + child_))
    {
    }
    ~MachineKeyScope()
    {
        if (!existed_) DeleteMachineTree(parent_, child_);
    }
    MachineKeyScope(const MachineKeyScope&) = delete;
    MachineKeyScope& operator=(const MachineKeyScope&) = delete;

private:
    std::wstring parent_;
    std::wstring child_;
    bool existed_;
};

// The medium's Setup.ini as start-up reads it.
SetupConfig MediumConfig()
{
    SetupConfig config;
    config.is64BitOs = true;
    EXPECT_TRUE(LoadSetupConfig(config, Medium() + L"\\Setup.ini"));
    return config;
}

// Waits for a file to appear (a program that runs on after its starter has ended).
bool WaitForFile(const std::wstring& path, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!PathExists(path)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(200ms);  // written and closed
    return true;
}

// Everything the log lists is gone: files, shortcuts and folders, and the entry's key.
void ExpectNothingLeftOf(const std::string& log)
{
    const auto entries = quninstall::ReadLogEntries(log);
    ASSERT_FALSE(entries.empty());
    for (const auto& entry : entries) {
        if (entry.kind == EntryKind::RegistryValue)
            EXPECT_FALSE(MachineKeyExists(entry.path)) << Narrow(entry.path);
        else
            EXPECT_FALSE(PathExists(entry.path)) << Narrow(entry.path);
    }
}

TEST(DemoMedium, HoldsEveryProgramAndPackageTheInstallationNames)
{
    const std::wstring medium = Medium();
    for (const wchar_t* name : {L"Setup.exe", L"IntallerRes.dll", L"QUninstall.exe", L"Setup.ini", L"License.rtf"})
        EXPECT_TRUE(FileExists(medium + L"\\" + name)) << Narrow(name);
    for (const wchar_t* name : {L"WindowsInstaller-KB893803-v2-x86.exe", L"vc_redist.x86.exe", L"vcredist_x86_10.exe",
                                L"vc_redist.x64.exe", L"vcredist_x64_10.exe", L"msxml6.msi", L"msxml6_x64.msi"})
        EXPECT_TRUE(FileExists(medium + L"\\Msi\\" + name)) << Narrow(name);
    for (const wchar_t* name : {L"quenx_global.exe", L"quenx_local.exe", L"quenx_help.exe", L"mivoinst_x86.exe",
                                L"mivoinst_x64.exe", L"WriteRegister.exe", L"WriteRegister_x64.exe"})
        EXPECT_TRUE(FileExists(medium + L"\\files\\" + name)) << Narrow(name);
    EXPECT_TRUE(test::ReadBytes(medium + L"\\License.rtf").starts_with("{\\rtf1"));

    // The optional components: two, a migration section, and every item where the job looks for it.
    const SetupConfig config = MediumConfig();
    ASSERT_EQ(config.subPackages.size(), 2u);
    EXPECT_FALSE(config.migrateFolderName.empty());
    for (const auto& component : config.subPackages) {
        for (const auto& item : SplitPackageList(component.package)) {
            const bool program = item.ends_with(L".exe");
            EXPECT_TRUE(FileExists(medium + (program ? L"\\files\\" : L"\\Msi\\") + item)) << Narrow(item);
            if (item.find(L"VizeRovarera") != std::wstring::npos) {  // both bitness variants
                EXPECT_TRUE(FileExists(medium + L"\\Msi\\" + ReplaceAll(item, L"x86", L"x64")));
            }
        }
    }
}

TEST(DemoMedium, ProductInstallersPlaceTheirPayloadWhereTheSetupKeySays)
{
    MachineKeyScope company(L"SOFTWARE", L"Tellwright");
    test::ScopedFolder scratch;
    test::StandInLog records(scratch / L"records.log");
    SetupConfig config = MediumConfig();
    config.targetDir = scratch / L"Corvane 2020";  // not there yet: the product installer makes it
    WriteProductKey(config);
    ASSERT_EQ(config.productShortName, L"Corvane");

    const std::wstring files = Medium() + L"\\files\\";
    EXPECT_TRUE(RunPassive(files + L"quenx_global.exe", nullptr));
    EXPECT_TRUE(RunPassive(files + L"quenx_local.exe", nullptr));
    EXPECT_TRUE(RunWithArguments(files + L"mivoinst_x64.exe", L" /S /D=" + config.targetDir, nullptr));
    for (const wchar_t* name : {L"quenx.exe", L"dwgthumb.dll", L"doconv.exe", L"ToolpalettesImporter.exe",
                                L"cfgTransplant.exe", L"cfgrestore.exe", L"mivounist.exe"})
        EXPECT_TRUE(FileExists(config.targetDir + L"\\" + name)) << Narrow(name);
    const auto run = records.Records();
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0].commandLine, test::Quoted(files + L"quenx_global.exe") + L" -passive -norestart");

    // The product's own program works where it was put: it records its registration.
    EXPECT_TRUE(RunHidden(config.targetDir + L"\\quenx.exe", kRegisterServerArguments));
    EXPECT_EQ(records.Records().back().name, L"quenx.exe");
}

// A registration on the machine's registry, undone by the demo uninstaller run quietly.
TEST(RemovalRoundTrip, UninstallerLeavesNothingOfWhatTheLogLists)
{
    test::ScopedShortcutPlaces places(test::UniqueProductName(L"QuenxRoundTrip"));
    test::ScopedFolder target;
    test::ScopedFolder uninstaller;
    test::StandInLog records(uninstaller / L"records.log");
    SetupConfig config = MediumConfig();
    config.displayName = places.Name();
    config.targetDir = target.Path();
    MachineKeyScope entry(kUninstallRoot, UninstallKeyPath(config).substr(std::wstring(kUninstallRoot).size() + 1));
    test::CopyInto(Medium() + L"\\QUninstall.exe", target / L"QUninstall");
    MessageTable shipped(test::TestProgramFolder() + L"\\IntallerRes.dll");
    RegisterInstallation(config, shipped);
    ASSERT_TRUE(MachineKeyExists(UninstallKeyPath(config)));

    // As the removal lays it out: the uninstaller with the log beside it.
    test::CopyInto(target / L"QUninstall", uninstaller / L"QUninstall.exe");
    test::CopyInto(target / L"install.log", uninstaller / L"install.log");
    const auto run = test::RunProgram(test::Quoted(uninstaller / L"QUninstall.exe") + L" /quiet /norestart", {}, 60s);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.boxes.empty());

    ExpectNothingLeftOf(test::ReadBytes(target / L"install.log"));
    const std::string report = test::ReadBytes(uninstaller / L"QUninstall-report.txt");
    EXPECT_EQ(report.find("failed\t"), std::string::npos) << report;
    EXPECT_NE(report.find("removed\tkey\t"), std::string::npos) << report;
}

// The machine's .NET Framework entry, which start-up looks for, for the length of a test.
class NetFrameworkEntry {
public:
    NetFrameworkEntry()
    {
        const UniqueKey ndp = CreateHklmKey(L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", KEY_ALL_ACCESS);
        EXPECT_TRUE(ndp);
        if (ndp) WriteStringValue(ndp.Get(), L"Version", L"4.8.09032");
    }

private:
    MachineKeyScope scope_{L"SOFTWARE\\Microsoft", L"NET Framework Setup"};
};

std::wstring WindowTextOf(HWND window)
{
    wchar_t text[128] = {};
    ::GetWindowTextW(window, text, 128);
    return text;
}

// The removal window shows while the removal runs in the real program, and goes with it: the
// product's program is slow to unregister, and no uninstaller lies in the folder.
TEST(SetupRemovalRoad, RemovalWindowShowsWhileTheProductUnregisters)
{
    NetFrameworkEntry framework;
    test::ScopedFolder target;
    test::ScopedFolder scratch;
    test::PlaceStandIn(target.Path(), L"quenx.exe");
    test::WriteBytes(target / L"quenx.exe.ctl", "sleep=4000");
    test::StandInLog records(scratch / L"records.log");
    const auto setup = test::StartProgram(test::Quoted(Medium() + L"\\Setup.exe") +
                                          L" Uninstall=1 quiet=1 TARGETDIR=" + test::Quoted(target.Path()));
    const HWND window = test::WaitForWindowOf(setup.processId, 20s);
    ASSERT_NE(window, nullptr) << "no removal window";
    EXPECT_EQ(WindowTextOf(window), L"Corvane 2020");
    ASSERT_EQ(::WaitForSingleObject(setup.process.Get(), 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(setup.process.Get(), &code);
    EXPECT_EQ(code, static_cast<DWORD>(kExitRemovalFailed));  // the folder holds no uninstaller
    EXPECT_FALSE(::IsWindow(window));
    ASSERT_EQ(records.Records().size(), 1u);
    EXPECT_EQ(records.Records()[0].name, L"quenx.exe");
}

// The real Setup.exe on the demo medium: Uninstall=1 quiet=1 TARGETDIR=... removes a registered
// installation through the uninstaller it copies into the temporary folder.
TEST(SetupRemovalRoad, QuietUninstallStartsTheUninstallerThatUndoesTheRegistration)
{
    NetFrameworkEntry framework;
    SetupConfig config = MediumConfig();
    test::ScopedShortcutPlaces places(config.displayName);
    MachineKeyScope entry(kUninstallRoot, config.displayName + L"_" + config.language);
    test::ScopedFolder target;
    test::ScopedFolder temp;
    test::ScopedFolder scratch;
    config.targetDir = target / L"Corvane 2020";
    std::filesystem::create_directories(config.targetDir);
    test::CopyInto(Medium() + L"\\QUninstall.exe", config.targetDir + L"\\QUninstall");
    test::CopyInto(Medium() + L"\\IntallerRes.dll", config.targetDir + L"\\IntallerRes.dll");
    test::PlaceStandIn(config.targetDir, L"quenx.exe");
    test::PlaceStandIn(config.targetDir, L"mivounist.exe");
    MessageTable shipped(test::TestProgramFolder() + L"\\IntallerRes.dll");
    RegisterInstallation(config, shipped);
    ASSERT_TRUE(MachineKeyExists(UninstallKeyPath(config)));

    // The setup and what it starts: an own temporary folder, recorded children, no completion box.
    test::ScopedEnvironment tmp(L"TMP", temp.Path());
    test::ScopedEnvironment temp2(L"TEMP", temp.Path());
    test::ScopedEnvironment quiet(L"QUENX_STANDIN_DO", L"nobox");
    test::StandInLog records(scratch / L"records.log");
    const auto run = test::RunProgram(test::Quoted(Medium() + L"\\Setup.exe") + L" Uninstall=1 quiet=1 TARGETDIR=" +
                                          test::Quoted(config.targetDir),
                                      {}, 90s);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.boxes.empty());

    ASSERT_TRUE(WaitForFile(temp / L"QUninstall-report.txt", 30s)) << "the uninstaller never reported";
    const auto seen = records.Records();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].commandLine, test::Quoted(config.targetDir + L"\\quenx.exe") + L" -UnRegserver -nologo");
    EXPECT_EQ(seen[1].commandLine, test::Quoted(config.targetDir + L"\\mivounist.exe") + L" /S");
    EXPECT_EQ(seen[2].name, L"QUninstall.exe");
    EXPECT_EQ(seen[2].commandLine, test::Quoted(temp / L"QUninstall.exe") + L" /norestart");
    for (const wchar_t* name : {L"QUninstall.exe", L"install.log", L"IntallerRes.dll"})
        EXPECT_TRUE(FileExists(temp / name)) << Narrow(name);

    ExpectNothingLeftOf(test::ReadBytes(config.targetDir + L"\\install.log"));
    EXPECT_FALSE(PathExists(places.Desktop() + L"\\" + config.displayName + L".lnk"));
    EXPECT_FALSE(PathExists(places.ProductFolder()));
}

} // namespace
} // namespace quenx
