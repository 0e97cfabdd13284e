#include "online/InfoImportDlg.h"

#include "app/MessageTable.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "res/resource.h"

namespace quenx {

bool AsksToClose(const std::wstring& address)
{
    return address.find(kCloseWindowsMark) != std::wstring::npos;
}

std::wstring InfoDialogTitle()
{
    return FormatOne(LoadMessage(kMsgInfoTitle, builtin::kInfoTitle), LoadMessage(kMsgMutexName, builtin::kMutexName));
}

CInfoImportDlg::CInfoImportDlg(HWND parent) : CBrowserDialog(IDD_INFO_IMPORT, parent) {}

CInfoImportDlg::~CInfoImportDlg()
{
    if (icon_) ::DestroyIcon(icon_);
}

BOOL CInfoImportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    icon_ = static_cast<HICON>(::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(IDI_SETUP), IMAGE_ICON,
                                            ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    if (icon_) ::SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    ::SetWindowTextW(Hwnd(), InfoDialogTitle().c_str());

    // The browser follows the dialog's size (CBrowserDialog).
    if (HWND host = ::GetDlgItem(Hwnd(), IDC_INFO_BROWSER)) browser.Attach(host);
    RECT frame;
    ::GetWindowRect(Hwnd(), &frame);
    ::MoveWindow(Hwnd(), frame.left, frame.top, kInfoWidth, kInfoHeight, TRUE);
    OpenPage(url, kInfoNavigateHeaders);
    return TRUE;
}

void CInfoImportDlg::OnDocumentComplete(const std::wstring& address)
{
    CBrowserDialog::OnDocumentComplete(address);
    if (AsksToClose(address)) EndDialog(IDOK);
}

} // namespace quenx
