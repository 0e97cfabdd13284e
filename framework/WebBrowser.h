#pragma once
// The platform's web browser control, hosted in a child window by atl.dll's control host, and the
// dialog that shows one page in it.
//
// A machine may have the control but no HTML engine behind it (then every navigation ends in a
// navigation error and no document ever completes). CBrowserDialog notices that and ends itself
// with IDCANCEL instead of leaving an empty window that holds the program; where an engine exists,
// a failed page shows the engine's own error page and the dialog stays.
#include "framework/Dialog.h"

#include <functional>
#include <string>

#include <oaidl.h>

struct IWebBrowser2;

namespace quenx {

// An event sink or handler object for COM: IUnknown and IDispatch (plus one event interface), counted
// references, and calls that arrive through Invoke handed to OnInvoke. Created with one reference.
class CDispatchImpl : public IDispatch {
public:
    explicit CDispatchImpl(const IID& eventInterface = IID_IDispatch) noexcept : eventInterface_(eventInterface) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

protected:
    virtual ~CDispatchImpl() = default;
    virtual void OnInvoke(DISPID id, const DISPPARAMS& parameters) = 0;

private:
    IID eventInterface_;
    ULONG references_ = 1;
};

// The class of the browser control.
inline constexpr wchar_t kWebBrowserClsid[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

// Sets up OLE on the calling (user-interface) thread and registers the control host's window class,
// once per process; false when the host is not there.
bool InitBrowserHost();

// One browser control in a host window, with the events the setup listens to.
class CWebBrowser {
public:
    CWebBrowser() = default;
    ~CWebBrowser();
    CWebBrowser(const CWebBrowser&) = delete;
    CWebBrowser& operator=(const CWebBrowser&) = delete;

    // Creates a host window with the browser as child `id` of `parent`; false when it cannot be made.
    bool Create(HWND parent, const RECT& rect, int id);
    // Takes the browser of an existing host window (a template control); false when it holds none.
    bool Attach(HWND host);
    // Stops listening and lets go of the control (the host window goes with its parent).
    void Detach() noexcept;

    // Navigates with no flags, no target frame and no post data; `headers` may be empty.
    bool Navigate(const std::wstring& url, const std::wstring& headers = L"");

    HWND Host() const noexcept { return host_; }
    IWebBrowser2* Browser() const noexcept { return browser_; }

    // A document (of the page or of any frame) has completed loading at the address.
    std::function<void(const std::wstring& address)> onDocumentComplete;
    // A navigation failed with `status` (an HRESULT or HTTP status); `topLevel` when it was the page's
    // own navigation, not one of a frame inside it.
    std::function<void(const std::wstring& address, long status, bool topLevel)> onNavigateError;

private:
    class CEventSink;
    bool Connect();
    // True when `frame` (an event's pDisp) is the browser itself rather than a frame of the page.
    bool IsTopLevel(IDispatch* frame) const;

    HWND host_ = nullptr;
    IWebBrowser2* browser_ = nullptr;
    CEventSink* sink_ = nullptr;
    unsigned long cookie_ = 0;
};

// A dialog whose client area is one browser control. It follows the dialog's size, and ends with
// IDCANCEL when the browser turns out to have no engine (see above).
class CBrowserDialog : public CDialog {
public:
    using CDialog::CDialog;

    // How long a failed first navigation may wait for an error page before the dialog gives up.
    static constexpr UINT kEngineGraceMs = 1500;

    CWebBrowser browser;
    bool documentCompleted = false;  // some document has completed since the dialog opened
    bool noEngine = false;           // the dialog ended because nothing can render

protected:
    // Wires the browser's events to the dialog and navigates; a browser that is missing or refuses
    // the address counts as one without an engine.
    void OpenPage(const std::wstring& url, const std::wstring& headers = L"");
    // A completed document; the base notes it.
    virtual void OnDocumentComplete(const std::wstring& address);
    // Called when a navigation failed and no document followed within the grace time.
    virtual void OnNoEngine();

    BEGIN_MSG_MAP(CBrowserDialog)
        MSG_WM_SIZE(OnSize)
        MSG_WM_TIMER(OnTimer)
        MSG_WM_DESTROY(OnDestroy)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

private:
    static constexpr UINT_PTR kEngineTimer = 0x5E1;
    void OnNavigateError();
    void OnSize(UINT type, SIZE size);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
};

} // namespace quenx
