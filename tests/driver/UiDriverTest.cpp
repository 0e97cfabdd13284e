// The UI driver against real windows under Xvfb: pages told apart by their ids, another process's
// pages clicked, typed into and read (real clicks through xdotool and window messages), the real
// Setup.exe's refusal box answered, screenshots written, and the driver program's script.
#include "app/ExitCodes.h"
#include "app/MessageTable.h"
#include "framework/Handles.h"
#include "tests/driver/TestPage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>

namespace quenx::test {
namespace {

using namespace std::chrono_literals;

// Each driver test runs once per mode, so real input and window messages are both exercised on the
// same pages.
const ClickMode kModes[] = {ClickMode::Real, ClickMode::Messages};

// Label for SCOPED_TRACE, so a failure names the mode it happened in.
const char* ModeName(ClickMode mode)
{
    return mode == ClickMode::Real ? "real clicks" : "messages";
}

// Destroying the top window also destroys every child created under it.
struct ScopedWindow {
    HWND window;
    ~ScopedWindow() { ::DestroyWindow(window); }
};

// Registers a bare class under a given name, so windows of the browser host classes that
// ClassifyWindow looks for can be created in the test.
struct ScopedClass {
    explicit ScopedClass(const wchar_t* name) : name(name)
    {
        WNDCLASSW cls{};
        cls.lpfnWndProc = ::DefWindowProcW;
        cls.hInstance = ::GetModuleHandleW(nullptr);
        cls.lpszClassName = name;
        ::RegisterClassW(&cls);
    }
    // Unregistering at scope end lets the same class name be registered again in a later test.
    ~ScopedClass() { ::UnregisterClassW(name, ::GetModuleHandleW(nullptr)); }
    const wchar_t* name;
};

// Each case builds a hidden top-level window with children carrying the given ids, then compares
// the classification. Both kinds go through PageName, so a mismatch prints readable names.
TEST(UiDriver, TellsWindowsApartByTheIdsTheyHold)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    const ScopedClass atl(L"AtlAxWin140");
    const ScopedClass shell(L"Shell Embedding");
    struct Child {
        const wchar_t* cls;
        int id;
        int under = -1;  // index of the child it lies in, -1: the window itself
    };
    struct Case {
        const wchar_t* cls;
        std::vector<Child> children;
        PageKind kind;
        // Printed with every failure of the case, since one test covers all the cases.
        const char* why;
    } cases[] = {
        {L"#32770", {{L"Static", 0xFFFF}, {L"Button", 1037}, {L"Button", 1018}, {L"Button", 2}}, PageKind::Welcome,
         "labels with the id 0xFFFF do not make a page a box"},
        {L"#32770", {{L"Button", 1003}, {L"Button", 1004}, {L"Button", 1000}, {L"Button", 1001}, {L"Static", 1032}},
         PageKind::Licence, "the licence page holds the error page's ids too"},
        {L"#32770", {{L"Static", 1041}, {L"Button", 1001}, {L"Static", 1032}}, PageKind::Destination, "folder label"},
        {L"#32770", {{L"Static", 1034}, {L"Static", 1035}}, PageKind::Destination, "component cell alone"},
        {L"#32770", {{L"Button", 1011}, {L"Button", 1012}, {L"Button", 1007}, {L"Button", 1001}, {L"Static", 1032}},
         PageKind::Maintenance, "maintenance"},
        {L"#32770", {{PROGRESS_CLASSW, 1013}, {L"Button", 2}, {L"Static", 1032}}, PageKind::Progress, "progress"},
        {L"#32770", {{L"Button", 1014}, {L"Button", 1015}, {L"Button", 1001}, {L"Static", 1032}}, PageKind::Finish,
         "finish"},
        {L"#32770", {{L"Static", 1032}, {L"Button", 1001}}, PageKind::Error, "error page"},
        {L"#32770", {{L"Static", 0x440}, {L"Static", 0xFFFF}, {L"Button", IDYES}, {L"Button", IDNO}},
         PageKind::MessageBox, "message box"},
        {L"#32770", {{L"Static", 0xFFFF}, {L"Button", IDOK}, {L"Edit", 1025}}, PageKind::Other,
         "a control of its own makes a dialog no box"},
        {L"#32770", {{WC_TREEVIEWW, 0x3741}, {L"Static", 0x3743}, {L"Button", IDOK}, {L"Button", IDCANCEL}},
         PageKind::FolderBrowser, "folder browser"},
        {L"#32770", {{L"AtlAxWin140", 2101}}, PageKind::WebDialog, "browser host"},
        {L"#32770", {{L"Static", 2101}, {L"Shell Embedding", 0, 0}}, PageKind::WebDialog, "browser deeper down"},
        {L"Static", {{L"Button", 1018}}, PageKind::Other, "only dialogs are pages"},
    };
    for (const auto& c : cases) {
        // The top window has no WS_VISIBLE, so classification must work from classes and ids
        // alone.
        ScopedWindow top{::CreateWindowExW(0, c.cls, L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                           nullptr)};
        ASSERT_NE(top.window, nullptr) << c.why;
        std::vector<HWND> made;
        for (const Child& child : c.children) {
            // A child with under set is made inside an earlier child. The Shell Embedding case
            // thereby lies one level down and tests the deeper search.
            HWND parent = child.under < 0 ? top.window : made[static_cast<size_t>(child.under)];
            made.push_back(::CreateWindowExW(0, child.cls, L"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(child.id)), nullptr,
                                             nullptr));
            ASSERT_NE(made.back(), nullptr) << c.why;
        }
        EXPECT_EQ(PageName(ClassifyWindow(top.window)), PageName(c.kind)) << c.why;
    }
}

// The width and height a BMP file states, and whether its pixels hold more than one colour.
struct BmpFacts {
    int width = 0, height = 0;
    bool varied = false;
};
// Needs at least 54 bytes, the file header plus the info header, and the BM signature; otherwise
// it returns zeros. Width and height are read from offsets 18 and 22. Bytes from 54 on are taken
// as 3-byte pixels, and each is compared with the first until one differs.
BmpFacts ReadBmp(const std::wstring& path)
{
    const std::string bytes = ReadBytes(path);
    BmpFacts facts;
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return facts;
    // Assembles a little-endian 32-bit value from four bytes starting at `at`.
    auto int32 = [&](size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                static_cast<unsigned char>(bytes[at + 3]) << 24);
    };
    facts.width = int32(18);
    facts.height = int32(22);
    for (size_t i = 57; i < bytes.size() && !facts.varied; i += 3) facts.varied = bytes.compare(i, 3, bytes, 54, 3) != 0;
    return facts;
}

TEST(UiDriver, AnswersTheRealSetupsRefusalBoxAndPhotographsIt)
{
    ScopedFolder medium;
    // The real setup and its resource library are copied into a temporary folder and started from
    // there.
    CopyInto(TestProgramFolder() + L"\\Setup.exe", medium / L"Setup.exe");
    CopyInto(TestProgramFolder() + L"\\IntallerRes.dll", medium / L"IntallerRes.dll");
    for (ClickMode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        const auto setup = StartProgram(Quoted(medium / L"Setup.exe"));
        CUiDriver driver(setup.processId, mode);
        // Up to 60 s, because the refusal box appears only after the setup's start-up checks.
        const auto box = driver.WaitForBox(60s);
        ASSERT_TRUE(box) << driver.LastError();
        // The test machine has no .NET Framework: the first start-up check refuses.
        EXPECT_EQ(box->box.text, builtin::kNoNetFramework);
        EXPECT_EQ(box->box.caption, L"Setup");
        EXPECT_EQ(box->box.buttons, std::vector<int>{IDOK});
        // While the box is up, the driver reports the box itself as the current page.
        EXPECT_EQ(driver.CurrentPage().window, box->window);
        EXPECT_EQ(driver.CurrentPage().kind, PageKind::MessageBox);

        const std::wstring shot = medium / L"box.bmp";
        // The screenshot must be the size of the box's window rectangle and hold more than one
        // colour.
        ASSERT_TRUE(driver.Screenshot(box->window, shot)) << driver.LastError();
        RECT rect{};
        ::GetWindowRect(box->window, &rect);
        const BmpFacts facts = ReadBmp(shot);
        EXPECT_EQ(facts.width, rect.right - rect.left);
        EXPECT_EQ(facts.height, rect.bottom - rect.top);
        EXPECT_TRUE(facts.varied) << "the box's text and button are in the picture";

        // The answer must use real input only in the real mode. Pressing OK makes the setup end
        // with kExitPlatform.
        const Outcome answer = driver.AnswerBox(*box, IDOK);
        ASSERT_TRUE(answer) << answer.error;
        EXPECT_EQ(answer.real, mode == ClickMode::Real) << answer.how;
        EXPECT_EQ(driver.WaitForExit(30s), std::optional<DWORD>(kExitPlatform));
    }
}

// Starts the test page program and attaches a driver to it. Members are initialised in declaration
// order whatever their access, so program_ exists before driver reads its processId. At
// destruction, driver goes first.
class TestPageRun {
public:
    explicit TestPageRun(ClickMode mode)
        : program_(StartProgram(Quoted(TestProgramFolder() + L"\\quenx_driver_testpage.exe"))),
          driver(program_.processId, mode)
    {
    }

private:
    StartedProgram program_;

public:
    CUiDriver driver;
};

// Fails the test when the outcome failed, and checks that real input was used only in the real
// mode; how the click was made is printed when that check fails.
void ExpectClicked(const Outcome& outcome, ClickMode mode)
{
    EXPECT_TRUE(outcome) << outcome.error;
    EXPECT_EQ(outcome.real, mode == ClickMode::Real) << outcome.how;
}

// Works on another process's welcome page: checks the agreement box, types a folder path, reads
// the progress bar the page set to 17 in 0 to 40, and checks that a disabled or nonexistent
// control makes Click fail.
TEST(UiDriver, ClicksTypesAndReadsControlsOfAnotherProcess)
{
    for (ClickMode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        TestPageRun run(mode);
        CUiDriver& driver = run.driver;
        const HWND page = driver.WaitForPage(PageKind::Welcome, 60s);
        ASSERT_NE(page, nullptr) << driver.LastError();
        EXPECT_EQ(driver.CurrentPage().window, page);

        EXPECT_EQ(CUiDriver::Read(page, IDC_TP_AGREE).check, BST_UNCHECKED);
        ExpectClicked(driver.Click(page, IDC_TP_AGREE), mode);
        EXPECT_EQ(CUiDriver::Read(page, IDC_TP_AGREE).check, BST_CHECKED);

        const std::wstring folder = L"C:\\Program Files\\Corvane 2020\\";
        ExpectClicked(driver.Type(page, IDC_TP_EDIT, folder), mode);
        // Reading the text back proves Type replaced the edit's contents rather than adding to
        // them.
        EXPECT_EQ(CUiDriver::Read(page, IDC_TP_EDIT).text, folder);

        const ControlState bar = CUiDriver::Read(page, IDC_TP_PROGRESS);
        EXPECT_EQ(bar.position, 17);
        EXPECT_EQ(bar.lower, 0);
        EXPECT_EQ(bar.upper, 40);

        const ControlState disabled = CUiDriver::Read(page, IDC_TP_DISABLED);
        EXPECT_TRUE(disabled.exists && disabled.visible && !disabled.enabled);
        EXPECT_FALSE(driver.Click(page, IDC_TP_DISABLED)) << "a disabled control takes no click";
        EXPECT_FALSE(driver.Click(page, 4242)) << "no such control";
    }
}

// Walks the test page program: the link to the licence page and Back again, then Install, whose
// Yes/No box is answered first with No and then with Yes, which ends the program.
TEST(UiDriver, FollowsPagesAndAnswersTheirBoxes)
{
    for (ClickMode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        TestPageRun run(mode);
        CUiDriver& driver = run.driver;
        HWND page = driver.WaitForPage(PageKind::Welcome, 60s);
        ASSERT_NE(page, nullptr) << driver.LastError();

        // A notifying static (the licence link) leads to the licence page; its Back comes back.
        ExpectClicked(driver.Click(page, IDC_TP_LICENCE_LINK), mode);
        const HWND licence = driver.WaitForPage(PageKind::Licence, 10s);
        ASSERT_NE(licence, nullptr) << driver.LastError();
        ExpectClicked(driver.Click(licence, IDC_TP_AGREE_CHOICE), mode);
        EXPECT_EQ(CUiDriver::Read(licence, IDC_TP_AGREE_CHOICE).check, BST_CHECKED);
        ExpectClicked(driver.Click(licence, IDC_TP_BACK), mode);
        page = driver.WaitForPage(PageKind::Welcome, 10s);
        ASSERT_NE(page, nullptr) << driver.LastError();

        // Install asks first: No keeps the page, Yes ends the program.
        ExpectClicked(driver.Click(page, IDC_TP_INSTALL), mode);
        auto box = driver.WaitForBox(10s);
        ASSERT_TRUE(box) << driver.LastError();
        EXPECT_EQ(box->box.text, L"Install now?");
        EXPECT_EQ(box->box.buttons, (std::vector<int>{IDYES, IDNO}));
        EXPECT_EQ(driver.CurrentPage().kind, PageKind::MessageBox) << "the box is on top of its disabled page";
        // A modal box disables its owner page, so the driver must refuse a click there.
        EXPECT_FALSE(driver.Click(page, IDC_TP_AGREE)) << "the page under a box takes no click";
        ExpectClicked(driver.AnswerBox(*box, IDNO), mode);
        // Answering No returns to the very same window handle and not to a new page.
        EXPECT_EQ(driver.WaitForPage(PageKind::Welcome, 10s), page);

        ExpectClicked(driver.Click(page, IDC_TP_INSTALL), mode);
        box = driver.WaitForBox(10s);
        ASSERT_TRUE(box) << driver.LastError();
        ExpectClicked(driver.AnswerBox(*box, IDYES), mode);
        // Yes ends the program with TP_EXIT_INSTALLED, and any later wait for a page fails with
        // the exit code in LastError.
        EXPECT_EQ(driver.WaitForExit(10s), std::optional<DWORD>(TP_EXIT_INSTALLED));
        EXPECT_EQ(driver.WaitForPage(PageKind::Welcome, 10s), nullptr);
        EXPECT_NE(driver.LastError().find(L"ended with exit code 18"), std::wstring::npos) << driver.LastError();
    }
}

// Runs the driver program on the test page with one script per case. The expected codes follow the
// driver's exit codes: 0 for all steps passed, 1 for a failed or timed-out step, 2 for a bad
// script. A case that leaves a screenshot is checked for size and content.
TEST(WizardDriver, FollowsItsScriptAndStopsAtTheFirstFailedStep)
{
    ScopedFolder work;
    struct Case {
        const wchar_t* script;
        DWORD exitCode;
        const wchar_t* shot;  // a screenshot the script leaves, or nullptr
        const char* why;
    } cases[] = {
        {L"page welcome 60\n# the agreement\nclick 1037\nexpect 1037 checked\ntype 1023 C:\\Corvane 2020\n"
         L"expect 1023 text C:\\Corvane 2020\nshot shots\\welcome.bmp\nclick 1038\npage licence\nclick 1001\n"
         L"wait-exit 1 30\n",
         0, L"shots\\welcome.bmp", "the whole road"},
        {L"page welcome 60\nclick 1018\nbox answer 6 expect-text-contains Install\nwait-exit 18\n", 0, nullptr,
         "a box answered"},
        {L"page welcome 60\npage finish 3\nshot never.bmp\n", 1, nullptr, "a page that does not come"},
        {L"page welcome 60\nclick 1019\n", 1, nullptr, "a disabled control"},
        {L"page welcome 60\nwait-exit 0 2\n", 1, nullptr, "the program does not end"},
        {L"page welcome\nclick\n", 2, nullptr, "a step without its id"},
        {L"page somewhere\n", 2, nullptr, "an unknown page"},
    };
    const std::wstring driver = Quoted(TestProgramFolder() + L"\\quenx_wizard_driver.exe");
    const std::wstring page = Quoted(TestProgramFolder() + L"\\quenx_driver_testpage.exe");
    for (const auto& c : cases) {
        const std::wstring script = work / L"script.txt";
        // Every case rewrites the same script file in the work folder.
        WriteAnsiFile(script, c.script);
        // Options come before the program, so the test page's path ends the driver's command line.
        const auto run = RunProgram(driver + L" --shots " + Quoted(work.Path()) + L" --script " + Quoted(script) +
                                        L" " + page,
                                    {}, 120s);
        EXPECT_FALSE(run.timedOut) << c.why;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.why;
        if (c.shot) {
            const BmpFacts facts = ReadBmp(work / c.shot);
            EXPECT_GT(facts.width, 100) << c.why;
            EXPECT_TRUE(facts.varied) << c.why;
        }
        // The driver ends the program it started.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (::FindWindowW(L"#32770", L"Driver test: welcome") && std::chrono::steady_clock::now() < deadline)
            ::Sleep(50);
        EXPECT_EQ(::FindWindowW(L"#32770", L"Driver test: welcome"), nullptr) << c.why;
    }
}

} // namespace
} // namespace quenx::test
