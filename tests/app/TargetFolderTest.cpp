/*
 * Tests the folder steps of a setup page. A test FolderPage records the text written back into the
 * field, and MessageBoxRecorder captures message boxes and answers them. TakeFolderField copies
 * the edit field into the page's folder copy and into targetDir. ValidateTargetPath normalises
 * targetDir, may write text back into the field, and refuses with exactly one message.
 * ConfirmTargetFolder asks before using a non-empty folder and checks free space.
 * CommitTargetFolder writes path and language under a product key in a scoped registry. One table
 * drives validation for both page wordings, and the last test runs the steps in order up to a
 * refusal.
 */
#include "app/InstalledState.h"
#include "app/MessageTable.h"
#include "app/Probes.h"
#include "app/TargetFolder.h"
#include "framework/Registry.h"
#include "framework/Text.h"
#include "tests/app/FolderPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quenx {
namespace {

using test::FolderPage;

// ---- Taking the folder field ------------------------------------------------------------------

TEST(TakeFolderField, TrimsTrailingSpaceThenFullStops)
{
    // Trailing white space is removed first, then trailing full stops, each pass once. A field
    // ending ". ." therefore loses only its last full stop and keeps the blank before it, and
    // leading blanks always stay.
    const struct {
        const wchar_t* field;
        const wchar_t* taken;
    } cases[] = {
        {L"D:\\Corvane", L"D:\\Corvane"},
        {L"D:\\Corvane  \t", L"D:\\Corvane"},
        {L"D:\\Corvane...", L"D:\\Corvane"},
        {L"D:\\Corvane.. \r\n", L"D:\\Corvane"},
        {L"D:\\Corvane. .", L"D:\\Corvane. "},  // white space first, then the full stops
        {L"  D:\\Corvane", L"  D:\\Corvane"},   // leading blanks stay
        {L"...", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        FolderPage page;
        page.field = c.field;
        SetupConfig config;
        TakeFolderField(page, config);
        EXPECT_EQ(page.folderCopy, c.taken) << c.field;
        EXPECT_EQ(config.targetDir, c.taken) << c.field;
        // Taking the field never writes text back into it.
        EXPECT_TRUE(page.shown.empty());
    }
}

// ---- Validation -------------------------------------------------------------------------------

struct ValidateCase {
    // Text placed in both the folder copy and targetDir before validation, as TakeFolderField
    // leaves them.
    const wchar_t* typed;
    // targetDir after validation, whether or not it was accepted.
    const wchar_t* normalised;
    std::optional<std::wstring> shown;  // text written back into the folder field
    UINT message;                       // 0: accepted
};

const ValidateCase kValidateCases[] = {
    // accepted
    {L"C:\\Program Files\\Corvane2020", L"C:\\Program Files\\Corvane2020", {}, 0},
    {L"C:\\\\Program Files\\\\Tellwright\\\\Corvane", L"C:\\Program Files\\Tellwright\\Corvane", {}, 0},
    {L"C:\\\\\\\\Corvane", L"C:\\Corvane", {}, 0},
    {L"D:\\Corvane \\Sub", L"D:\\Corvane", {}, 0},
    {L"D:\\Corvane\\Sub \\", L"D:\\Corvane\\Sub", {}, 0},
    {L"D:\\Tools\\Corvane 2020\\bin", L"D:\\Tools\\Corvane 2020\\bin", {}, 0},
    {L"D:\\Corvane\\\\\\", L"D:\\Corvane\\", L"D:\\Corvane\\", 0},
    {L"D:\\Corvane\\", L"D:\\Corvane\\", L"D:\\Corvane\\", 0},
    {L"\\Corvane", L"\\Corvane", {}, 0},
    {L"\\\\server\\share\\Corvane", L"\\\\server\\share\\Corvane", {}, 0},
    {L"\\\\\\server\\\\share\\Corvane", L"\\\\server\\share\\Corvane", {}, 0},
    {L"D:\\Corvane.x", L"D:\\Corvane.x", {}, 0},
    // malformed
    {L"Corvane", L"Corvane", {}, kMsgPathInputError},
    {L"Corvane 2020", L"Corvane 2020", {}, kMsgPathInputError},
    {L"", L"", {}, kMsgPathInputError},
    {L"D:Corvane", L"D:Corvane", {}, kMsgPathInputError},
    {L"D:", L"D:", {}, kMsgPathInputError},
    {L"D:/Corvane", L"D:/Corvane", {}, kMsgPathInputError},
    {L"DD:\\Corvane", L"DD:\\Corvane", {}, kMsgPathInputError},
    {L"x\\Corvane", L"x\\Corvane", {}, kMsgPathInputError},
    {L"D:\\ Corvane", L"D:", {}, kMsgPathInputError},
    {L"D:\\Corvane\\ Sub", L"D:\\Corvane", {}, 0},
    // roots
    {L"C:\\", L"C:\\", L"C:\\", kMsgNoRootFolder},
    {L"C:\\\\\\", L"C:\\", L"C:\\", kMsgNoRootFolder},
    {L"\\", L"\\", L"\\", kMsgNoRootFolder},
    {L"\\\\", L"\\", L"\\", kMsgNoRootFolder},
    {L"\\\\server\\share", L"\\\\server\\share", {}, kMsgNoRootFolder},
    {L"\\\\server", L"\\\\server", {}, kMsgNoRootFolder},
    {L"\\\\server\\share\\", L"\\\\server\\share\\", L"\\\\server\\share\\", kMsgNoRootFolder},
    // forbidden characters after the drive part
    {L"D:\\Cor:vane", L"D:\\Cor:vane", {}, kMsgInvalidPathChars},
    {L"D:\\Corvane?", L"D:\\Corvane?", {}, kMsgInvalidPathChars},
    {L"D:\\a/b", L"D:\\a/b", {}, kMsgInvalidPathChars},
    {L"D:\\a*b", L"D:\\a*b", {}, kMsgInvalidPathChars},
    {L"D:\\a\"b", L"D:\\a\"b", {}, kMsgInvalidPathChars},
    {L"D:\\a<b", L"D:\\a<b", {}, kMsgInvalidPathChars},
    {L"D:\\a>b", L"D:\\a>b", {}, kMsgInvalidPathChars},
    {L"D:\\a|b", L"D:\\a|b", {}, kMsgInvalidPathChars},
    {L"\\Cor?vane", L"\\Cor?vane", {}, kMsgInvalidPathChars},
    {L"\\\\?\\C:\\Corvane", L"\\\\?\\C:\\Corvane", {}, kMsgInvalidPathChars},
    {L"D:\\Corvane\\\\bin|x\\", L"D:\\Corvane\\bin|x\\", L"D:\\Corvane\\bin|x\\", kMsgInvalidPathChars},
};

// The invalid-characters fallback comes from the page itself, so the expected text is built from
// the same page the check used.
std::wstring ExpectedText(UINT id, const FolderPage& page)
{
    switch (id) {
    case kMsgPathInputError: return LoadMessage(id, builtin::kPathInputError);
    case kMsgNoRootFolder: return LoadMessage(id, builtin::kNoRootFolder);
    case kMsgInvalidPathChars: return LoadMessage(id, page.InvalidCharsText());
    // "?" matches no real message, so an unknown id fails the comparison.
    default: return L"?";
    }
}

void CheckValidation(const ValidateCase& c, bool welcomeWording)
{
    // Tags every failure inside this call with the typed text, converted to UTF-8 for gtest's
    // narrow messages.
    SCOPED_TRACE(testing::Message() << WideToUtf8(c.typed));
    test::MessageBoxRecorder boxes;
    FolderPage page;
    page.welcomeWording = welcomeWording;
    page.folderCopy = c.typed;
    SetupConfig config;
    config.targetDir = c.typed;

    const bool accepted = ValidateTargetPath(page, config);

    // Accepted exactly when the table expects no message.
    EXPECT_EQ(accepted, c.message == 0);
    EXPECT_EQ(config.targetDir, c.normalised);
    // When text is written back, the folder copy and the single shown text both equal it;
    // otherwise the copy stays as typed and nothing is shown.
    if (c.shown) {
        EXPECT_EQ(page.folderCopy, *c.shown);
        EXPECT_EQ(page.shown, std::vector<std::wstring>{*c.shown});
    } else {
        EXPECT_EQ(page.folderCopy, c.typed) << "the folder copy keeps the typed text";
        EXPECT_TRUE(page.shown.empty());
    }
    if (c.message == 0) {
        EXPECT_TRUE(boxes.Calls().empty());
        return;
    }
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, ExpectedText(c.message, page));
    // Only the button type is compared through MB_TYPEMASK; the icon and modality bits are left
    // free.
    EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(page.editorShown, 0) << "the page decides on the editor after a refusal";
}

TEST(ValidateTargetPath, DestinationPageTable)
{
    // The same table runs under both page wordings; only the invalid-characters text may differ,
    // through InvalidCharsText.
    for (const auto& c : kValidateCases) CheckValidation(c, false);
}

TEST(ValidateTargetPath, WelcomePageTable)
{
    for (const auto& c : kValidateCases) CheckValidation(c, true);
}

// Accepted text validates again without change, so validation is idempotent for every accepted
// case.
TEST(ValidateTargetPath, ValidatedTextValidatesAgainUnchanged)
{
    for (const auto& c : kValidateCases) {
        if (c.message != 0) continue;
        test::MessageBoxRecorder boxes;
        FolderPage page;
        SetupConfig config;
        config.targetDir = c.normalised;
        EXPECT_TRUE(ValidateTargetPath(page, config)) << WideToUtf8(c.typed);
        EXPECT_EQ(config.targetDir, c.normalised);
    }
}

// ---- The browser's proposal -------------------------------------------------------------------

TEST(ProposeBrowsedFolder, Table)
{
    // The choice is trimmed of surrounding blanks, trailing full stops and a trailing "\."; a
    // backslash and the display name are then added, except where the table shows the choice kept.
    // A root gets no doubled backslash, and an empty choice yields a backslash plus the name.
    const struct {
        const wchar_t* chosen;
        const wchar_t* proposed;
    } cases[] = {
        {L"C:\\", L"C:\\Corvane2020"},
        {L"D:\\Tools", L"D:\\Tools\\Corvane2020"},
        {L"D:\\Tools\\", L"D:\\Tools\\Corvane2020"},
        {L"  D:\\Tools.. ", L"D:\\Tools\\Corvane2020"},
        {L"D:\\Tools\\.", L"D:\\Tools\\Corvane2020"},
        {L"D:\\Corvane 2020", L"D:\\Corvane 2020"},
        {L"D:\\Corvane2020\\\\", L"D:\\Corvane2020"},
        {L"D:\\Apps\\Corvane2020", L"D:\\Apps\\Corvane2020"},
        {L"D:\\Apps\\Corvane2021", L"D:\\Apps\\Corvane2021\\Corvane2020"},
        {L"D:\\2020x", L"D:\\2020x\\Corvane2020"},
        {L"Corvane2020", L"Corvane2020"},
        {L"2020", L"2020"},
        {L"020", L"020\\Corvane2020"},
        {L"corvane2020", L"corvane2020"},  // ends in 2020
        {L"", L"\\Corvane2020"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposeBrowsedFolder(c.chosen, L"Corvane2020"), c.proposed) << WideToUtf8(c.chosen);
}

TEST(ProposeBrowsedFolder, WholeDisplayNameKeepsTheChoice)
{
    // A choice equal to the whole display name is kept, but a path merely ending in that name gets
    // the name appended.
    EXPECT_EQ(ProposeBrowsedFolder(L"Corvane", L"Corvane"), L"Corvane");
    EXPECT_EQ(ProposeBrowsedFolder(L"D:\\Corvane", L"Corvane"), L"D:\\Corvane\\Corvane");
}

// ---- Confirmation -----------------------------------------------------------------------------

constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND;

SetupConfig ConfigFor(const std::wstring& targetDir)
{
    // displayName becomes the message box caption, and targetDir the folder named in the question.
    SetupConfig config;
    config.displayName = L"Corvane2020";
    config.targetDir = targetDir;
    return config;
}

// A drive letter that names no drive in this prefix.
std::wstring MissingDrive()
{
    // Tries letters Q to Y in order and returns the first unassigned one as "X:" with no
    // backslash, so callers append "\...". It returns empty when all of them are taken, and the
    // caller asserts against that.
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter) {
        const std::wstring root = std::wstring(1, letter) + L":\\";
        if (::GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) return std::wstring(1, letter) + L":";
    }
    return {};
}

TEST(ConfirmTargetFolder, NonEmptyFolderAnsweredNoKeepsThePage)
{
    test::ScopedFolder folder;
    // One file makes the folder count as non-empty.
    test::WriteBytes(folder / L"readme.txt", "x");
    test::MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    FolderPage page;
    page.folderCopy = folder.Path();
    // targetDir carries a trailing backslash that the folder copy lacks, showing that the message
    // text uses targetDir.
    SetupConfig config = ConfigFor(folder.Path() + L"\\");  // worded with targetDir

    EXPECT_FALSE(ConfirmTargetFolder(page, config));
    // After No, no free-space message follows.
    ASSERT_EQ(boxes.Calls().size(), 1u) << "no free-space message after No";
    const MessageBoxCall& box = boxes.Calls()[0];
    EXPECT_EQ(box.text, FormatOne(LoadMessage(kMsgFolderNotEmpty, builtin::kFolderNotEmpty), config.targetDir));
    EXPECT_NE(box.text.find(config.targetDir + L" is not empty"), std::wstring::npos);
    EXPECT_EQ(box.caption, L"Corvane2020");
    EXPECT_EQ(box.owner, page.Window());
    EXPECT_EQ(box.style, kQuestionStyle);
}

// ConfirmTargetFolder on a page whose folder copy is `folderCopy`, answering every box with `answer`.
struct Confirmed {
    bool endsPage = false;
    std::vector<MessageBoxCall> boxes;
};
// The recorder gives the same answer to every box; the default IDOK serves tests that expect no
// question at all.
Confirmed Confirm(const std::wstring& folderCopy, const std::wstring& targetDir, int answer = IDOK)
{
    test::MessageBoxRecorder recorder;
    recorder.Answer(answer);
    FolderPage page;
    page.folderCopy = folderCopy;
    SetupConfig config = ConfigFor(targetDir);
    const bool endsPage = ConfirmTargetFolder(page, config);
    return {endsPage, recorder.Calls()};
}

TEST(ConfirmTargetFolder, NonEmptyFolderAnsweredYesEndsThePage)
{
    test::ScopedFolder folder;
    // An empty subfolder alone is enough for the folder to count as non-empty.
    ASSERT_TRUE(::CreateDirectoryW((folder / L"empty subfolder").c_str(), nullptr));
    const Confirmed confirmed = Confirm(folder.Path(), folder.Path(), IDYES);
    EXPECT_TRUE(confirmed.endsPage);
    ASSERT_EQ(confirmed.boxes.size(), 1u);
    EXPECT_EQ(confirmed.boxes[0].style, kQuestionStyle);
}

TEST(ConfirmTargetFolder, EmptyOrMissingFolderAsksNothing)
{
    test::ScopedFolder folder;
    // Both an existing empty folder and a missing one pass without a question.
    for (const std::wstring& path : {folder.Path(), folder / L"not there"}) {
        const Confirmed confirmed = Confirm(path, path);
        EXPECT_TRUE(confirmed.endsPage) << WideToUtf8(path);
        EXPECT_TRUE(confirmed.boxes.empty()) << WideToUtf8(path);
    }
}

TEST(ConfirmTargetFolder, QuestionLooksAtTheFolderCopy)
{
    // ValidateTargetPath cut targetDir to a missing folder; the copy still names the full one.
    test::ScopedFolder folder;
    test::WriteBytes(folder / L"readme.txt", "x");
    // The folder copy names the non-empty folder while targetDir names a missing one: the question
    // is asked because of the copy but is worded with targetDir.
    const Confirmed confirmed = Confirm(folder.Path(), folder / L"elsewhere", IDNO);
    EXPECT_FALSE(confirmed.endsPage);
    ASSERT_EQ(confirmed.boxes.size(), 1u);
    EXPECT_NE(confirmed.boxes[0].text.find(folder / L"elsewhere"), std::wstring::npos);
}

TEST(ConfirmTargetFolder, FreeSpaceOfTheLocalDriveIsChecked)
{
    const std::wstring missing = MissingDrive();
    ASSERT_FALSE(missing.empty());
    // The free space of a missing drive cannot be read, so a single kMsgDiskSpaceFailed box
    // appears and the page stays.
    const Confirmed confirmed = Confirm(missing + L"\\Corvane", missing + L"\\Corvane");
    EXPECT_FALSE(confirmed.endsPage) << "the space of a missing drive cannot be read";
    ASSERT_EQ(confirmed.boxes.size(), 1u);
    EXPECT_EQ(confirmed.boxes[0].text, LoadMessage(kMsgDiskSpaceFailed, builtin::kDiskSpaceFailed));
}

TEST(ConfirmTargetFolder, NetworkShareSkipsTheSpaceCheck)
{
    const std::wstring path = L"\\\\nosuchserver\\share\\Corvane";
    // A space query on the share root of a missing server fails, so only skipping the check lets
    // the page end without a box.
    ASSERT_FALSE(QueryFreeBytes(L"\\\\nosuchserver\\share\\")) << "a check of the share itself would refuse it";
    const Confirmed confirmed = Confirm(path, path);
    EXPECT_TRUE(confirmed.endsPage);
    EXPECT_TRUE(confirmed.boxes.empty());
}

TEST(ConfirmTargetFolder, FolderBelowTheCurrentDriveRootChecksThatDrive)
{
    // Below the root of the current drive: that drive's space, plenty here.
    const std::wstring path = L"\\Corvane folder rules test";
    // A path starting with a backslash maps to "\", the root of the current drive, whose space is
    // readable here.
    ASSERT_TRUE(QueryFreeBytes(FreeSpaceDrive(path)));
    const Confirmed confirmed = Confirm(path, path);
    EXPECT_TRUE(confirmed.endsPage);
    EXPECT_TRUE(confirmed.boxes.empty());
}

TEST(FreeSpaceDrive, PartBeforeTheFirstBackslash)
{
    // Returns the text before the first backslash, or "\" when that text is empty.
    EXPECT_EQ(FreeSpaceDrive(L"D:\\Corvane\\bin"), L"D:");
    EXPECT_EQ(FreeSpaceDrive(L"D:"), L"D:");
    EXPECT_EQ(FreeSpaceDrive(L"\\Corvane"), L"\\");
    EXPECT_EQ(FreeSpaceDrive(L""), L"\\");
}

// ---- Commit -----------------------------------------------------------------------------------

TEST(CommitTargetFolder, WritesTheProductKey)
{
    test::ScopedRegistry registry;
    test::MessageBoxRecorder boxes;
    SetupConfig config = ConfigFor(L"D:\\Tools\\Corvane2020");
    config.companyName = L"Tellwright";
    config.lcid = L"1033";
    // Committing shows no message; the product key then holds path from targetDir and language
    // from lcid, not from the language string.
    CommitTargetFolder(config);
    EXPECT_TRUE(boxes.Calls().empty());
    const UniqueKey key = OpenHklmKey(L"SOFTWARE\\Tellwright\\Corvane\\Corvane_Setup", KEY_READ);
    ASSERT_TRUE(key);
    EXPECT_EQ(ReadStringValue(key.Get(), L"path", 1024), L"D:\\Tools\\Corvane2020");
    EXPECT_EQ(ReadStringValue(key.Get(), L"language", 1024), L"1033");
}

TEST(TargetFolderRules, RefusalsWriteNothing)
{
    test::ScopedRegistry registry;
    test::MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    test::ScopedFolder folder;
    test::WriteBytes(folder / L"readme.txt", "x");
    FolderPage page;
    page.field = folder.Path();
    SetupConfig config = ConfigFor(L"");
    config.companyName = L"Tellwright";
    // The steps run in page order: take, validate (accepted), then confirm, answered No. Nothing
    // before the commit creates the company key.
    TakeFolderField(page, config);
    ASSERT_TRUE(ValidateTargetPath(page, config));
    EXPECT_FALSE(ConfirmTargetFolder(page, config));
    EXPECT_FALSE(registry.KeyExists(L"SOFTWARE\\Tellwright"));
}

} // namespace
} // namespace quenx
