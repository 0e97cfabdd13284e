/*
 * Shows a web page in the dialog through a browser control hosted by atl.dll, whose functions are
 * found at run time, and ends the dialog when a loaded document's address carries the close mark.
 * OnInitDialog sizes the window, then ConnectBrowser subscribes a CEventSink to the control's
 * DWebBrowserEvents2 before Navigate runs, so the first page's completion is seen. The sink
 * reaches the dialog through a plain pointer that DisconnectBrowser clears before unsubscribing
 * and releasing.
 */
#include "online/InfoImportDlg.h"

#include "app/MessageTable.h"
#include "framework/Paths.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "res/resource.h"

#include <exdisp.h>
#include <exdispid.h>
#include <ocidl.h>

namespace quenx {
namespace {

using AtlAxWinInitFn = BOOL(WINAPI*)();
using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

// Cached in a function-local static, so the library is loaded once per process; a null result is
// cached too and never retried.
HMODULE AtlLibrary()
{
    static HMODULE atl = LoadSystemLibrary(L"atl.dll");
    return atl;
}

template <typename Fn>
Fn AtlFunction(const char* name)
{
    HMODULE atl = AtlLibrary();
    return atl ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(atl, name))) : nullptr;
}

// A text address held in a variant, directly or by reference; empty for any other kind.
std::wstring AddressOf(const VARIANT* value)
{
    if (!value) return {};
    // A by-reference variant is unwrapped one level; the referenced pointer may be null, which the
    // next test covers.
    if (value->vt == (VT_VARIANT | VT_BYREF)) value = value->pvarVal;
    if (value && value->vt == VT_BSTR && value->bstrVal) return std::wstring(value->bstrVal, ::SysStringLen(value->bstrVal));
    return {};
}

} // namespace

bool AsksToClose(const std::wstring& address)
{
    // A case-sensitive search anywhere in the address: "a?closeWindows=yes" closes the dialog,
    // "closeWindows=YES" does not.
    return address.find(kCloseWindowsMark) != std::wstring::npos;
}

std::wstring InfoDialogTitle()
{
    return FormatOne(LoadMessage(kMsgInfoTitle, builtin::kInfoTitle), LoadMessage(kMsgMutexName, builtin::kMutexName));
}

bool InitBrowserHost()
{
    // Once per process: a second registration of the host's window class fails.
    static const bool ready = [] {
        auto init = AtlFunction<AtlAxWinInitFn>("AtlAxWinInit");
        return init && init();
    }();
    return ready;
}

// The browser's events (DWebBrowserEvents2): only "document complete" matters here.
class CInfoImportDlg::CEventSink final : public IDispatch {
public:
    explicit CEventSink(CInfoImportDlg& dialog) : dialog_(&dialog) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0) delete this;  // COM ownership: the last reference frees the sink
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Every DISPID returns S_OK; for DocumentComplete with two arguments, rgvarg[1] is pDisp and
    // rgvarg[0] the URL, and nothing reaches the dialog once Detach has cleared dialog_.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        // DocumentComplete(pDisp, URL): the arguments arrive last first.
        if (id == DISPID_DOCUMENTCOMPLETE && dialog_ && parameters && parameters->cArgs >= 2)
            dialog_->OnDocumentComplete(AddressOf(&parameters->rgvarg[0]));
        return S_OK;
    }
    void Detach() { dialog_ = nullptr; }

private:
    CInfoImportDlg* dialog_;
    // Starts at 1 for the dialog's own reference in sink_, which DisconnectBrowser drops.
    ULONG references_ = 1;
};

CInfoImportDlg::CInfoImportDlg(HWND parent) : CDialog(IDD_INFO_IMPORT, parent) {}

CInfoImportDlg::~CInfoImportDlg()
{
    DisconnectBrowser();
    if (icon_) ::DestroyIcon(icon_);
}

BOOL CInfoImportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    icon_ = static_cast<HICON>(::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(IDI_SETUP), IMAGE_ICON,
                                            ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    if (icon_) ::SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    ::SetWindowTextW(Hwnd(), InfoDialogTitle().c_str());

    // Keeps the window's position and sets its outer size to kInfoWidth by kInfoHeight; the client
    // rectangle is read afterwards, so the host fills the resized area.
    RECT frame;
    ::GetWindowRect(Hwnd(), &frame);
    ::MoveWindow(Hwnd(), frame.left, frame.top, kInfoWidth, kInfoHeight, TRUE);
    RECT client;
    ::GetClientRect(Hwnd(), &client);
    if (HWND host = ::GetDlgItem(Hwnd(), IDC_INFO_BROWSER))
        ::MoveWindow(host, 0, 0, client.right, client.bottom, TRUE);

    ConnectBrowser();
    if (browser_) {
        BSTR address = ::SysAllocString(url.c_str());
        VARIANT empty;
        ::VariantInit(&empty);
        VARIANT headers;
        ::VariantInit(&headers);
        headers.vt = VT_BSTR;
        headers.bstrVal = ::SysAllocString(kInfoNavigateHeaders);
        // Empty variants leave flags, target frame and post data unset; the headers BSTR adds the
        // User-Agent line, and both strings are freed right after.
        browser_->Navigate(address, &empty, &empty, &empty, &headers);
        ::VariantClear(&headers);
        ::SysFreeString(address);
    }
    return TRUE;
}

void CInfoImportDlg::ConnectBrowser()
{
    auto getControl = AtlFunction<AtlAxGetControlFn>("AtlAxGetControl");
    HWND host = ::GetDlgItem(Hwnd(), IDC_INFO_BROWSER);
    // Any failed step returns early; browser_ can then be set with no sink, or sink_ set with
    // cookie_ 0, and DisconnectBrowser handles each case.
    if (!getControl || !host) return;
    IUnknown* control = nullptr;
    if (FAILED(getControl(host, &control)) || !control) return;
    // On failure COM sets browser_ to null; on success it holds its own reference, which outlives
    // the release of control below.
    control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_));
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
            sink_ = new CEventSink(*this);
            if (FAILED(point->Advise(sink_, &cookie_))) cookie_ = 0;
            point->Release();
        }
        container->Release();
    }
    control->Release();
}

void CInfoImportDlg::DisconnectBrowser()
{
    if (sink_) {
        // Detached first, so an event fired during Unadvise or release no longer calls into the
        // dialog.
        sink_->Detach();
        if (browser_ && cookie_) {
            IConnectionPointContainer* container = nullptr;
            if (SUCCEEDED(browser_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
                IConnectionPoint* point = nullptr;
                if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
                    point->Unadvise(cookie_);
                    point->Release();
                }
                container->Release();
            }
        }
        // Drops the reference from construction; the sink deletes itself once the connection point
        // has let go too.
        sink_->Release();
        sink_ = nullptr;
    }
    if (browser_) browser_->Release();
    browser_ = nullptr;
}

void CInfoImportDlg::OnSize(UINT, SIZE size)
{
    // The host is stretched over the whole new client area.
    if (HWND host = ::GetDlgItem(Hwnd(), IDC_INFO_BROWSER)) ::MoveWindow(host, 0, 0, size.cx, size.cy, TRUE);
}

void CInfoImportDlg::OnDocumentComplete(const std::wstring& address)
{
    // Any completed document, a frame's included, can end the dialog with IDOK.
    if (AsksToClose(address)) EndDialog(IDOK);
}

} // namespace quenx
