/*
 * Checks the planning functions, which turn a SetupConfig, a medium path and a flag into an
 * ordered InstallPlan of steps. Render flattens each step into one readable line, so a whole plan
 * can be compared as a vector of strings. The wizard plan is checked in full and across machine
 * types, together with how many steps post a finish; the quiet plan is checked against the
 * wizard's order. Separate tables cover how a package list is split and how item names are fitted
 * to the Office bitness.
 */
#include "job/Components.h"
#include "job/InstallPlan.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

// One line per step: kind, file name (last path part), "!" when required, the arguments.
std::vector<std::wstring> Render(const InstallPlan& plan)
{
    // The array is indexed by the integer value of StepKind, so its order must follow the enum's
    // declaration order.
    static const wchar_t* names[] = {L"stage",       L"quiet",        L"passive",   L"args",       L"msi",
                                     L"components",  L"step-started", L"copy",      L"write-back", L"thumbnail",
                                     L"com-server",  L"reg-writer",   L"register",  L"delete-uninst",
                                     L"step-finished"};
    std::vector<std::wstring> lines;
    for (const auto& step : plan) {
        std::wstring line = names[static_cast<int>(step.kind)];
        if (step.kind == StepKind::SetStage) line += L" " + std::to_wstring(step.stage);
        // With no backslash, find_last_of returns npos, and npos + 1 wraps to 0, so the whole path
        // is kept.
        if (!step.path.empty()) line += L" " + step.path.substr(step.path.find_last_of(L'\\') + 1);
        // "!" marks every step whose failure is not tolerated.
        if (step.onFailure != OnFailure::Tolerate) line += L"!";
        // The arguments are appended with no separator, so they must carry their own leading
        // space, as in "args mivoinst_x64.exe /S /D=C:\Corvane".
        line += step.arguments;
        lines.push_back(line);
    }
    return lines;
}

SetupConfig Config(bool is64BitOs, int setupIs64Bit, SetupMode mode = SetupMode::Install)
{
    SetupConfig config;
    config.is64BitOs = is64BitOs;
    config.setupIs64Bit = setupIs64Bit;
    config.mode = mode;
    // A fixed target folder makes the /D= arguments and the COM server path exact strings.
    config.targetDir = L"C:\\Corvane";
    return config;
}

TEST(PlanWizardJob, SixtyFourBitProductOnSixtyFourBitWindows)
{
    const auto config = Config(true, 1, SetupMode::Modify);
    const auto plan = PlanWizardJob({config, L"D:\\medium", false});
    const std::vector<std::wstring> expected = {
        L"stage 1",          L"quiet vc_redist.x64.exe!",  L"quiet vcredist_x64_10.exe!", L"msi msxml6_x64.msi!",
        L"stage 2",          L"passive quenx_global.exe!", L"passive quenx_local.exe!",   L"components!",
        L"passive quenx_help.exe!", L"stage 3",            L"args mivoinst_x64.exe /S /D=C:\\Corvane",
        L"stage 4",          L"step-started",              L"copy",                       L"write-back",
        L"thumbnail!",       L"com-server quenx.exe!",     L"reg-writer WriteRegister_x64.exe!",
        L"register",         L"delete-uninst",             L"step-finished"};
    EXPECT_EQ(Render(plan), expected);
    // Index 1 is the first runtime taken from the medium's Msi folder, index 5 a product program
    // from its files folder, and index 16 the COM server started from the target folder.
    EXPECT_EQ(plan[1].path, L"D:\\medium\\Msi\\vc_redist.x64.exe");
    EXPECT_EQ(plan[5].path, L"D:\\medium\\files\\quenx_global.exe");
    EXPECT_EQ(plan[16].path, L"C:\\Corvane\\quenx.exe");
}

TEST(PlanWizardJob, RuntimesMsxmlAndInstallerUpdateByMachine)
{
    struct Case {
        bool is64BitOs;
        int setupIs64Bit;
        bool classMissing;
        std::vector<std::wstring> prerequisites;  // the steps between stage 1 and stage 2
        int finished;
        const char* why;
    } cases[] = {
        {true, 0, false,
         {L"quiet vc_redist.x86.exe!", L"quiet vcredist_x86_10.exe!", L"quiet vc_redist.x64.exe!",
          L"quiet vcredist_x64_10.exe!", L"msi msxml6.msi"},
         10, "32-bit product on 64-bit Windows: both pairs, 32-bit first, msxml6.msi tolerated"},
        {false, 0, false, {L"quiet vc_redist.x86.exe!", L"quiet vcredist_x86_10.exe!", L"msi msxml6.msi"}, 8,
         "32-bit product on 32-bit Windows"},
        {true, 1, true,
         {L"quiet WindowsInstaller-KB893803-v2-x86.exe!", L"quiet vc_redist.x64.exe!", L"quiet vcredist_x64_10.exe!",
          L"msi msxml6_x64.msi!"},
         9, "Windows Installer class missing: the update runs first"},
    };
    for (const auto& c : cases) {
        const auto config = Config(c.is64BitOs, c.setupIs64Bit);
        // The third field is whether the Windows Installer class is missing; when it is, the
        // installer update comes before the runtimes.
        const auto plan = PlanWizardJob({config, L"D:\\m", c.classMissing});
        const auto lines = Render(plan);
        const auto stage2 = std::find(lines.begin(), lines.end(), L"stage 2");
        // The slice starts after the first line, "stage 1", and runs up to "stage 2".
        EXPECT_EQ(std::vector<std::wstring>(lines.begin() + 1, stage2), c.prerequisites) << c.why;
        EXPECT_EQ(CountFinishedSteps(plan, config), c.finished) << c.why;
        // A new installation does not run the registry writer (the finish page does).
        EXPECT_EQ(std::count_if(plan.begin(), plan.end(),
                                [](const InstallStep& s) { return s.kind == StepKind::RunRegistryWriter; }),
                  0)
            << c.why;
    }
}

TEST(PlanWizardJob, CheckedComponentItemsCount)
{
    auto config = Config(true, 0);
    config.subPackages = {{L"a", L"", L"x.exe;y.msi", 1, 1}, {L"b", L"", L"z.exe", 0, 1}, {L"c", L"", L"", 1, 1},
                          {L"d", L"", L"w.msi", 2, 1}};
    const auto plan = PlanWizardJob({config, L"D:\\m", false});
    // The 32-bit product on 64-bit Windows has ten base steps, and the component entries add three
    // items on top.
    EXPECT_EQ(CountFinishedSteps(plan, config), 10 + 2 + 1);
}

TEST(PlanQuietInstall, Differences)
{
    struct Case {
        bool is64BitOs;
        int setupIs64Bit;
        SetupMode mode;
        int num;
        std::vector<std::wstring> expected;
        const char* why;
    } cases[] = {
        {true, 0, SetupMode::Install, 1,
         {L"quiet vc_redist.x86.exe!", L"quiet vc_redist.x64.exe!", L"msi msxml6.msi!", L"passive quenx_global.exe!",
          L"passive quenx_local.exe!", L"components!", L"passive quenx_help.exe!",
          L"args mivoinst_x86.exe /S /D=C:\\Corvane", L"copy", L"thumbnail!", L"com-server quenx.exe!",
          L"reg-writer WriteRegister.exe!", L"delete-uninst"},
         "Install: first runtime of each pair, msxml6 required, collaboration after help, writer always"},
        {true, 1, SetupMode::Modify, 2,
         {L"quiet vc_redist.x64.exe!", L"msi msxml6_x64.msi!", L"args mivoinst_x64.exe /S /D=C:\\Corvane",
          L"passive quenx_global.exe!", L"passive quenx_local.exe!", L"components!", L"passive quenx_help.exe!",
          L"copy", L"thumbnail!", L"reg-writer WriteRegister_x64.exe!", L"delete-uninst"},
         "Modify: collaboration first; NUM 2: no COM server"},
        {true, 1, SetupMode::Remove, 44,
         {L"quiet vc_redist.x64.exe!", L"msi msxml6_x64.msi!", L"passive quenx_global.exe!",
          L"passive quenx_local.exe!", L"components!", L"passive quenx_help.exe!", L"copy", L"thumbnail!",
          L"com-server quenx.exe!", L"reg-writer WriteRegister_x64.exe!", L"delete-uninst"},
         "Remove: no collaboration; NUM 44 registers the COM server"},
    };
    for (const auto& c : cases) {
        auto config = Config(c.is64BitOs, c.setupIs64Bit, c.mode);
        config.num = c.num;
        // Quiet plans have no stage lines, no step-started or step-finished markers and no
        // register step, and the registry writer runs in every mode.
        EXPECT_EQ(Render(PlanQuietInstall({config, L"D:\\m", true})), c.expected) << c.why;
    }
}

TEST(SplitPackageList, Table)
{
    using Items = std::vector<std::wstring>;
    // Spaces are kept, an empty list gives one empty item, a trailing ';' adds nothing, and a ';'
    // at the start of the list or of an item stays part of that item.
    const std::pair<std::wstring, Items> cases[] = {
        {L"a.msi;b.exe", {L"a.msi", L"b.exe"}},
        {L"a.msi;", {L"a.msi"}},
        {L"a.msi;;b.exe", {L"a.msi", L";b.exe"}},
        {L"", {L""}},
        {L";a.msi", {L";a.msi"}},
        {L" a.msi ; b.exe", {L" a.msi ", L" b.exe"}},
    };
    for (const auto& [list, items] : cases) EXPECT_EQ(SplitPackageList(list), items) << std::string(list.begin(), list.end());
}

TEST(PackageItems, ExecutableRuleAndOfficeFitting)
{
    // Only the lowercase ".exe" suffix counts, so ".exe" on its own qualifies while "exe" and
    // ".EXE" do not.
    EXPECT_TRUE(IsExecutableItem(L"pkg_x86.exe"));
    EXPECT_FALSE(IsExecutableItem(L"pkg_x86.EXE"));
    EXPECT_TRUE(IsExecutableItem(L".exe"));
    EXPECT_FALSE(IsExecutableItem(L"exe"));

    struct Case {
        int setupIs64Bit;
        int officeIs64Bit;
        const wchar_t* item;
        const wchar_t* fitted;
    } cases[] = {
        {0, 1, L"VizeRovarera_x86.msi", L"VizeRovarera_x64.msi"},
        {1, 0, L"VizeRovarera_x64_x64.msi", L"VizeRovarera_x86_x86.msi"},
        {1, 1, L"VizeRovarera_x64.msi", L"VizeRovarera_x64.msi"},
        {0, 0, L"VizeRovarera_x86.msi", L"VizeRovarera_x86.msi"},
    };
    for (const auto& c : cases) {
        SetupConfig config;
        config.setupIs64Bit = c.setupIs64Bit;
        config.officeIs64Bit = c.officeIs64Bit;
        EXPECT_EQ(FitItemToOffice(c.item, config), c.fitted);
    }
    SetupConfig config;
    config.officeIs64Bit = 1;
    config.netVersion = L"4.8";
    // The dot is dropped from the .NET version, so "4.8" becomes 48, and an empty version leaves
    // NETVER= with no value.
    EXPECT_EQ(VizeRovareraProperties(config), L"OFFICEBITVER=1 NETVER=48");
    config.netVersion = L"";
    config.officeIs64Bit = 0;
    EXPECT_EQ(VizeRovareraProperties(config), L"OFFICEBITVER=0 NETVER=");
}

} // namespace
} // namespace quenx
