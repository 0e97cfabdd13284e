/*
 * Sets up the shared settings record and drives the pages for the page tests. SetUp fills the
 * record with a fixed product, the Install mode and a target folder inside the test's scoped
 * folder. TearDown releases the message box recorder and then resets the record. The helpers
 * create a page modeless, send it clicks and read its controls back. CommittedFolder reads the
 * path value back from the product setup key.
 */
#include "tests/pages/PagesFixture.h"

#include "app/InstalledState.h"
#include "framework/Registry.h"
#include "tests/support/ResourceModuleEnvironment.h"

namespace quenx::test {
namespace {

// Templates, pictures and icons come from a module that is not the setup's own.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(
    new ResourceModuleEnvironment(L"OtherRes.dll", LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));

} // namespace

void PageTest::SetUp()
{
    // config refers to the shared settings record, so it starts from a default record and nothing
    // an earlier test set carries over.
    config = SetupConfig{};
    config.displayName = L"Corvane2020";
    config.companyName = L"Tellwright";
    config.version = L"21.0";
    config.textColor = RGB(255, 255, 255);
    config.mode = SetupMode::Install;
    // The default target is a child of this test's scoped folder, not a fixed system path.
    config.targetDir = folder / L"Corvane2020";
}

void PageTest::TearDown()
{
    boxes.reset();
    config = SetupConfig{};
}

void PageTest::Open(CDialog& page)
{
    // ASSERT_TRUE returns only from Open, so a test goes on after a failed Open unless it checks
    // for a fatal failure; the message names the template id.
    ASSERT_TRUE(page.Create()) << "template " << page.TemplateId();
    ::SetWindowPos(page.Hwnd(), nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    ::UpdateWindow(page.Hwnd());
    // Gives the page time to handle its creation and paint messages before the test reads it.
    PumpMessages(std::chrono::milliseconds(30));
}

void PageTest::Click(CDialog& page, int id)
{
    ::SendMessageW(page.Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(page.GetDlgItem(id)));
    // SendMessageW runs the page's handler before it returns; the pump then handles whatever that
    // handler posted.
    PumpMessages(std::chrono::milliseconds(10));
}

std::wstring PageTest::TextOf(HWND window)
{
    return CWindow(window).GetWindowText();
}

RECT PageTest::RectOf(const CDialog& page, int id)
{
    return CWindow(page.GetDlgItem(id)).RectInParent();
}

std::wstring CommittedFolder()
{
    // The result is empty both when the product key cannot be opened and when its path value
    // cannot be read.
    UniqueKey key = OpenHklmKey(ProductKeyPath(TheSetupConfig()), KEY_READ);
    if (!key) return {};
    return ReadStringValue(key.Get(), L"path", 520).value_or(L"");
}

} // namespace quenx::test
