/*
 * Table tests for three installer helpers: the edition verdict, built from Windows bitness, the
 * setup's WOW64 value and the installed edition; the info-page address suffix; and the exit code
 * for each road outcome.
 */
#include "app/QuenxInstallerApp.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

TEST(CheckEdition, Table)
{
    struct Case {
        bool is64BitOs;
        // An int, not a bool: on 32-bit Windows only 1 is refused, while on 64-bit Windows any
        // non-zero value conflicts with an installed 32-bit edition.
        int setupIs64Bit;
        bool installed;
        bool installedIs64Bit;
        EditionVerdict verdict;
        const char* why;
    } cases[] = {
        {false, 1, false, false, EditionVerdict::Needs64BitWindows, "64-bit edition on 32-bit Windows"},
        {false, 2, false, false, EditionVerdict::Fits, "only WOW64=1 is refused on 32-bit Windows"},
        {false, 1, true, false, EditionVerdict::Needs64BitWindows, "the Windows check comes first"},
        {true, 1, true, false, EditionVerdict::Conflict32BitInstalled, "32-bit installed, 64-bit setup"},
        {true, 2, true, false, EditionVerdict::Conflict32BitInstalled, "WOW64 not 0"},
        {true, 0, true, true, EditionVerdict::Conflict64BitInstalled, "64-bit installed, 32-bit setup"},
        {false, 0, true, true, EditionVerdict::Fits, "32-bit Windows: no 64-bit conflict"},
        {true, 1, true, true, EditionVerdict::Fits, "same 64-bit edition: maintenance"},
        {true, 0, true, false, EditionVerdict::Fits, "same 32-bit edition: maintenance"},
        {true, 1, false, false, EditionVerdict::Fits, "nothing installed"},
    };
    for (const auto& c : cases) {
        SetupConfig config;
        config.is64BitOs = c.is64BitOs;
        config.setupIs64Bit = c.setupIs64Bit;
        config.installed = c.installed;
        config.installedIs64Bit = c.installedIs64Bit;
        EXPECT_EQ(CheckEdition(config), c.verdict) << c.why;
    }
}

TEST(InfoPageUrl, SuffixWithoutEncoding)
{
    SetupConfig config;
    // The blank and the ampersand pass through unchanged. The suffix starts with its own question
    // mark even though the base address already has one.
    config.channel = L"00 1&x";
    config.version = L"21.0";
    EXPECT_EQ(BuildInfoPageUrl(L"https://ads.example/p?id=3", config),
              L"https://ads.example/p?id=3?clientType=DF_Corvane&channelNo=00 1&x&clientVersion=21.0");
}

TEST(ExitCodeFor, Outcomes)
{
    // The fallback code is used only for Failed; RemovalFailed maps to kExitRemovalFailed whatever
    // fallback is passed.
    EXPECT_EQ(ExitCodeFor(RoadOutcome::Succeeded, kExitInstallFailed), kExitSuccess);
    EXPECT_EQ(ExitCodeFor(RoadOutcome::Failed, kExitInstallFailed), kExitInstallFailed);
    EXPECT_EQ(ExitCodeFor(RoadOutcome::Failed, kExitRemovalFailed), kExitRemovalFailed);
    EXPECT_EQ(ExitCodeFor(RoadOutcome::Cancelled, kExitInstallFailed), kExitCancelled);
    EXPECT_EQ(ExitCodeFor(RoadOutcome::RemovalFailed, kExitInstallFailed), kExitRemovalFailed);
}

} // namespace
} // namespace quenx
