#include "demo/standin/Recorder.h"

#include "framework/Handles.h"
#include "framework/Paths.h"
#include "framework/Registry.h"
#include "framework/Text.h"

#include <filesystem>

#include <vector>

namespace quenx::standin {
namespace {

std::wstring Environment(const wchar_t* name)
{
    // 32768 characters is the largest size an environment variable can have. A missing variable (n
    // is 0) gives an empty string, and so does one that would not fit (n at least the buffer
    // size).
    std::vector<wchar_t> buffer(32768);
    const DWORD n = ::GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size()) return {};
    return std::wstring(buffer.data(), n);
}

std::string ReadSmallFile(const std::wstring& path)
{
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    // One ReadFile of at most 4096 bytes. A shorter file is cut to the count read, and a failed
    // open or read gives an empty string.
    std::string bytes(4096, '\0');
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) return {};
    bytes.resize(read);
    return bytes;
}

std::wstring FileName(const std::wstring& path)
{
    // Cuts at the last backslash, so "C:\m\setup.exe" gives "setup.exe"; a path without a
    // backslash is returned whole.
    const auto slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ShowRequest()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    // Without STARTF_USESHOWWINDOW the wShowWindow field carries no request, so "-" is recorded
    // instead of a number.
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return L"-";
    return std::to_wstring(startup.wShowWindow);
}

LONG WINAPI EndOnCrash(EXCEPTION_POINTERS*)
{
    // Returning EXCEPTION_EXECUTE_HANDLER from the unhandled-exception filter ends the process
    // instead of passing the crash on.
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void ParseOrders(std::wstring_view text, Orders& orders)
{
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        size_t end = at;
        while (end < text.size() && !IsSpace(text[end])) ++end;
        const std::wstring_view word = text.substr(at, end - at);
        at = end;
        // Each known word overwrites its field, so "exit=2 exit=5" leaves 5. Flags can only be set
        // here, never cleared.
        if (word == L"crash") orders.crash = true;
        else if (word == L"nobox") orders.noBox = true;
        else if (word.starts_with(L"payload=")) orders.payload = word.substr(8);
        else if (word.starts_with(L"payloadto=")) orders.payloadTo = word.substr(10);
        else if (word.starts_with(L"exit=")) orders.exitCode = ParseLeadingInt(word.substr(5));
        else if (word.starts_with(L"sleep=")) orders.sleepMs = static_cast<DWORD>(ParseLeadingInt(word.substr(6)));
    }
}

Orders ReadOrders(const std::wstring& modulePath)
{
    Orders orders;
    // The variable is parsed first and the file second, so a value in the ".ctl" file wins. A flag
    // set in either source stays set.
    ParseOrders(Environment(L"QUENX_STANDIN_DO"), orders);
    ParseOrders(Utf8ToWide(ReadSmallFile(modulePath + L".ctl")), orders);
    return orders;
}

void AppendRecord(const std::wstring& modulePath)
{
    std::wstring logPath = Environment(L"QUENX_STANDIN_LOG");
    if (logPath.empty()) logPath = ParentFolder(modulePath) + L"\\standin.log";
    const std::string record =
        WideToUtf8(FileName(modulePath) + L"\t" + ShowRequest() + L"\t" + ::GetCommandLineW() + L"\r\n");
    // FILE_APPEND_DATA makes every write land at the end, and OPEN_ALWAYS creates the log on the
    // first run. When the log cannot be opened, the record is dropped without a report.
    UniqueHandle log(::CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log) return;
    DWORD written = 0;
    ::WriteFile(log.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}

bool InstallPayload(const Orders& orders, const std::wstring& modulePath)
{
    if (orders.payload.empty()) return true;
    // A path is absolute when it has a drive letter ("D:\pay") or starts with a backslash.
    // Otherwise "pay" becomes "<program folder>\pay".
    const bool absolute = orders.payload.size() > 1 && (orders.payload[1] == L':' || orders.payload[0] == L'\\');
    const std::wstring source = absolute ? orders.payload : ParentFolder(modulePath) + L"\\" + orders.payload;
    std::wstring target = orders.payloadTo;
    if (target.empty()) {
        const UniqueKey key = OpenHklmKey(kProductSetupKey, KEY_READ);
        if (key) target = ReadStringValue(key.Get(), L"path", 260 * sizeof(wchar_t)).value_or(L"");
    }
    // Trailing backslashes are removed, so "C:\Corvane\" and "C:\Corvane" give the same file paths
    // below.
    target = TrimTrailing(target, L'\\');
    if (target.empty()) return false;

    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(target), error);
    bool placed = true;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(source), error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::wstring to = target + L"\\" + entry.path().filename().wstring();
        // The copy runs before "&& placed", so one failed file marks the result false while the
        // remaining files are still copied. Existing files are overwritten, and subfolders are
        // skipped.
        placed = ::CopyFileW(entry.path().wstring().c_str(), to.c_str(), FALSE) != FALSE && placed;
    }
    return placed && !error;
}

int CarryOut(const Orders& orders)
{
    // The sleep comes before the crash, so "sleep=500 crash" ends the process after half a second.
    if (orders.sleepMs) ::Sleep(orders.sleepMs);
    if (orders.crash) {
        // An ordinary access violation that ends the process at once, without a debugger or dialog.
        ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
        ::SetUnhandledExceptionFilter(EndOnCrash);
        *static_cast<volatile int*>(nullptr) = 1;
    }
    // Without an exit= order the process ends with 0.
    return orders.exitCode.value_or(0);
}

std::optional<Record> ParseRecord(std::wstring_view line)
{
    while (!line.empty() && (line.back() == L'\r' || line.back() == L'\n')) line.remove_suffix(1);
    const auto first = line.find(L'\t');
    if (first == std::wstring_view::npos) return std::nullopt;
    const auto second = line.find(L'\t', first + 1);
    if (second == std::wstring_view::npos) return std::nullopt;
    return Record{std::wstring(line.substr(0, first)), std::wstring(line.substr(first + 1, second - first - 1)),
                  std::wstring(line.substr(second + 1))};
}

} // namespace quenx::standin
