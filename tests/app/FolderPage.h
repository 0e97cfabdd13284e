#pragma once
// A page with a folder field for the folder rules: a real top-level window, the field's text as a
// plain string, and a record of what the rules showed.
#include "app/MessageTable.h"
#include "app/TargetFolder.h"

#include <string>
#include <vector>

namespace quenx::test {

class FolderPage : public TargetFolderPage {
public:
    FolderPage()
        : window_(::CreateWindowExW(0, L"STATIC", L"Folder page", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~FolderPage() override
    {
        if (window_) ::DestroyWindow(window_);
    }
    FolderPage(const FolderPage&) = delete;
    FolderPage& operator=(const FolderPage&) = delete;

    HWND Window() const override { return window_; }
    std::wstring ReadFolderField() override { return field; }
    void ShowFolder(const std::wstring& folder) override
    {
        field = folder;
        shown.push_back(folder);
    }
    void ShowPathEditor() override { ++editorShown; }
    std::wstring_view InvalidCharsText() const override
    {
        return welcomeWording ? builtin::kInvalidPathCharsWelcome : builtin::kInvalidPathCharsDestination;
    }

    std::wstring field;               // what the folder field's controls hold
    std::vector<std::wstring> shown;  // every text the rules showed, in order
    int editorShown = 0;
    bool welcomeWording = false;

private:
    HWND window_;
};

} // namespace quenx::test
