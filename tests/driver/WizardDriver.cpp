// Starts a program (the setup) and drives its windows through a script, printing what it sees.
//
//   quenx_wizard_driver.exe [--messages] [--shots FOLDER] [--script FILE] [--step|-s STEP]... PROGRAM [ARGUMENTS...]
//
// Steps, one a line of the script file or one a --step (file steps first); blank lines and lines
// starting with # are skipped:
//   page KIND [SECONDS]           wait for a page: welcome licence destination maintenance progress
//                                 finish error box folder-browser web (default 30 s); it becomes the
//                                 window the next steps work on
//   click ID                      click a control of that window as a user would
//   type ID TEXT...               replace the text of an edit box (the rest of the line)
//   expect ID STATE [TEXT...]     STATE: visible hidden enabled disabled checked unchecked text
//   shot FILE                     screenshot (BMP) of the window; a relative FILE goes into --shots
//   box [answer ID] [expect-text-contains TEXT...]
//                                 wait for a message box, print it, check its text, press ID
//   wait-exit CODE [SECONDS]      wait for the program's end and check its exit code (default 60 s)
//   sleep MILLISECONDS
//   mode real|messages            how clicks and typing are made from here on
//
// --messages starts in the message mode (real clicks through xdotool otherwise, where available).
// Exit code: 0 every step passed, 1 a step failed or timed out, 2 a wrong command line or script,
// 3 the program could not be started. A program still running when the driver ends is ended.
#include "framework/Text.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenx {
namespace {

using namespace std::chrono_literals;
using test::CUiDriver;
using test::PageKind;

// Writes UTF-8 and flushes every line, so a reader of the output sees each step as it runs.
void Print(const std::wstring& line)
{
    const std::string bytes = WideToUtf8(line) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// number counts only the kept steps, because Main takes it from steps.size() before skipping blank
// and comment lines. line is trimmed; words is the whitespace split.
struct Step {
    int number = 0;
    std::wstring line;
    std::vector<std::wstring> words;
    // The line after its first `n` words.
    std::wstring Rest(size_t n) const
    {
        std::wistringstream in(line);
        std::wstring word;
        // i advances only when a word was actually read, so a short line yields an empty rest.
        for (size_t i = 0; i < n && in >> word;) ++i;
        std::wstring rest;
        std::getline(in, rest);
        return Trim(rest);
    }
};

std::vector<std::wstring> Words(const std::wstring& line)
{
    std::wistringstream in(line);
    std::vector<std::wstring> words;
    for (std::wstring word; in >> word;) words.push_back(word);
    return words;
}

// Base 0 accepts hex ("0x3741") and octal forms as well as decimal. The whole text must be
// consumed, so "12a" fails. Out-of-range or non-numeric text makes stoi throw, which becomes
// nullopt.
std::optional<int> Number(const std::wstring& text)
{
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used, 0);
        if (used == text.size()) return value;
    } catch (...) {
    }
    return std::nullopt;
}

// Formats the handle with %p for log lines.
std::wstring Hex(HWND window)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%p", static_cast<void*>(window));
    return text;
}

// One line per window: handle, text, and screen position and size.
std::wstring Describe(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return L"window " + Hex(window) + L" \"" + test::WindowText(window) + L"\" at " + std::to_wstring(rect.left) +
           L"," + std::to_wstring(rect.top) + L", " + std::to_wstring(rect.right - rect.left) + L"x" +
           std::to_wstring(rect.bottom - rect.top);
}

// Joins button ids with commas, e.g. {6, 7} gives "6,7".
std::wstring Buttons(const std::vector<int>& buttons)
{
    std::wstring text;
    for (int id : buttons) text += (text.empty() ? L"" : L",") + std::to_wstring(id);
    return text;
}

// Windows command-line quoting of one argument.
std::wstring QuoteArgument(const std::wstring& argument)
{
    // Non-empty arguments without space, tab or quote pass unchanged. An empty argument becomes
    // "", so it still counts as an argument.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless they precede a quote. Before a quote, n of them become 2n
        // + 1, so `a\"b` turns into `"a\\\"b"`. Before any other character they are kept as they
        // are.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes are doubled so the closing quote is not escaped: `C:\my dir\` becomes
    // `"C:\my dir\\"`.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Runs steps against one driver. page and box set the window that later click, type, expect and
// shot steps work on. The step methods dereference the results of Number without checking, so
// every step must first pass Valid.
class CScriptRunner {
public:
    // Keeps a reference to driver, so the driver must outlive the runner.
    CScriptRunner(CUiDriver& driver, std::wstring shots) : driver_(driver), shots_(std::move(shots)) {}

    // Runs one step; false (with the reason printed) when it fails.
    bool Run(const Step& step)
    {
        // Each step is echoed before it runs, so the log shows which step was in progress when it
        // hangs or fails.
        Print(L"[" + std::to_wstring(step.number) + L"] " + step.line);
        // words is never empty here, because Main skips empty lines before steps reach the runner.
        const std::wstring& verb = step.words[0];
        std::wstring error;
        bool ok = false;
        if (verb == L"page") ok = Page(step, error);
        else if (verb == L"click") ok = Click(step, error);
        else if (verb == L"type") ok = Type(step, error);
        else if (verb == L"expect") ok = Expect(step, error);
        else if (verb == L"shot") ok = Shot(step, error);
        else if (verb == L"box") ok = Box(step, error);
        else if (verb == L"wait-exit") ok = WaitExit(step, error);
        else if (verb == L"sleep") ok = Pause(step);
        else if (verb == L"mode") ok = Mode(step);
        else error = L"unknown step \"" + verb + L"\"";
        if (!ok) Print(L"FAILED at step " + std::to_wstring(step.number) + L" (" + step.line + L"): " + error);
        return ok;
    }

    // Checks the words of a step without running it.
    static bool Valid(const Step& step, std::wstring& error)
    {
        const auto& w = step.words;
        const std::wstring& verb = w[0];
        auto need = [&](bool condition, const wchar_t* usage) {
            if (!condition) error = L"line \"" + step.line + L"\": " + usage;
            return condition;
        };
        // True when word i exists and parses as a number.
        auto number = [&](size_t i) { return w.size() > i && Number(w[i]).has_value(); };
        if (verb == L"page")
            return need(w.size() >= 2 && test::PageKindFromName(w[1]) && (w.size() == 2 || number(2)),
                        L"page KIND [SECONDS]");
        if (verb == L"click") return need(w.size() == 2 && number(1), L"click ID");
        if (verb == L"type") return need(w.size() >= 2 && number(1), L"type ID TEXT");
        if (verb == L"expect") return need(w.size() >= 3 && number(1), L"expect ID STATE [TEXT]");
        if (verb == L"shot") return need(w.size() >= 2, L"shot FILE");
        // box takes optional words in any order, so it is always accepted here and its words are
        // parsed when it runs.
        if (verb == L"box") return need(true, L"");
        // wait-exit takes two or three words, and each present argument must be numeric.
        if (verb == L"wait-exit") return need((w.size() == 2 || w.size() == 3) && number(1) && (w.size() == 2 || number(2)),
                                              L"wait-exit CODE [SECONDS]");
        if (verb == L"sleep") return need(w.size() == 2 && number(1), L"sleep MILLISECONDS");
        if (verb == L"mode") return need(w.size() == 2 && (w[1] == L"real" || w[1] == L"messages"), L"mode real|messages");
        error = L"line \"" + step.line + L"\": unknown step \"" + verb + L"\"";
        return false;
    }

private:
    // The window must still exist and be visible. A page that closed after a click fails the next
    // step with a hint, instead of acting on a stale handle.
    bool Current(std::wstring& error)
    {
        if (window_ && ::IsWindow(window_) && ::IsWindowVisible(window_)) return true;
        error = window_ ? L"the window of the last page or box has gone (wait for the next one with `page`)"
                        : L"no page yet (start with `page KIND`)";
        return false;
    }

    // Waits up to SECONDS, 30 by default. On failure window_ becomes null, so later steps report
    // that there is no page yet.
    bool Page(const Step& step, std::wstring& error)
    {
        const PageKind kind = *test::PageKindFromName(step.words[1]);
        const auto seconds = step.words.size() > 2 ? *Number(step.words[2]) : 30;
        const auto start = std::chrono::steady_clock::now();
        window_ = driver_.WaitForPage(kind, std::chrono::seconds(seconds));
        if (!window_) {
            error = driver_.LastError();
            return false;
        }
        // The wait is logged in milliseconds to show how long the page took to come.
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        Print(L"    " + test::PageName(kind) + L" page: " + Describe(window_) + L" (after " +
              std::to_wstring(took.count()) + L" ms)");
        return true;
    }

    bool Click(const Step& step, std::wstring& error)
    {
        if (!Current(error)) return false;
        // The id may be written in hex, as Number accepts base prefixes.
        const test::Outcome outcome = driver_.Click(window_, *Number(step.words[1]));
        if (!outcome) {
            error = outcome.error;
            return false;
        }
        Print(L"    clicked: " + outcome.how);
        return true;
    }

    bool Type(const Step& step, std::wstring& error)
    {
        if (!Current(error)) return false;
        // The text is the rest of the line after the id, so it may hold spaces. "type ID" alone
        // types an empty string.
        const std::wstring text = step.Rest(2);
        const test::Outcome outcome = driver_.Type(window_, *Number(step.words[1]), text);
        if (!outcome) {
            error = outcome.error;
            return false;
        }
        Print(L"    typed \"" + text + L"\": " + outcome.how);
        return true;
    }

    bool Expect(const Step& step, std::wstring& error)
    {
        if (!Current(error)) return false;
        const int id = *Number(step.words[1]);
        const test::ControlState state = CUiDriver::Read(window_, id);
        // A missing control fails the step before any state is compared.
        if (!state.exists) {
            error = L"no control " + std::to_wstring(id);
            return false;
        }
        const std::wstring& what = step.words[2];
        bool holds = false;
        if (what == L"visible") holds = state.visible;
        else if (what == L"hidden") holds = !state.visible;
        else if (what == L"enabled") holds = state.enabled;
        else if (what == L"disabled") holds = !state.enabled;
        else if (what == L"checked") holds = state.check == BST_CHECKED;
        else if (what == L"unchecked") holds = state.check == BST_UNCHECKED;
        else if (what == L"text") holds = state.text == step.Rest(3);
        else {
            error = L"unknown state \"" + what + L"\"";
            return false;
        }
        // The check state is shown only when it is non-negative.
        const std::wstring seen = L"text \"" + state.text + L"\", " + (state.visible ? L"visible" : L"hidden") +
                                  L", " + (state.enabled ? L"enabled" : L"disabled") +
                                  (state.check >= 0 ? L", check " + std::to_wstring(state.check) : L"");
        if (!holds) {
            error = L"control " + std::to_wstring(id) + L" is not " + what + L": " + seen;
            return false;
        }
        Print(L"    control " + std::to_wstring(id) + L": " + seen);
        return true;
    }

    bool Shot(const Step& step, std::wstring& error)
    {
        if (!Current(error)) return false;
        // The file name is the rest of the line, so it may contain spaces. A relative name goes
        // under --shots when that is given, and under the current folder otherwise.
        std::filesystem::path path(step.Rest(1));
        if (path.is_relative() && !shots_.empty()) path = std::filesystem::path(shots_) / path;
        std::error_code ignored;
        // Folder creation errors are ignored. A folder that cannot be made shows up as a
        // screenshot failure instead.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
        if (!driver_.Screenshot(window_, path.wstring())) {
            error = driver_.LastError();
            return false;
        }
        Print(L"    screenshot: " + path.wstring());
        return true;
    }

    // Options are parsed when the step runs. answer must be followed by a number.
    // expect-text-contains takes the whole rest of the line, so it must come last. Any other word
    // fails the step before it waits.
    bool Box(const Step& step, std::wstring& error)
    {
        std::optional<int> answer;
        std::wstring expected;
        for (size_t i = 1; i < step.words.size(); ++i) {
            if (step.words[i] == L"answer" && i + 1 < step.words.size() && Number(step.words[i + 1])) {
                answer = *Number(step.words[++i]);
            } else if (step.words[i] == L"expect-text-contains") {
                expected = step.Rest(i + 1);
                break;
            } else {
                error = L"box [answer ID] [expect-text-contains TEXT]";
                return false;
            }
        }
        // The wait is always 30 s and has no script setting.
        const auto box = driver_.WaitForBox(30s);
        if (!box) {
            error = driver_.LastError();
            return false;
        }
        // The box becomes the current window, so a following shot or click acts on it.
        window_ = box->window;
        Print(L"    message box \"" + box->box.caption + L"\": \"" + box->box.text + L"\", buttons " +
              Buttons(box->box.buttons));
        // A substring match. Without expect-text-contains, any text passes.
        if (!expected.empty() && box->box.text.find(expected) == std::wstring::npos) {
            error = L"the box's text does not contain \"" + expected + L"\"";
            return false;
        }
        // Without answer the box stays open for later steps.
        if (!answer) return true;
        const test::Outcome outcome = driver_.AnswerBox(*box, *answer);
        if (!outcome) {
            error = outcome.error;
            return false;
        }
        Print(L"    answered " + std::to_wstring(*answer) + L": " + outcome.how);
        return true;
    }

    bool WaitExit(const Step& step, std::wstring& error)
    {
        const int expected = *Number(step.words[1]);
        const int seconds = step.words.size() > 2 ? *Number(step.words[2]) : 60;
        const auto code = driver_.WaitForExit(std::chrono::seconds(seconds));
        if (!code) {
            error = driver_.LastError();
            return false;
        }
        Print(L"    the program ended with exit code " + std::to_wstring(*code));
        // The expected code is converted to DWORD, so "wait-exit -1" matches the code 0xFFFFFFFF.
        if (*code != static_cast<DWORD>(expected)) {
            error = L"exit code " + std::to_wstring(*code) + L", expected " + std::to_wstring(expected);
            return false;
        }
        return true;
    }

    bool Pause(const Step& step)
    {
        ::Sleep(static_cast<DWORD>(*Number(step.words[1])));
        return true;
    }

    // Changes how every later click, type and answer is made.
    bool Mode(const Step& step)
    {
        driver_.SetMode(step.words[1] == L"messages" ? test::ClickMode::Messages : test::ClickMode::Real);
        return true;
    }

    CUiDriver& driver_;
    std::wstring shots_;
    HWND window_ = nullptr;
};

// Stops at the first failed step and prints what is on the screen, for diagnosis. The driver is
// attached to the already started process by its id.
int RunSteps(DWORD processId, test::ClickMode mode, const std::wstring& shots, const std::vector<Step>& steps)
{
    CUiDriver driver(processId, mode);
    CScriptRunner runner(driver, shots);
    for (const Step& step : steps)
        if (!runner.Run(step)) {
            Print(L"on the screen: " + driver.DescribeScreen());
            return 1;
        }
    Print(L"all " + std::to_wstring(steps.size()) + L" steps passed");
    return 0;
}

// Prints the reason and the usage line, and returns the exit code for a wrong command line or
// script.
int Usage(const std::wstring& why)
{
    Print(L"quenx_wizard_driver: " + why);
    Print(L"usage: quenx_wizard_driver.exe [--messages] [--shots FOLDER] [--script FILE] [--step|-s STEP]... "
          L"PROGRAM [ARGUMENTS...]");
    return 2;
}

std::vector<std::wstring> ScriptLines(const std::wstring& path, bool& ok)
{
    std::string bytes = test::ReadBytes(path);
    // An empty read counts as an error only when the file does not exist, so an empty script is
    // readable and leaves no steps.
    ok = !bytes.empty() || std::filesystem::exists(path);
    // A UTF-8 byte order mark is dropped so it cannot become part of the first step's verb.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    std::vector<std::wstring> lines;
    std::wistringstream in(Utf8ToWide(bytes));
    for (std::wstring line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Options are read until the first word not starting with "-", or just after "--". That word is
// the program, and everything after it is its arguments. Step and script options add lines in the
// order they appear on the command line.
int Main(int argc, wchar_t** argv)
{
    bool messages = false;
    std::wstring shots;
    std::vector<std::wstring> lines;
    int i = 1;
    for (; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--messages") {
            messages = true;
        } else if ((option == L"--shots" || option == L"--script" || option == L"--step" || option == L"-s") &&
                   i + 1 < argc) {
            const std::wstring value = argv[++i];
            if (option == L"--shots") {
                shots = value;
            } else if (option == L"--step" || option == L"-s") {
                lines.push_back(value);
            } else {
                bool ok = false;
                const auto fromFile = ScriptLines(value, ok);
                if (!ok) return Usage(L"cannot read the script " + value);
                lines.insert(lines.end(), fromFile.begin(), fromFile.end());
            }
        } else if (option == L"--") {
            ++i;
            break;
        } else if (option.rfind(L"-", 0) == 0) {
            return Usage(L"unknown option " + option);
        } else {
            break;
        }
    }
    // Reached when the options used up every word.
    if (i >= argc) return Usage(L"no program to start");

    std::vector<Step> steps;
    for (const std::wstring& line : lines) {
        Step step{static_cast<int>(steps.size()) + 1, Trim(line), Words(line)};
        // Blank lines and lines whose first word starts with # are dropped without using up a step
        // number.
        if (step.words.empty() || step.words[0][0] == L'#') continue;
        std::wstring error;
        // One invalid step stops everything before the program is started.
        if (!CScriptRunner::Valid(step, error)) return Usage(error);
        steps.push_back(std::move(step));
    }
    if (steps.empty()) return Usage(L"no steps");

    // The program and its arguments are requoted into one Windows command line.
    std::wstring commandLine = QuoteArgument(argv[i]);
    for (int a = i + 1; a < argc; ++a) commandLine += L" " + QuoteArgument(argv[a]);

    // --messages forces the message mode. Otherwise the environment chooses.
    const test::ClickMode mode = messages ? test::ClickMode::Messages : test::ClickModeFromEnvironment();
    Print(std::wstring(L"input: ") + (mode == test::ClickMode::Messages ? L"window messages"
                                      : test::RealInputAvailable()  ? L"real clicks and keys (xdotool)"
                                                                    : L"window messages (no xdotool here)"));
    Print(L"starting: " + commandLine);
    try {
        // The program is ended with `program` unless it has ended by itself.
        const test::StartedProgram program = test::StartProgram(commandLine);
        return RunSteps(program.processId, mode, shots, steps);
    } catch (const std::runtime_error&) {
        Print(L"FAILED: cannot start " + commandLine);
        return 3;
    }
}

} // namespace
} // namespace quenx

// wmain receives the arguments as wide strings, so paths outside the ANSI code page pass intact.
int wmain(int argc, wchar_t** argv)
{
    return quenx::Main(argc, argv);
}
