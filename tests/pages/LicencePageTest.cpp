// The licence page against a real window.
#include "pages/QuenxLicenseDlg.h"
#include "tests/pages/PagesFixture.h"

#include <richedit.h>

#include <filesystem>

namespace quenx::test {
namespace {

using L = CQuenxLicenseDlg;

class LicencePage : public PageTest {
protected:
    // FormatAt selects the single character [at, at + 1) and reads its format. SCF_DEFAULT reads
    // the control's default format instead of the selection's.
    CHARFORMAT2W FormatAt(const L& page, LONG at, WPARAM which = SCF_SELECTION)
    {
        HWND text = page.GetDlgItem(L::kIdLicenceText);
        CHARRANGE range{at, at + 1};
        ::SendMessageW(text, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        ::SendMessageW(text, EM_GETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
        return format;
    }
};

TEST_F(LicencePage, LoadsTheLicenceWithItsFormattingInBlack)
{
    // In "Terms plain red", offsets 0 to 4 are bold "Terms", offset 7 is the plain "a", and offset
    // 12 starts "red" in colour table entry 1, which is RGB(200, 0, 0).
    WriteBytes(folder / L"License.rtf",
               "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
               "\\f0 {\\b Terms} plain {\\cf1 red}\\par}");
    L page;
    page.licencePath = folder / L"License.rtf";
    Open(page);
    EXPECT_EQ(TextOf(page.GetDlgItem(L::kIdLicenceText)).substr(0, 15), L"Terms plain red");
    EXPECT_TRUE(FormatAt(page, 0).dwEffects & CFE_BOLD) << "formatting kept";
    EXPECT_FALSE(FormatAt(page, 7).dwEffects & CFE_BOLD);
    EXPECT_EQ(FormatAt(page, 12).crTextColor, RGB(200, 0, 0)) << "the text's own colours stay";
    // The default colour is set to black explicitly rather than left as the automatic colour.
    const CHARFORMAT2W defaults = FormatAt(page, 0, SCF_DEFAULT);
    EXPECT_EQ(defaults.crTextColor, RGB(0, 0, 0));
    EXPECT_FALSE(defaults.dwEffects & CFE_AUTOCOLOR);
    EXPECT_NE(::GetFocus(), page.GetDlgItem(L::kIdLicenceText)) << "the text is not selected as a first tab stop";
}

TEST_F(LicencePage, MissingOrEmptyLicenceLeavesTheTextEmpty)
{
    WriteBytes(folder / L"Empty.rtf", "");
    // An empty file and a missing one give the same result: empty text, no box, and Agree still
    // enables Next.
    for (const std::wstring file : {L"Empty.rtf", L"Missing.rtf"}) {
        L page;
        page.licencePath = folder / file;
        Open(page);
        EXPECT_TRUE(TextOf(page.GetDlgItem(L::kIdLicenceText)).empty()) << file;
        EXPECT_TRUE(boxes->Calls().empty()) << file;
        Click(page, L::kIdAgree);
        EXPECT_TRUE(page.nextButton.IsWindowEnabled()) << "the user can still agree and go on";
    }
}

// Next is enabled exactly while licenceAgreed is true. A new page opened with licenceAgreed
// already true starts with Next enabled.
TEST_F(LicencePage, ChoicesEnableNext)
{
    L page;
    Open(page);
    EXPECT_FALSE(page.nextButton.IsWindowEnabled());
    Click(page, L::kIdAgree);
    EXPECT_TRUE(config.licenceAgreed);
    EXPECT_TRUE(page.nextButton.IsWindowEnabled());
    Click(page, L::kIdDecline);
    EXPECT_FALSE(config.licenceAgreed);
    EXPECT_FALSE(page.nextButton.IsWindowEnabled());
    Click(page, kIdBack);
    EXPECT_EQ(page.Result(), kPageBack);

    config.licenceAgreed = true;
    L again;
    Open(again);
    EXPECT_TRUE(again.nextButton.IsWindowEnabled()) << "opened with the agreement given";
}

// The "old" subfolder makes the target non-empty. Queued answers are used in order: the first No
// keeps the page and commits nothing, and the second Yes moves on and commits targetDir.
TEST_F(LicencePage, NextAsksAboutANonEmptyFolderThenCommits)
{
    config.licenceAgreed = true;
    std::filesystem::create_directories(config.targetDir + L"\\old");
    boxes->Answer(IDNO);
    boxes->Answer(IDYES);
    L page;
    Open(page);
    Click(page, kIdNext);
    EXPECT_TRUE(IsOpen(page)) << "No keeps the page";
    EXPECT_TRUE(CommittedFolder().empty());
    Click(page, kIdNext);
    EXPECT_EQ(page.Result(), kPageNext);
    EXPECT_EQ(boxes->Calls().size(), 2u);
    EXPECT_EQ(CommittedFolder(), config.targetDir);
}

} // namespace
} // namespace quenx::test
