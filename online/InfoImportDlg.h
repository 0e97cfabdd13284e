#pragma once
// The web information dialog: one page of the maker's site in the platform's web browser control,
// shown once at the end of the install road. The page closes it by loading an address that carries
// "closeWindows=yes".
#include "framework/Dialog.h"

#include <string>

struct IWebBrowser2;

namespace quenx {

inline constexpr wchar_t kCloseWindowsMark[] = L"closeWindows=yes";
inline constexpr wchar_t kInfoNavigateHeaders[] = L"User-Agent: Corvane Voziru";
inline constexpr int kInfoWidth = 695;
inline constexpr int kInfoHeight = 620;

// True when a completed document's address asks the dialog to close.
bool AsksToClose(const std::wstring& address);
// The dialog's title: message 2042 with message 2022 in place of its "%s".
std::wstring InfoDialogTitle();

class CInfoImportDlg : public CDialog {
public:
    explicit CInfoImportDlg(HWND parent = nullptr);
    ~CInfoImportDlg() override;

    std::wstring url;  // the page address, set before the dialog runs

    // A document has completed loading at `address` (every frame's document counts).
    void OnDocumentComplete(const std::wstring& address);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}  // Enter does nothing

    BEGIN_MSG_MAP(CInfoImportDlg)
        MSG_WM_SIZE(OnSize)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

private:
    class CEventSink;
    void OnSize(UINT type, SIZE size);
    void ConnectBrowser();
    void DisconnectBrowser();

    HICON icon_ = nullptr;
    IWebBrowser2* browser_ = nullptr;
    CEventSink* sink_ = nullptr;
    unsigned long cookie_ = 0;
};

// Registers the browser control's host window class (once per process); false when it is not there.
bool InitBrowserHost();

} // namespace quenx
