#pragma once
// A page of the resource module's HTML in a modal dialog with the platform's browser: the pages'
// system-requirements link shows the page named "REQUIREMENT" with it. Clicking the page's elements
// "ButtonOK" or "ButtonCancel" ends the dialog with IDOK or IDCANCEL.
#include "framework/WebBrowser.h"

#include <string>

namespace quenx {

inline constexpr UINT kHtmlDialogTemplate = 112;
inline constexpr UINT kHtmlDialogResource = 113;
inline constexpr int kHtmlMinWidth = 793;
inline constexpr int kHtmlMinHeight = 586;

// "res://<module path>/<resource name>"
std::wstring HtmlResourceAddress(const std::wstring& modulePath, const std::wstring& resourceName);
// The dialog's answer to a click on the element `elementId` (IDOK, IDCANCEL, or 0 for none).
int HtmlElementCommand(const std::wstring& elementId);

class CHtmlDlg : public CBrowserDialog {
public:
    CHtmlDlg();
    ~CHtmlDlg() override;

    std::wstring resourceName;  // the HTML resource to show
    std::wstring title;         // the window title
    RECT initialRect{};         // where the dialog opens (then centred)
    std::wstring modulePath;    // full file name of the resource module
    UINT htmlResourceId = kHtmlDialogResource;

    // A click on the page's element `elementId` (or inside it).
    void OnElementClicked(const std::wstring& elementId);

protected:
    BOOL OnInitDialog() override;
    void OnDocumentComplete(const std::wstring& address) override;

    BEGIN_MSG_MAP(CHtmlDlg)
        MSG_WM_GETMINMAXINFO(OnGetMinMaxInfo)
        CHAIN_MSG_MAP(CBrowserDialog)
    END_MSG_MAP()

private:
    class CClickHandler;
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void ListenToClicks();

    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    CClickHandler* clicks_ = nullptr;
};

} // namespace quenx
