#pragma once
// What the page tests share: the other resource module as the source of templates and pictures, an
// isolated registry, recorded message boxes, a fresh settings record, and pages shown modeless so a
// test can click them and read them back.
#include "app/SetupConfig.h"
#include "framework/Dialog.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quenx::test {

class PageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates `page` modeless, shows it and lets it paint; fails the test when it cannot be made.
    void Open(CDialog& page);
    // A click on control `id` as the control reports it (BN_CLICKED / STN_CLICKED), then the
    // messages it causes are handled.
    static void Click(CDialog& page, int id);
    // True while the page is open (it has not ended).
    static bool IsOpen(const CDialog& page) { return page.Hwnd() && ::IsWindow(page.Hwnd()); }
    static std::wstring TextOf(HWND window);
    static bool Visible(const CDialog& page, int id) { return ::IsWindowVisible(page.GetDlgItem(id)) != FALSE; }
    static RECT RectOf(const CDialog& page, int id);

    SetupConfig& config = TheSetupConfig();
    ScopedRegistry registry;
    ScopedFolder folder;
    std::unique_ptr<MessageBoxRecorder> boxes = std::make_unique<MessageBoxRecorder>();
};

// The folder path value the product setup key holds, or empty.
std::wstring CommittedFolder();

} // namespace quenx::test
