/*
 * Creates shell shortcut (.lnk) files and picks the folders they go to. ShortcutFolder maps a
 * location code to a shell folder. For Programs it also appends the product's display name and an
 * optional subfolder, and creates that folder tree. SaveShortcut works inside a COM scope: it
 * creates a shell link object, sets target, optional arguments and the install folder as working
 * directory, and saves it through IPersistFile. A line is added to install.log only after the save
 * succeeds. The two public entry points differ only in whether a subfolder and arguments are
 * passed on.
 */
#include "ops/Shortcuts.h"

#include "framework/ComScope.h"
#include "ops/Folders.h"
#include "ops/InstallLog.h"

#include <objbase.h>
#include <shlobj.h>

namespace quenx {
namespace {

// Owns one interface pointer and releases it when destroyed; copying is deleted so the release
// happens once. PutVoid exposes the slot for CoCreateInstance or QueryInterface to fill and
// releases nothing first, so use it only on an empty holder.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    void** PutVoid() { return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

bool SaveShortcut(const std::wstring* subfolder, const std::wstring& name, const std::wstring& target,
                  const std::wstring* arguments, int location, const SetupConfig& config)
{
    ComScope com;
    // CoCreateInstance needs COM on this thread; without it nothing is written and the call fails.
    if (!com.Ok()) return false;
    const auto folder = ShortcutFolder(location, subfolder, config);
    if (!folder) return false;
    const std::wstring linkFile = *folder + name + L".lnk";
    if (linkFile.size() > kPathMaxUnits) return false;  // the link file goes through a 260-unit buffer

    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
        return false;
    link->SetPath(target.c_str());
    if (arguments) link->SetArguments(arguments->c_str());
    // Every shortcut starts in the install folder, whatever its target is.
    link->SetWorkingDirectory(config.targetDir.c_str());

    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid()))) return false;
    // TRUE makes the written file the link object's current file.
    if (FAILED(file->Save(linkFile.c_str(), TRUE))) return false;

    // Logged only after a successful save, so each journalled link file was written.
    InstallLog(config).WriteLine(L"CreateShortCut: out: \"" + linkFile + L"\", in: \"" + target +
                                 L" \", icon: ,0, sw=0, hk=0");
    return true;
}

} // namespace

// An unknown location code returns nullopt before any folder is created. Example: Programs with
// displayName "Acme" and subfolder "Tools" gives "<programs>\Acme\Tools\".
std::optional<std::wstring> ShortcutFolder(int location, const std::wstring* subfolder, const SetupConfig& config)
{
    std::optional<std::wstring> base;
    switch (static_cast<ShortcutLocation>(location)) {
    case ShortcutLocation::Desktop: base = GetCommonDesktopFolder(); break;
    case ShortcutLocation::Programs: base = GetCommonProgramsFolder(); break;
    case ShortcutLocation::QuickLaunch: base = GetQuickLaunchFolder(); break;
    default: return std::nullopt;
    }
    if (!base) return std::nullopt;
    std::wstring folder = *base + L"\\";
    // Only Programs gets the product folder and folder creation; for Desktop and QuickLaunch the
    // subfolder is ignored and the shell folder is used as found.
    if (location == static_cast<int>(ShortcutLocation::Programs)) {
        folder += config.displayName + L"\\";
        if (subfolder) folder += *subfolder + L"\\";
        CreateFolderTree(folder, config);
    }
    return folder;
}

bool CreateShortcut(const std::wstring& name, const std::wstring& target, int location, const SetupConfig& config)
{
    // Null arguments means SetArguments is never called on the link.
    return SaveShortcut(nullptr, name, target, nullptr, location, config);
}

bool CreateShortcutInSubfolder(const std::wstring& subfolder, const std::wstring& name, const std::wstring& target,
                               const std::wstring& arguments, int location, const SetupConfig& config)
{
    return SaveShortcut(&subfolder, name, target, &arguments, location, config);
}

} // namespace quenx
