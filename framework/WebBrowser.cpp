/*
 * Hosts the web browser control in an "AtlAxWin" child window from the system atl.dll and receives
 * its DWebBrowserEvents2 through a small IDispatch sink. Create makes the host window, Attach
 * takes the IWebBrowser2 out of it, and Connect advises the sink. Detach undoes these steps and
 * must run before the owner dies, because the sink keeps a raw pointer back to it. CBrowserDialog
 * connects the browser's callbacks and treats a top-level navigation error with no completed
 * document within kEngineGraceMs as the absence of an engine, ending with IDCANCEL.
 */
#include "framework/WebBrowser.h"

#include "framework/Paths.h"

#include <exdisp.h>
#include <ole2.h>
#include <exdispid.h>
#include <ocidl.h>

namespace quenx {
namespace {

using AtlAxWinInitFn = BOOL(WINAPI*)();
using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

HMODULE AtlLibrary()
{
    // Loaded once and kept for the rest of the run. If the load fails, every AtlFunction lookup
    // returns null.
    static HMODULE atl = LoadSystemLibrary(L"atl.dll");
    return atl;
}

template <typename Fn>
Fn AtlFunction(const char* name)
{
    HMODULE atl = AtlLibrary();
    // The FARPROC is cast through void* into the requested function type. The result is null when
    // the library or the export is missing.
    return atl ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(atl, name))) : nullptr;
}

// A text held in a variant, directly or by reference; empty for any other kind.
std::wstring TextOf(const VARIANT* value)
{
    if (!value) return {};
    // One level of VT_VARIANT|VT_BYREF is followed, since event arguments can come by reference.
    // The inner pointer may be null, so it is checked again.
    if (value->vt == (VT_VARIANT | VT_BYREF)) value = value->pvarVal;
    if (value && value->vt == VT_BSTR && value->bstrVal)
        return std::wstring(value->bstrVal, ::SysStringLen(value->bstrVal));
    return {};
}

// A 32-bit number held in a variant, directly or by reference.
long NumberOf(const VARIANT* value)
{
    if (!value) return 0;
    if (value->vt == (VT_VARIANT | VT_BYREF)) value = value->pvarVal;
    if (!value) return 0;
    if (value->vt == VT_I4) return value->lVal;
    if (value->vt == (VT_I4 | VT_BYREF) && value->plVal) return *value->plVal;
    return 0;
}

} // namespace

bool InitBrowserHost()
{
    // Once: a second registration of the host's class reports failure. The browser control needs OLE
    // on the user-interface thread, which keeps it for the rest of the run.
    static const bool ready = [] {
        // The result is cached in a static, so a failure here makes every later call return false
        // without retrying.
        if (FAILED(::OleInitialize(nullptr))) return false;
        auto init = AtlFunction<AtlAxWinInitFn>("AtlAxWinInit");
        return init && init();
    }();
    return ready;
}

HRESULT STDMETHODCALLTYPE CDispatchImpl::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    // eventInterface_ is the dispinterface given to the constructor, so the connection point can
    // query the sink for it. Each pointer handed out carries its own AddRef.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == eventInterface_) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CDispatchImpl::Release()
{
    const ULONG left = --references_;
    if (left == 0) delete this;  // COM ownership: the last reference frees the object
    return left;
}

HRESULT STDMETHODCALLTYPE CDispatchImpl::GetTypeInfoCount(UINT* count)
{
    // No type information is offered: events arrive by DISPID alone.
    if (count) *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDispatchImpl::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                                EXCEPINFO*, UINT*)
{
    // A missing parameter block becomes an empty one, so OnInvoke always gets a block to read,
    // with cArgs 0.
    static const DISPPARAMS none{};
    OnInvoke(id, parameters ? *parameters : none);
    return S_OK;
}

// The browser's events (DWebBrowserEvents2): document complete and navigation error.
class CWebBrowser::CEventSink final : public CDispatchImpl {
public:
    explicit CEventSink(CWebBrowser& owner) : CDispatchImpl(DIID_DWebBrowserEvents2), owner_(&owner) {}
    void Detach() { owner_ = nullptr; }

protected:
    void OnInvoke(DISPID id, const DISPPARAMS& parameters) override
    {
        // The browser may still call the sink after Detach, until it releases it. A null owner
        // turns each such call into nothing.
        if (!owner_) return;
        // The arguments arrive last first.
        const UINT count = parameters.cArgs;
        const VARIANT* args = parameters.rgvarg;
        // Because the arguments are reversed, the URL is args[0] for DocumentComplete; for
        // NavigateError, args[4] is the frame, args[3] the URL and args[1] the status code.
        if (id == DISPID_DOCUMENTCOMPLETE && count >= 2) {
            // DocumentComplete(pDisp, URL)
            if (owner_->onDocumentComplete) owner_->onDocumentComplete(TextOf(&args[0]));
        } else if (id == DISPID_NAVIGATEERROR && count >= 5) {
            // NavigateError(pDisp, URL, TargetFrameName, StatusCode, Cancel)
            IDispatch* frame = args[4].vt == VT_DISPATCH ? args[4].pdispVal : nullptr;
            if (owner_->onNavigateError)
                owner_->onNavigateError(TextOf(&args[3]), NumberOf(&args[1]), owner_->IsTopLevel(frame));
        }
    }

private:
    CWebBrowser* owner_;
};

CWebBrowser::~CWebBrowser()
{
    // Detach cuts the sink's link back to this object, so a late event cannot reach a destroyed
    // browser.
    Detach();
}

bool CWebBrowser::Create(HWND parent, const RECT& rect, int id)
{
    // A second Create on the same object fails, and so does one made before OLE and the host class
    // are ready.
    if (host_ || !InitBrowserHost()) return false;
    HWND host = ::CreateWindowExW(0, L"AtlAxWin", kWebBrowserClsid, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                  nullptr);
    if (!host) return false;
    // If the control cannot be reached, the host window just made is destroyed, so none is left
    // behind.
    if (!Attach(host)) {
        ::DestroyWindow(host);
        return false;
    }
    return true;
}

bool CWebBrowser::Attach(HWND host)
{
    if (browser_ || !host) return false;
    auto getControl = AtlFunction<AtlAxGetControlFn>("AtlAxGetControl");
    if (!getControl) return false;
    IUnknown* control = nullptr;
    if (FAILED(getControl(host, &control)) || !control) return false;
    // Success is judged by whether browser_ was set, not by the HRESULT. The reference from
    // AtlAxGetControl is then dropped, because browser_ holds its own.
    control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_));
    control->Release();
    if (!browser_) return false;
    host_ = host;
    // Attach succeeds even when Connect fails: the browser is usable, only without events.
    Connect();
    return true;
}

bool CWebBrowser::Connect()
{
    IConnectionPointContainer* container = nullptr;
    if (FAILED(browser_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return false;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
        sink_ = new CEventSink(*this);
        // On failure cookie_ is zeroed, so Detach skips Unadvise and Connect reports false. sink_
        // is kept either way and released by Detach.
        if (FAILED(point->Advise(sink_, &cookie_))) cookie_ = 0;
        point->Release();
    }
    container->Release();
    return cookie_ != 0;
}

void CWebBrowser::Detach() noexcept
{
    // The order matters. The sink forgets its owner first, then the connection is removed, and
    // only then are the sink and the browser released.
    if (sink_) {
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
        sink_->Release();
        sink_ = nullptr;
        cookie_ = 0;
    }
    if (browser_) browser_->Release();
    browser_ = nullptr;
    // host_ is forgotten, but the host window is not destroyed here.
    host_ = nullptr;
}

bool CWebBrowser::IsTopLevel(IDispatch* frame) const
{
    // COM identity: the same object answers IUnknown with the same pointer. No frame given counts as
    // the page's own navigation.
    if (!frame || !browser_) return true;
    IUnknown* fromFrame = nullptr;
    IUnknown* fromBrowser = nullptr;
    frame->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromFrame));
    browser_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromBrowser));
    // Both IUnknown pointers must exist and be equal. A failed query on the frame counts as not
    // top level.
    const bool same = fromFrame && fromFrame == fromBrowser;
    if (fromFrame) fromFrame->Release();
    if (fromBrowser) fromBrowser->Release();
    return same;
}

bool CWebBrowser::Navigate(const std::wstring& url, const std::wstring& headers)
{
    if (!browser_) return false;
    BSTR address = ::SysAllocString(url.c_str());
    VARIANT empty;
    ::VariantInit(&empty);
    VARIANT extra;
    ::VariantInit(&extra);
    if (!headers.empty()) {
        extra.vt = VT_BSTR;
        extra.bstrVal = ::SysAllocString(headers.c_str());
    }
    // The three empty variants (flags, target frame, post data) are VT_EMPTY. Headers go in only
    // when given; otherwise extra stays VT_EMPTY and clearing it does nothing.
    const HRESULT hr = browser_->Navigate(address, &empty, &empty, &empty, &extra);
    ::VariantClear(&extra);
    ::SysFreeString(address);
    return SUCCEEDED(hr);
}

void CBrowserDialog::OpenPage(const std::wstring& url, const std::wstring& headers)
{
    // The callbacks capture this, so they rely on OnDestroy detaching the browser before the
    // dialog goes away.
    browser.onDocumentComplete = [this](const std::wstring& address) { OnDocumentComplete(address); };
    // A frame inside a page that fails says nothing about the engine; the page's own navigation does.
    browser.onNavigateError = [this](const std::wstring&, long, bool topLevel) {
        if (topLevel) OnNavigateError();
    };
    // A Navigate call that fails at once is treated like a top-level navigation error and starts
    // the same grace timer.
    if (!browser.Navigate(url, headers)) OnNavigateError();
}

void CBrowserDialog::OnDocumentComplete(const std::wstring&)
{
    // Once this is set, later errors start no timer, and any pending timer is stopped.
    documentCompleted = true;
    if (hwnd_) ::KillTimer(hwnd_, kEngineTimer);
}

// kEngineGraceMs after a top-level error, OnTimer ends the dialog unless a document has completed
// in between. A repeated error resets the same timer id.
void CBrowserDialog::OnNavigateError()
{
    // With an engine the error page completes shortly; without one nothing ever does.
    if (!documentCompleted && hwnd_) ::SetTimer(hwnd_, kEngineTimer, kEngineGraceMs, nullptr);
}

void CBrowserDialog::OnNoEngine()
{
    noEngine = true;
    // noEngine lets the caller tell this cancel apart from a cancel by the user.
    EndDialog(IDCANCEL);
}

void CBrowserDialog::OnTimer(UINT_PTR id)
{
    // Other timers go on to the later map entries and the default handling.
    if (id != kEngineTimer) {
        SetMsgHandled(false);
        return;
    }
    ::KillTimer(hwnd_, kEngineTimer);
    if (!documentCompleted) OnNoEngine();
}

void CBrowserDialog::OnSize(UINT type, SIZE size)
{
    // Left unhandled so the other handlers still see the size. A minimized window leaves the
    // browser's size as it was.
    SetMsgHandled(false);
    if (type == SIZE_MINIMIZED) return;
    // The host window fills the whole client area.
    if (browser.Host()) ::MoveWindow(browser.Host(), 0, 0, size.cx, size.cy, TRUE);
}

void CBrowserDialog::OnDestroy()
{
    // The timer is stopped and the browser detached while the window still exists; the message
    // then goes on to the other handlers.
    SetMsgHandled(false);
    ::KillTimer(hwnd_, kEngineTimer);
    browser.Detach();
}

} // namespace quenx
