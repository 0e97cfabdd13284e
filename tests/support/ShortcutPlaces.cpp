/*
 * Helpers for tests that check shortcuts in the machine's shell folders. UniqueProductName builds
 * product names from the process id and a counter. ReadShortcut reads a .lnk back through the
 * shell link COM object. ScopedShortcutPlaces deletes the product's desktop and quick-launch
 * shortcuts and its Start-menu folder, both when it is built and when it is destroyed.
 */
#include "tests/support/ShortcutPlaces.h"

#include "ops/Folders.h"

#include <objbase.h>
#include <shlobj.h>

#include <atomic>
#include <filesystem>

namespace quenx::test {
namespace {

std::atomic<int> g_products{0};

template <typename T>
void Release(T*& object)
{
    if (object) object->Release();
    object = nullptr;
}

} // namespace

std::wstring UniqueProductName(const wchar_t* stem)
{
    // The process id plus a per-process counter: for the stem "Demo" in process 412 this gives
    // "Demo412_1", then "Demo412_2".
    return std::wstring(stem) + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(++g_products);
}

std::optional<LinkInfo> ReadShortcut(const std::wstring& linkFile)
{
    // The result is kept so that CoUninitialize runs only when this call's CoInitialize succeeded,
    // which includes S_FALSE when COM was already initialized on the thread.
    const HRESULT com = ::CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    std::optional<LinkInfo> info;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(linkFile.c_str(), STGM_READ))) {
        // 1024 characters are passed to each getter, so a longer path or argument string is cut
        // off.
        wchar_t buffer[1024] = {};
        LinkInfo read;
        if (SUCCEEDED(link->GetPath(buffer, 1024, nullptr, SLGP_RAWPATH))) read.target = buffer;
        // The shared buffer is cleared between calls so that text from one field cannot carry over
        // into the next.
        buffer[0] = L'\0';
        if (SUCCEEDED(link->GetArguments(buffer, 1024))) read.arguments = buffer;
        buffer[0] = L'\0';
        if (SUCCEEDED(link->GetWorkingDirectory(buffer, 1024))) read.workingFolder = buffer;
        info = read;
    }
    // Both interfaces are released on every path; Release skips the null ones left by a failed
    // step.
    Release(file);
    Release(link);
    if (SUCCEEDED(com)) ::CoUninitialize();
    return info;
}

ScopedShortcutPlaces::ScopedShortcutPlaces(std::wstring displayName) : name_(std::move(displayName))
{
    RemoveAll();
}

ScopedShortcutPlaces::~ScopedShortcutPlaces()
{
    RemoveAll();
}

std::wstring ScopedShortcutPlaces::Desktop() const
{
    return GetCommonDesktopFolder().value_or(L"");
}

std::wstring ScopedShortcutPlaces::Programs() const
{
    return GetCommonProgramsFolder().value_or(L"");
}

std::wstring ScopedShortcutPlaces::QuickLaunch() const
{
    return GetQuickLaunchFolder().value_or(L"");
}

std::wstring ScopedShortcutPlaces::ProductFolder() const
{
    return Programs() + L"\\" + name_;
}

void ScopedShortcutPlaces::RemoveAll() const
{
    // An empty name would make ProductFolder the Programs folder itself, which remove_all would
    // then delete.
    if (name_.empty()) return;
    std::error_code ignored;
    if (!Desktop().empty())
        std::filesystem::remove(std::filesystem::path(Desktop() + L"\\" + name_ + L".lnk"), ignored);
    if (!QuickLaunch().empty())
        std::filesystem::remove(std::filesystem::path(QuickLaunch() + L"\\" + name_ + L".lnk"), ignored);
    // Errors are ignored so that missing shortcuts or a missing folder, the usual case on
    // construction, do not throw.
    if (!Programs().empty()) std::filesystem::remove_all(std::filesystem::path(ProductFolder()), ignored);
}

} // namespace quenx::test
