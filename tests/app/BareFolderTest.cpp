// A test program alone in its folder (bin/bare): no resource module lies beside it, so every text
// is the built-in one, and the Setup.ini beside it is the test's own.
#include "app/ExitCodes.h"
#include "app/MessageTable.h"
#include "app/QuenxInstallerApp.h"
#include "app/TargetFolder.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"
#include "tests/app/FolderPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

namespace quenx {
namespace {

TEST(BareFolder, NoResourceModuleBesideTheProgram)
{
    ASSERT_FALSE(FileExists(ProgramFolder() + L"\\IntallerRes.dll"));
    EXPECT_EQ(MessageTable::Instance().Module(), nullptr);
    EXPECT_EQ(MessageTable::Instance().ModulePath(), L"");
}

// Message 2028 as each page words it when the module cannot give its own text.
TEST(BareFolder, InvalidCharactersMessageInBothBuiltInWordings)
{
    const struct {
        bool welcomeWording;
        const wchar_t* text;
    } cases[] = {
        {false, L"Invalid characters in path name.\nThe following characters are not valid in path names: / : * ? \" < > |"},
        {true, L"Invalid characters in path name.\nThe following characters are not valid in path names:/ : * ? \" < > |"},
    };
    for (const auto& c : cases) {
        test::MessageBoxRecorder boxes;
        test::FolderPage page;
        page.welcomeWording = c.welcomeWording;
        page.folderCopy = L"D:\\Cor|vane";
        SetupConfig config;
        config.targetDir = page.folderCopy;
        EXPECT_FALSE(ValidateTargetPath(page, config));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.text);
    }
}

// An exception that escapes a road (here an allocation failure in a box of the quiet removal) ends
// the run with that road's failure code, and the run lets go of what it held.
TEST(BareFolder, ExceptionOnARoadEndsTheRunWithTheRoadsFailureCode)
{
    test::ScopedRegistry registry;
    registry.SetString(L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", L"Version", L"4.8.09032");
    const std::wstring ini = ProgramFolder() + L"\\Setup.ini";
    test::WriteAnsiFile(ini, L"[SETUP]\r\nVERSION=21.0\r\n[RES]\r\nLANGUAGE=en_us\r\n");
    // The installation's COM server is not a program: its unregistration fails with a box.
    test::ScopedFolder installation;
    test::WriteBytes(installation / L"quenx.exe", "not a program");

    int boxes = 0;
    SetMessageBoxHook([&](const MessageBoxCall&) -> int {
        ++boxes;
        throw std::bad_alloc();
    });
    int exitCode = 0;
    bool loop = true;
    {
        CQuenxInstallerApp app;
        app.commandLine = L"\"Setup.exe\" Uninstall=1 TARGETDIR=" + installation.Path();
        loop = app.InitInstance();
        exitCode = app.exitCode;
    }
    SetMessageBoxHook({});
    SetUnattended(false);
    std::filesystem::remove(ini);

    EXPECT_FALSE(loop);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(exitCode, kExitRemovalFailed);
    ::SetLastError(ERROR_SUCCESS);
    const UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, L"Corvane2020"));
    EXPECT_TRUE(mutex);
    EXPECT_NE(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "the run still holds the mutex";
}

} // namespace
} // namespace quenx
