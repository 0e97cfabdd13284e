// The real Setup.exe installing quietly from a medium of stand-ins under Wine.
#include "app/ExitCodes.h"
#include "framework/Handles.h"
#include "framework/Paths.h"
#include "tests/support/Medium.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quenx {
namespace {

using test::Quoted;

// SetUp writes a Version value under this key, and TearDown deletes the whole NET Framework Setup
// tree beneath SOFTWARE\Microsoft.
constexpr wchar_t kNdp[] = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";

// Works in the 32-bit registry view (KEY_WOW64_32KEY), the same view the other tests of the setup
// use. Callers test the result as a bool to tell whether the open or create succeeded.
UniqueKey OpenMachineKey(const std::wstring& path, REGSAM access, bool create)
{
    UniqueKey key;
    const LONG rc = create ? ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                               access | KEY_WOW64_32KEY, nullptr, key.Put(), nullptr)
                           : ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access | KEY_WOW64_32KEY, key.Put());
    if (rc != ERROR_SUCCESS) key.Release();
    return key;
}

class QuietInstallE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The company name QuenxE2eCo is reused by the product key read in the first test and by
        // TearDown's cleanup. The single sub package ExpressTools.exe shows up in that test's
        // expected child order.
        test::LayOutMedium(medium_.Path());
        test::CopyInto(test::TestProgramFolder() + L"\\Setup.exe", medium_ / L"Setup.exe");
        test::WriteAnsiFile(medium_ / L"Setup.ini",
                            L"[SETUP]\r\nCOMPANYNAME=QuenxE2eCo\r\nVERSION=21.0\r\nWOW64=1\r\n"
                            L"[RES]\r\nLANGUAGE=en_us\r\n[packnum]\r\ncount=1\r\n"
                            L"[sub1]\r\nname=Tools\r\npackage=ExpressTools.exe\r\ncheck=1\r\n");
        UniqueKey ndp = OpenMachineKey(kNdp, KEY_ALL_ACCESS, true);
        // The byte count includes the terminator: 9 characters plus one, times 2 bytes, gives 20.
        const std::wstring version = L"4.8.09032";
        ::RegSetValueExW(ndp.Get(), L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                         static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
    }
    void TearDown() override
    {
        test::RemoveMediumPackages(medium_.Path());
        // Each cleanup step opens its parent key without creating it, so a parent that does not
        // exist is skipped.
        if (UniqueKey software = OpenMachineKey(L"SOFTWARE\\Microsoft", KEY_ALL_ACCESS, false))
            ::RegDeleteTreeW(software.Get(), L"NET Framework Setup");
        if (UniqueKey software = OpenMachineKey(L"SOFTWARE", KEY_ALL_ACCESS, false))
            ::RegDeleteTreeW(software.Get(), L"QuenxE2eCo");
        wchar_t common[MAX_PATH];
        // A return of 0 means expansion failed, and the removal is skipped. The error_code
        // overload of remove_all keeps a failed removal from throwing out of TearDown.
        if (::ExpandEnvironmentStringsW(L"%CommonProgramFiles%\\QuenxE2eCo", common, MAX_PATH)) {
            std::error_code ignored;
            std::filesystem::remove_all(common, ignored);
        }
    }

    test::ProgramRun RunSetup(const std::wstring& arguments)
    {
        // The 120-second limit turns a run that waits for input into a timeout rather than a hung
        // test.
        auto run = test::RunProgram(Quoted(medium_ / L"Setup.exe") + L" " + arguments, {}, std::chrono::seconds(120));
        EXPECT_FALSE(run.timedOut) << "a quiet run must never wait for anyone";
        return run;
    }

    test::ScopedFolder medium_;
    test::ScopedFolder target_;
    test::ScopedFolder logFolder_;
    // Members are initialized in declaration order, so logFolder_ exists before the log path is
    // built from it.
    test::StandInLog log_{logFolder_ / L"children.log"};
};

TEST_F(QuietInstallE2e, InstallsIntoTheGivenFolder)
{
    // The product's own installers make the folder; the stand-ins do not.
    const std::wstring target = target_ / L"Corvane 2020";
    std::filesystem::create_directories(target);
    // The literal puts two backslashes before the closing quote, so a trailing backslash cannot
    // escape the quote. The registry value checked below is compared with target without that
    // backslash.
    const auto run = RunSetup(L"quiet=1 TARGETDIR=\"" + target + L"\\\\\"");
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitSuccess));
    EXPECT_TRUE(run.boxes.empty());

    std::vector<std::wstring> names;
    for (const auto& record : log_.Records()) names.push_back(record.name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"vc_redist.x64.exe", L"quenx_global.exe", L"quenx_local.exe",
                                                L"ExpressTools.exe", L"quenx_help.exe", L"mivoinst_x64.exe",
                                                L"WriteRegister_x64.exe"}));
    for (const wchar_t* file : {L"Setup.exe", L"IntallerRes.dll", L"QUninstall", L"Setup.ini"})
        EXPECT_TRUE(FileExists(target + L"\\" + file)) << std::string(file, file + wcslen(file));

    UniqueKey key = OpenMachineKey(L"SOFTWARE\\QuenxE2eCo\\Corvane\\Corvane_Setup", KEY_READ, false);
    ASSERT_TRUE(key) << "the product key is written";
    wchar_t path[MAX_PATH] = {};
    // RegQueryValueExW takes the size in bytes: MAX_PATH wide characters make 520.
    DWORD size = sizeof path;
    ::RegQueryValueExW(key.Get(), L"path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    EXPECT_EQ(std::wstring(path), target);
}

TEST_F(QuietInstallE2e, FailureEndsWithAnExitCodeAndNoBox)
{
    // With quenx_local.exe gone, only the first two packages are recorded. The run stops there and
    // exits with kExitInstallFailed.
    std::filesystem::remove(medium_ / L"files\\quenx_local.exe");
    const auto run = RunSetup(L"quiet=1 TARGETDIR=" + (target_ / L"c"));
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitInstallFailed));
    EXPECT_TRUE(run.boxes.empty()) << "the missing-file box answers itself in a quiet run";
    std::vector<std::wstring> names;
    for (const auto& record : log_.Records()) names.push_back(record.name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"vc_redist.x64.exe", L"quenx_global.exe"}));
}

} // namespace
} // namespace quenx
