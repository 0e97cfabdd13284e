/*
 * Installs Windows Installer packages in-process. Each run looks up three msi.dll entry points,
 * turns the installer's own interface off, routes its messages to MsiUiHandler and calls
 * MsiInstallProductW. A failure shows a box headed by the lower-cased path unless
 * IsSilentMsiFailure matches that path. The handler shows fatal, error and warning texts in boxes,
 * and takes the package language from the common-data message into shared state. Error boxes use
 * that language only after the installer has sent it.
 */
#include "ops/MsiRunner.h"

#include "app/MessageTable.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"
#include "job/InstallMessages.h"
#include "ops/MsiLibrary.h"

#include <msi.h>

#include <initializer_list>

namespace quenx {
namespace {

using SetInternalUiFn = INSTALLUILEVEL(WINAPI*)(INSTALLUILEVEL, HWND*);
using SetExternalUiFn = INSTALLUI_HANDLERW(WINAPI*)(INSTALLUI_HANDLERW, DWORD, LPVOID);
using InstallProductFn = UINT(WINAPI*)(LPCWSTR, LPCWSTR);

// No user interface of the installer's own, except for resolving a source.
constexpr auto kInternalUiLevel = static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_NONE | INSTALLUILEVEL_SOURCERESONLY);
// Every message kind from fatal exit to show-dialog except files-in-use.
constexpr DWORD kMessageFilter = 0x7FDF;
// Handed to the installer with the handler; never read back.
wchar_t g_handlerContext[] = L"Msi Install Error Check";

// Written by TakeCommonData and read by error boxes and MsiErrorBoxLanguage; it is never reset, so
// a later package keeps the previous package's language until its own common-data message arrives.
WORD g_errorBoxLanguage = 0;

// The three entry points, looked up afresh for every package.
struct MsiFunctions {
    SetInternalUiFn setInternalUi = nullptr;
    SetExternalUiFn setExternalUi = nullptr;
    InstallProductFn installProduct = nullptr;
    // True only when all three entry points were found; TryInstall treats any missing one like a
    // missing library.
    explicit operator bool() const noexcept { return setInternalUi && setExternalUi && installProduct; }
};

template <typename Fn>
Fn Lookup(HMODULE module, const char* name)
{
    // Goes through void* to turn the FARPROC into the typed function pointer; a name msi.dll does
    // not export gives null.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

MsiFunctions LookUpMsiFunctions()
{
    MsiFunctions functions;
    HMODULE msi = GetMsiLibrary();
    if (!msi) return functions;
    functions.setInternalUi = Lookup<SetInternalUiFn>(msi, "MsiSetInternalUI");
    functions.setExternalUi = Lookup<SetExternalUiFn>(msi, "MsiSetExternalUIW");
    functions.installProduct = Lookup<InstallProductFn>(msi, "MsiInstallProductW");
    return functions;
}

bool NameCounts(std::wstring_view lowerPath, std::wstring_view name)
{
    // The search starts at index 1, so a name at the very start never counts, and a path of zero
    // or one characters never matches. Example: "msxml6.msi" alone does not count, "c:\msxml6.msi"
    // does.
    return lowerPath.size() > 1 && lowerPath.find(name, 1) != std::wstring_view::npos;
}

bool AnyNameCounts(std::wstring_view lowerPath, std::initializer_list<std::wstring_view> names)
{
    for (const auto name : names)
        if (NameCounts(lowerPath, name)) return true;
    return false;
}

std::wstring LowerCase(std::wstring text)
{
    // Lowers the copy in place; an empty string is skipped because there is nothing to convert.
    if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Runs one package: true when it was installed; otherwise `failure` tells how it failed.
bool TryInstall(const std::wstring& packagePath, const wchar_t* properties, MsiFailure& failure)
{
    const MsiFunctions msi = LookUpMsiFunctions();
    if (!msi || !FileExists(packagePath)) {
        failure = MsiFailure::PackageUnusable;
        return false;
    }
    // Both UI settings are made before each installation; the previous level and handler they
    // return are not restored afterwards.
    msi.setInternalUi(kInternalUiLevel, nullptr);
    msi.setExternalUi(MsiUiHandler, kMessageFilter, g_handlerContext);
    // Any result other than ERROR_SUCCESS, restart-required codes included, becomes InstallFailed.
    if (msi.installProduct(packagePath.c_str(), properties) == ERROR_SUCCESS) return true;
    failure = MsiFailure::InstallFailed;
    return false;
}

bool RunPackage(const std::wstring& packagePath, const wchar_t* properties, HWND progressWindow)
{
    PostToProgress(progressWindow, WM_STEP_STARTED);
    // This starting value is never relied on: TryInstall sets `failure` on each false return.
    MsiFailure failure = MsiFailure::InstallFailed;
    if (TryInstall(packagePath, properties, failure)) {
        PostToProgress(progressWindow, WM_STEP_FINISHED);
        return true;
    }
    const std::wstring lowerPath = LowerCase(packagePath);
    // properties != nullptr marks a call from InstallMsiWithProperties, and that decides which
    // silent names apply.
    if (!IsSilentMsiFailure(lowerPath, failure, properties != nullptr))
        AppMessageBox(lowerPath + LoadMessage(kMsgMsiFailed, builtin::kMsiFailed), MB_OK);
    return false;
}

// The common-data message "1: <type> 2: <value> ...": type 0 names the language of the package's
// texts, which later error boxes use.
void TakeCommonData(std::wstring_view text)
{
    // At least nine characters are needed, "1: 0 2: " plus one digit; common-data messages of any
    // other type leave the language unchanged.
    if (text.size() < 9 || text.substr(0, 3) != L"1: " || text[3] != L'0' || text.substr(4, 4) != L" 2: ") return;
    // The value runs to the next blank, or to the end when none follows, because substr clamps an
    // oversized count. Example: "1: 0 2: 1033 3: x" gives "1033".
    const std::wstring_view value = text.substr(8, text.find(L' ', 8) - 8);
    // Five digits at most keep the sum within unsigned long; anything above 0xFFFF is then dropped
    // below.
    if (value.empty() || value.size() > 5) return;
    unsigned long language = 0;
    for (const wchar_t c : value) {
        if (c < L'0' || c > L'9') return;
        language = language * 10 + static_cast<unsigned long>(c - L'0');
    }
    // An out-of-range value such as 70000 is ignored, and the previous language stays.
    if (language <= 0xFFFF) g_errorBoxLanguage = static_cast<WORD>(language);
}

} // namespace

bool InstallMsi(const std::wstring& packagePath, HWND progressWindow)
{
    // A null property string makes the silent rules those of a plain package.
    return RunPackage(packagePath, nullptr, progressWindow);
}

bool InstallMsiWithProperties(const std::wstring& packagePath, const std::wstring& properties, HWND progressWindow)
{
    return RunPackage(packagePath, properties.c_str(), progressWindow);
}

bool IsSilentMsiFailure(std::wstring_view lowerPath, MsiFailure failure, bool withProperties)
{
    // With properties only this one name counts, however the run failed; the other names are never
    // checked.
    if (withProperties) return NameCounts(lowerPath, L"vizerovarera");
    if (AnyNameCounts(lowerPath, {L"xlstable_chs.msi", L"xlstable_eng.msi"})) return true;
    // msxml6.msi stays silent only when the installer itself ran and failed; a missing library or
    // package file still shows the box.
    return failure == MsiFailure::InstallFailed && NameCounts(lowerPath, L"msxml6.msi");
}

int WINAPI MsiUiHandler(LPVOID, UINT messageType, LPCWSTR messageText)
{
    // A null text gets 0, the same answer as an unhandled kind.
    if (!messageText) return 0;
    // The low 24 bits carry the message-box style (buttons, icon, default button); the top byte
    // carries the message kind.
    const UINT style = messageType & 0x00FFFFFF;
    switch (static_cast<INSTALLMESSAGE>(messageType & 0xFF000000)) {
    case INSTALLMESSAGE_FATALEXIT:
        return ShowMessageBox(nullptr, messageText, L"FatalError", style);
    case INSTALLMESSAGE_ERROR:
        ::MessageBeep(style & MB_ICONMASK);
        // Only error boxes use the language taken from the common-data message.
        return ShowMessageBox(nullptr, messageText, L"Error", style, g_errorBoxLanguage);
    case INSTALLMESSAGE_WARNING:
        return ShowMessageBox(nullptr, messageText, L"Warning", style);
    case INSTALLMESSAGE_COMMONDATA:
        // Common-data messages are consumed here and never shown.
        TakeCommonData(messageText);
        return IDOK;
    case INSTALLMESSAGE_USER:
    case INSTALLMESSAGE_INFO:
    case INSTALLMESSAGE_OUTOFDISKSPACE:
    case INSTALLMESSAGE_ACTIONSTART:
    case INSTALLMESSAGE_ACTIONDATA:
    case INSTALLMESSAGE_PROGRESS:
    case INSTALLMESSAGE_INITIALIZE:
    case INSTALLMESSAGE_TERMINATE:
    case INSTALLMESSAGE_SHOWDIALOG:
        return IDOK;
    default:
        // 0 tells the installer that the message was not handled.
        return 0;
    }
}

WORD MsiErrorBoxLanguage() noexcept
{
    return g_errorBoxLanguage;
}

} // namespace quenx
