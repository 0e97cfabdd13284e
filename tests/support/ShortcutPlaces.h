#pragma once
// The shell folders shortcuts go to are the machine's own (in the Wine prefix): tests use a product
// name of their own and remove what it may have left there.
#include <optional>
#include <string>

namespace quenx::test {

// A product display name no other test (or test program) uses.
std::wstring UniqueProductName(const wchar_t* stem);

// What a .lnk file says, read back through the shell link object.
struct LinkInfo {
    std::wstring target;
    std::wstring arguments;
    std::wstring workingFolder;
};
std::optional<LinkInfo> ReadShortcut(const std::wstring& linkFile);

// The places of one product's shortcuts; everything of the product there is removed when it goes
// (and when it comes, in case an aborted run left something).
class ScopedShortcutPlaces {
public:
    explicit ScopedShortcutPlaces(std::wstring displayName);
    ~ScopedShortcutPlaces();
    ScopedShortcutPlaces(const ScopedShortcutPlaces&) = delete;
    ScopedShortcutPlaces& operator=(const ScopedShortcutPlaces&) = delete;

    const std::wstring& Name() const { return name_; }
    // The shell folders, without a trailing backslash.
    std::wstring Desktop() const;
    std::wstring Programs() const;
    std::wstring QuickLaunch() const;
    // Programs\<displayName>: the product's Start-menu folder.
    std::wstring ProductFolder() const;

private:
    void RemoveAll() const;
    std::wstring name_;
};

} // namespace quenx::test
