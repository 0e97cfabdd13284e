#include "controls/HtmlDlg.h"

#include "framework/WinApp.h"

#include <exdisp.h>
#include <mshtml.h>

namespace quenx {
namespace {

// Child-window id of the browser control created in OnInitDialog.
constexpr int kBrowserId = 1;

// Releases the interface if one is held and clears the pointer, so a second call on the same
// variable does nothing.
template <typename T>
void ReleaseAll(T*& object) noexcept
{
    if (object) object->Release();
    object = nullptr;
}

// The id of the clicked element or of the nearest enclosing element with one of the dialog's ids.
std::wstring ClickedElementId(IHTMLDocument2* document)
{
    IHTMLWindow2* window = nullptr;
    IHTMLEventObj* event = nullptr;
    IHTMLElement* element = nullptr;
    std::wstring found;
    if (SUCCEEDED(document->get_parentWindow(&window)) && window && SUCCEEDED(window->get_event(&event)) && event &&
        SUCCEEDED(event->get_srcElement(&element))) {
        // Walks outward from the source element for at most 64 levels. Each step releases the
        // current element and keeps its parent, so after the loop element is either null or the
        // matching element, still held, which ReleaseAll below frees.
        for (int depth = 0; element && depth < 64; ++depth) {
            BSTR id = nullptr;
            if (SUCCEEDED(element->get_id(&id)) && id) {
                const std::wstring text(id, ::SysStringLen(id));
                ::SysFreeString(id);
                // Only ids that map to a command count, so a click on an inner element of a button
                // resolves to the button's id.
                if (HtmlElementCommand(text) != 0) {
                    found = text;
                    break;
                }
            }
            IHTMLElement* parent = nullptr;
            // A failed call leaves parent null, which ends the walk.
            element->get_parentElement(&parent);
            element->Release();
            element = parent;
        }
    }
    ReleaseAll(element);
    ReleaseAll(event);
    ReleaseAll(window);
    return found;
}

} // namespace

std::wstring HtmlResourceAddress(const std::wstring& modulePath, const std::wstring& resourceName)
{
    return L"res://" + modulePath + L"/" + resourceName;
}

int HtmlElementCommand(const std::wstring& elementId)
{
    if (elementId == L"ButtonOK") return IDOK;
    if (elementId == L"ButtonCancel") return IDCANCEL;
    // Any other id, including an empty one, yields 0, which callers take as no command.
    return 0;
}

// The document's click handler (its "onclick" property): tells the dialog which element was clicked.
class CHtmlDlg::CClickHandler final : public CDispatchImpl {
public:
    CClickHandler(CHtmlDlg& dialog, IHTMLDocument2* document) : dialog_(&dialog), document_(document)
    {
        // The handler keeps its own reference so that the document stays valid for as long as the
        // handler can be invoked.
        document_->AddRef();
    }
    // The document may still hold the handler and invoke it after this call; OnInvoke then returns
    // at once because both pointers are null.
    void Detach()
    {
        dialog_ = nullptr;
        ReleaseAll(document_);
    }

protected:
    void OnInvoke(DISPID id, const DISPPARAMS&) override
    {
        if (id != DISPID_VALUE || !dialog_ || !document_) return;
        const std::wstring element = ClickedElementId(document_);
        if (!element.empty()) dialog_->OnElementClicked(element);
    }

private:
    // The destructor is private, so the object is freed only through its reference count.
    ~CClickHandler() override { ReleaseAll(document_); }
    CHtmlDlg* dialog_;
    IHTMLDocument2* document_;
};

CHtmlDlg::CHtmlDlg() : CBrowserDialog(kHtmlDialogTemplate, nullptr) {}

CHtmlDlg::~CHtmlDlg()
{
    // The dialog's own reference is dropped only after Detach, so any reference the document still
    // holds leads to a handler that no longer reaches this dialog.
    if (clicks_) {
        clicks_->Detach();
        clicks_->Release();
    }
    if (bigIcon_) ::DestroyIcon(bigIcon_);
    if (smallIcon_) ::DestroyIcon(smallIcon_);
}

BOOL CHtmlDlg::OnInitDialog()
{
    CBrowserDialog::OnInitDialog();
    const HINSTANCE module = GetResourceHandle();
    // Icon resource 128 is loaded at the default large size and at the small-icon metrics. The
    // destructor destroys both handles.
    bigIcon_ = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    smallIcon_ = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    if (bigIcon_) SetIcon(bigIcon_, true);
    if (smallIcon_) SetIcon(smallIcon_, false);

    // The browser covers the client area and follows its size.
    browser.Create(hwnd_, ClientRect(), kBrowserId);
    SetWindowText(title);
    ::MoveWindow(hwnd_, initialRect.left, initialRect.top, initialRect.right - initialRect.left,
                 initialRect.bottom - initialRect.top, TRUE);
    // Centred on the owner, else on the screen's work area.
    const RECT frame = WindowRect();
    RECT area{};
    HWND owner = ::GetWindow(hwnd_, GW_OWNER);
    if (owner) {
        ::GetWindowRect(owner, &area);
    } else {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    // Example: a work area 1920 wide and a frame 800 wide give a left edge of (1920 - 800) / 2 =
    // 560 from the area's left.
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::SetWindowPos(hwnd_, nullptr, area.left + ((area.right - area.left) - width) / 2,
                   area.top + ((area.bottom - area.top) - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Loading completes through OnDocumentComplete, which is where click listening starts.
    OpenPage(HtmlResourceAddress(modulePath, resourceName));
    return TRUE;
}

void CHtmlDlg::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // Default fills in the tracking sizes first; only the minimum is then replaced.
    Default();
    info->ptMinTrackSize = POINT{kHtmlMinWidth, kHtmlMinHeight};
}

void CHtmlDlg::OnDocumentComplete(const std::wstring& address)
{
    CBrowserDialog::OnDocumentComplete(address);
    // Each completed document gets a new handler, because a new document does not carry the
    // previous document's onclick.
    ListenToClicks();
}

void CHtmlDlg::ListenToClicks()
{
    IWebBrowser2* web = browser.Browser();
    if (!web) return;
    IDispatch* documentDispatch = nullptr;
    if (FAILED(web->get_Document(&documentDispatch)) || !documentDispatch) return;
    IHTMLDocument2* document = nullptr;
    // A failed query leaves document null, and the return below is taken.
    documentDispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
    documentDispatch->Release();
    if (!document) return;
    // The previous handler is detached so that the old document's clicks no longer reach the
    // dialog.
    if (clicks_) {
        clicks_->Detach();
        clicks_->Release();
    }
    // clicks_ holds one reference, which the destructor or the next call here drops.
    clicks_ = new CClickHandler(*this, document);
    VARIANT handler;
    ::VariantInit(&handler);
    handler.vt = VT_DISPATCH;
    handler.pdispVal = clicks_;
    document->put_onclick(handler);  // the document takes its own reference
    document->Release();
}

void CHtmlDlg::OnElementClicked(const std::wstring& elementId)
{
    // A zero command leaves the dialog open.
    if (const int command = HtmlElementCommand(elementId)) EndDialog(command);
}

} // namespace quenx
