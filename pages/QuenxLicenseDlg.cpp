#include "pages/QuenxLicenseDlg.h"

#include "framework/Handles.h"
#include "framework/Paths.h"

#include <richedit.h>

#include <cstring>
#include <string>

namespace quenx {
namespace {

// The bytes of a rich-text stream, handed out to the control in the pieces it asks for.
struct StreamSource {
    const std::string* bytes;
    size_t offset = 0;
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given)
{
    auto* source = reinterpret_cast<StreamSource*>(cookie);
    const size_t left = source->bytes->size() - source->offset;
    const size_t count = left < static_cast<size_t>(wanted) ? left : static_cast<size_t>(wanted);
    std::memcpy(buffer, source->bytes->data() + source->offset, count);
    source->offset += count;
    *given = static_cast<LONG>(count);
    return 0;
}

// The whole file, as long as the file system reports it; false when it cannot be opened or read whole.
bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    // A licence text is small; anything that does not fit in memory many times over is not one.
    constexpr LONGLONG kLargest = 64LL * 1024 * 1024;
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargest) return false;
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return false;
    return true;
}

} // namespace

std::wstring LicenceFilePath()
{
    return ProgramFolder() + L"\\License.rtf";
}

bool LoadLicenceText(HWND richEdit, const std::wstring& path)
{
    std::string bytes;
    if (!richEdit || !ReadWholeFile(path, bytes)) return false;
    StreamSource source{&bytes};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadStream;
    ::SendMessageW(richEdit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.dwEffects = 0;  // no automatic colour
    format.crTextColor = RGB(0, 0, 0);
    ::SendMessageW(richEdit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return true;
}

CQuenxLicenseDlg::CQuenxLicenseDlg() : CQuenxPage(kTemplate), licencePath(LicenceFilePath()), folder_(*this)
{
    // The licence text lives in a rich edit control of the template: its library, once per run.
    static const HMODULE richEdit = LoadSystemLibrary(L"riched20.dll");
    static_cast<void>(richEdit);
}

void CQuenxLicenseDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Control(kIdAgree, agreeChoice);
    dx.Control(kIdDecline, declineChoice);
    dx.Control(kIdPageText, pageText);
    dx.Control(kIdBack, backButton);
    dx.Control(kIdNext, nextButton);
    dx.Control(kIdCancel, cancelButton);
    dx.Control(kIdRequirementsLink, requirementsLink);
}

BOOL CQuenxLicenseDlg::OnInitDialog()
{
    const SetupConfig& config = TheSetupConfig();
    CQuenxPage::OnInitDialog();
    // The page picture under the transparent choices (they copy it as their background).
    LoadBackground(kBackground);
    if (HWND cover = GetDlgItem(kIdCover)) {
        const RECT page = WindowRect();
        ::MoveWindow(cover, 0, 0, page.right - page.left, page.bottom - page.top, TRUE);
    }

    StyleLabel(pageText, config.textColor);
    SetButtonPictures(backButton, kBackPictures);
    SetButtonPictures(nextButton, kInstallPicturesWithDisabled);
    SetButtonPictures(cancelButton, kCancelPictures);
    StyleLink(requirementsLink, kWhite, false);

    LoadLicenceText(GetDlgItem(kIdLicenceText), licencePath);

    ShowAgreement(config.licenceAgreed);
    SetOptionTextColour(agreeChoice, config.textColor);
    SetOptionTextColour(declineChoice, config.textColor);

    MakeTopmost(Hwnd());
    // A rich edit that takes the focus first selects all its text: start on the agreeing choice.
    ::SetFocus(agreeChoice.Hwnd());
    return FALSE;
}

void CQuenxLicenseDlg::OnFirstPaint()
{
    ::SetForegroundWindow(Hwnd());
    agreeChoice.UseParentBackground();
    declineChoice.UseParentBackground();
}

void CQuenxLicenseDlg::ShowAgreement(bool agreed)
{
    TheSetupConfig().licenceAgreed = agreed;
    SetOptionIcon(agreeChoice, agreed);
    SetOptionIcon(declineChoice, !agreed);
    nextButton.EnableWindow(agreed);
}

void CQuenxLicenseDlg::OnNext()
{
    SetupConfig& config = TheSetupConfig();
    folder_.folderCopy = config.targetDir;
    if (!ConfirmTargetFolder(folder_, config)) return;
    EndDialog(kPageNext);
    CommitTargetFolder(config);
}

} // namespace quenx
