#include "tests/support/StandIns.h"

#include "tests/support/TestSupport.h"

#include "framework/Paths.h"
#include "framework/Text.h"

namespace quenx::test {

std::wstring StandInFolder()
{
    return TestProgramFolder() + L"\\standins";
}

std::wstring PackageFolder()
{
    return ParentFolder(TestProgramFolder()) + L"\\packages";
}

std::wstring PlaceStandIn(const std::wstring& folder, const std::wstring& name)
{
    // Missing parent folders are created first, so a caller can place into a path that does not
    // exist yet.
    std::filesystem::create_directories(folder);
    const std::wstring path = folder + L"\\" + name;
    CopyInto(StandInFolder() + L"\\standin.exe", path);
    return path;
}

std::wstring PlacePackage(const std::wstring& folder, const std::wstring& package, const std::wstring& name)
{
    std::filesystem::create_directories(folder);
    const std::wstring path = folder + L"\\" + name;
    CopyInto(PackageFolder() + L"\\" + package, path);
    return path;
}

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name)
{
    wchar_t buffer[4096];
    const DWORD n = ::GetEnvironmentVariableW(name, buffer, 4096);
    // n is the value's length when it fits; zero, for a variable that is unset or empty, counts as
    // no value, so the destructor deletes the variable.
    hadValue_ = n > 0 && n < 4096;
    if (hadValue_) oldValue_.assign(buffer, n);
    ::SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    ::SetEnvironmentVariableW(name_.c_str(), hadValue_ ? oldValue_.c_str() : nullptr);
}

StandInLog::StandInLog(const std::wstring& path) : path_(path), variable_(L"QUENX_STANDIN_LOG", path) {}

std::vector<standin::Record> StandInLog::Records() const
{
    const std::wstring text = Utf8ToWide(ReadBytes(path_));
    std::vector<standin::Record> records;
    size_t at = 0;
    // Lines end in CRLF and the last may lack one. For "a\r\nb", "a" is read and at becomes 3,
    // then "b" is read and at becomes 6, past the end. Lines that ParseRecord rejects are skipped.
    while (at < text.size()) {
        size_t end = text.find(L"\r\n", at);
        if (end == std::wstring::npos) end = text.size();
        if (auto record = standin::ParseRecord(std::wstring_view(text).substr(at, end - at))) records.push_back(*record);
        at = end + 2;
    }
    return records;
}

} // namespace quenx::test
