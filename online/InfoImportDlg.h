#pragma once
// The web information dialog: one page of the maker's site in the platform's web browser control,
// shown once at the end of the install road. The page closes it by loading an address that carries
// "closeWindows=yes".
#include "framework/WebBrowser.h"

#include <string>

namespace quenx {

inline constexpr wchar_t kCloseWindowsMark[] = L"closeWindows=yes";
inline constexpr wchar_t kInfoNavigateHeaders[] = L"User-Agent: Corvane Voziru";
inline constexpr int kInfoWidth = 695;
inline constexpr int kInfoHeight = 620;

// True when a completed document's address asks the dialog to close.
bool AsksToClose(const std::wstring& address);
// The dialog's title: message 2042 with message 2022 in place of its "%s".
std::wstring InfoDialogTitle();

class CInfoImportDlg : public CBrowserDialog {
public:
    explicit CInfoImportDlg(HWND parent = nullptr);
    ~CInfoImportDlg() override;

    std::wstring url;  // the page address, set before the dialog runs

    // A document has completed loading at `address` (every frame's document counts).
    void OnDocumentComplete(const std::wstring& address) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}  // Enter does nothing

private:
    HICON icon_ = nullptr;
};

} // namespace quenx
