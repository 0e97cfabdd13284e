/*
 * Tests MessageTable, which looks up texts in a resource module and falls back to built-in texts.
 * A module text wins when it is present and non-empty; an empty or absent string gives the
 * fallback, and long strings are cut to 999 characters. The module is loaded only when first
 * needed, and a failed load is retried on the next lookup, so a module that appears later is
 * picked up. The last tests check that the loaded module serves strings, bitmaps, icons and dialog
 * templates without being mapped as code.
 */
#include "app/MessageTable.h"
#include "framework/Dialog.h"
#include "framework/Handles.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace quenx {
namespace {

std::wstring TestModule()
{
    // TestRes.dll sits next to the test program and holds the module texts these tests expect.
    return test::TestProgramFolder() + L"\\TestRes.dll";
}

TEST(MessageTable, ModuleTextWinsOverBuiltIn)
{
    MessageTable table(TestModule());
    EXPECT_EQ(table.Load(kMsgNotAdmin, builtin::kNotAdmin), L"module: not an administrator");
    // Format placeholders such as %s come back as they are, not filled in.
    EXPECT_EQ(table.Load(kMsgInfoTitle, builtin::kInfoTitle), L"\x6A21\x5757%s");
    // Untrimmed: trimming is the business of the users of a text.
    EXPECT_EQ(table.Load(kMsgProductShortName, builtin::kProductShortName), L"  Modulvane  ");
}

TEST(MessageTable, FallsBackWhereTheModuleHasNothing)
{
    MessageTable table(TestModule());
    struct Case {
        UINT id;
        std::wstring_view fallback;
        const char* why;
    } cases[] = {
        {kMsgUninstallFailed, builtin::kUninstallFailed, "string present but empty"},
        {kMsgNotEnoughSpace, builtin::kNotEnoughSpace, "string absent"},
        {kMsgEditionSuffix, builtin::kEditionSuffix, "absent, empty fallback"},
    };
    // The first case shows that an empty module string counts as absent.
    for (const auto& c : cases) EXPECT_EQ(table.Load(c.id, c.fallback), c.fallback) << c.why;
}

TEST(MessageTable, LongStringIsCutTo999)
{
    MessageTable table(TestModule());
    // String 3000 in the test module is longer than the cut, so the fallback is never used.
    const std::wstring text = table.Load(3000, L"x");
    ASSERT_EQ(text.size(), 999u);
    EXPECT_EQ(text.substr(0, 12), L"012345678901");
    // Checking the last kept character makes an off-by-one in the cut show up.
    EXPECT_EQ(text.back(), L'8');
}

TEST(MessageTable, MissingModuleGivesBuiltInTextsAndRetries)
{
    test::ScopedFolder folder;
    // The folder is empty, so the module cannot load and every lookup must return its fallback.
    const std::wstring path = folder / L"IntallerRes.dll";
    MessageTable table(path);
    EXPECT_EQ(table.Load(kMsgInvalidPathChars, builtin::kInvalidPathCharsDestination),
              L"Invalid characters in path name.\nThe following characters are not valid in path names: / : * ? \" < > |");
    // Two fallbacks for one id: the text returned is whichever one the caller passes, here
    // differing only by a blank.
    EXPECT_EQ(table.Load(kMsgInvalidPathChars, builtin::kInvalidPathCharsWelcome),
              L"Invalid characters in path name.\nThe following characters are not valid in path names:/ : * ? \" < > |");
    // Module() itself tries the load and still finds nothing.
    EXPECT_EQ(table.Module(), nullptr);

    // The module appears later: the next lookup loads it.
    test::CopyInto(TestModule(), path);
    // This lookup loads the module anew instead of remembering the earlier failure.
    EXPECT_EQ(table.Load(kMsgNotAdmin, builtin::kNotAdmin), L"module: not an administrator");
    EXPECT_NE(table.Module(), nullptr);
}

TEST(MessageTable, ShippedModuleHoldsTheBuiltInTexts)
{
    // The English module and the built-in texts come from one table; the module adds 2023/2024.
    MessageTable table(test::TestProgramFolder() + L"\\IntallerRes.dll");
    ASSERT_NE(table.Module(), nullptr);
    // An empty fallback means any text that comes back must come from the module.
    EXPECT_EQ(table.Load(kMsgRegistryFailed, L""), L"Error\xFF1AUnable to Create the registry information!");
    EXPECT_EQ(table.Load(kMsgStageInstalling, L""), L"Insalling Corvane and Help...");
    EXPECT_EQ(table.Load(kMsgStageCollaboration, L""), L"Installing Corvane Colllbaration System...");
    EXPECT_EQ(table.Load(kMsgConfirmUninstall, L""), L"\nAre you sure you want to uninstall this product?\n");
    EXPECT_EQ(table.Load(kMsgSelectPath, L""), L"Please  Select the installation Path.");
    EXPECT_EQ(table.Load(kMsgInfoTitle, L""), L"\x611F\x8C22\x4F7F\x7528%s");
    // These two lines require the module text and the built-in text to match.
    EXPECT_EQ(table.Load(kMsg32BitInstalled, L""), builtin::k32BitInstalled);
    EXPECT_EQ(table.Load(kMsg64BitOn32BitOs, L""), builtin::k64BitOn32BitOs);
    // No edition suffix in the English module.
    EXPECT_EQ(table.Load(kMsgEditionSuffix, L""), L"");
    // Icon 128 and the removal window's template are there.
    EXPECT_NE(::FindResourceW(table.Module(), MAKEINTRESOURCEW(128), MAKEINTRESOURCEW(14)), nullptr);  // RT_GROUP_ICON
    EXPECT_NE(::FindResourceW(table.Module(), MAKEINTRESOURCEW(115), MAKEINTRESOURCEW(5)), nullptr);   // RT_DIALOG
}

// Width, height and depth of a bitmap resource as the pages load it.
struct PictureShape {
    LONG width = 0;
    LONG height = 0;
    WORD bitsPerPixel = 0;
    bool operator==(const PictureShape&) const = default;
};

// Gives all-zero fields when the bitmap does not load, so callers check the width as well as
// comparing shapes.
PictureShape ShapeOfBitmap(HMODULE module, UINT id)
{
    PictureShape shape;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                                       LR_CREATEDIBSECTION));
    BITMAP info{};
    if (bitmap && ::GetObjectW(bitmap, sizeof info, &info)) shape = {info.bmWidth, info.bmHeight, info.bmBitsPixel};
    // Each loaded bitmap is deleted here, so the loop does not leak GDI objects.
    if (bitmap) ::DeleteObject(bitmap);
    return shape;
}

TEST(MessageTable, ModuleLoadedForResourcesServesEveryKind)
{
    const std::wstring path = test::TestProgramFolder() + L"\\IntallerRes.dll";
    MessageTable table(path);
    // Constructing the table does not load the module; the path appears only once Module() has
    // loaded it.
    EXPECT_EQ(table.ModulePath(), L"") << "nothing loaded yet";
    const HMODULE module = table.Module();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(table.ModulePath(), path);
    // Not mapped as code: the loader's module list does not know it, and it has no file name.
    EXPECT_EQ(::GetModuleHandleW(path.c_str()), nullptr);
    wchar_t name[MAX_PATH] = {};
    EXPECT_EQ(::GetModuleFileNameW(module, name, MAX_PATH), 0u);

    // Strings.
    EXPECT_EQ(table.Load(kMsgNotAdmin, L""), builtin::kNotAdmin);
    // Pictures: the same as from the module loaded as an image.
    const UniqueModule image(::LoadLibraryExW(path.c_str(), nullptr, 0));
    ASSERT_TRUE(image);
    for (UINT id : {IDB_WELCOME, IDB_PAGE, IDB_NEXT_NORMAL}) {
        const PictureShape shape = ShapeOfBitmap(module, id);
        // A positive width rules out both loads failing and comparing equal as zeros.
        EXPECT_GT(shape.width, 0) << id;
        EXPECT_EQ(shape, ShapeOfBitmap(image.Get(), id)) << id;
    }
    // The window icon.
    HICON icon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(IDI_SETUP), IMAGE_ICON, 32, 32, 0));
    EXPECT_NE(icon, nullptr);
    if (icon) ::DestroyIcon(icon);

    // A template through the framework's dialog layer, with the module as the resource handle.
    const HINSTANCE saved = GetResourceHandle();
    // The dialog layer finds its template through the resource handle, so the handle is pointed at
    // the module and restored afterwards.
    SetResourceHandle(module);
    {
        // Scoped so that the dialog is gone before the resource handle is restored.
        CDialog dialog(IDD_UNINSTALL_PROGRESS);
        ASSERT_TRUE(dialog.Create());
        wchar_t text[128] = {};
        ::GetDlgItemTextW(dialog.Hwnd(), IDC_UNINSTALL_TEXT, text, 128);
        EXPECT_EQ(std::wstring(text), L"Preparing to uninstall Corvane 2020, please wait...");
        wchar_t cls[64] = {};
        ::GetClassNameW(::GetDlgItem(dialog.Hwnd(), IDC_UNINSTALL_PROGRESS), cls, 64);
        EXPECT_EQ(std::wstring(cls), L"msctls_progress32") << "the dialog layer registered the common controls";
    }
    SetResourceHandle(saved);
}

} // namespace
} // namespace quenx
