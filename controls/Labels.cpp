/*
 * Paints labels by hand. OnPaint applies the label's colour and font, centres one line of text
 * vertically at x = 4 and draws what VisibleText returns; CLabelPath narrows that text to a
 * character count from PathLabelCharacterCount. An optional one-pixel underline is drawn below the
 * text. The hover cursor is either borrowed from the caller or a copy loaded from the Windows help
 * program and owned in ownedCursor_, and OnSetCursor shows it while the mouse is over the label.
 */
#include "controls/Labels.h"

#include "framework/Handles.h"

#include <climits>

namespace quenx {
namespace {

std::wstring WindowsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    // GetWindowsDirectoryW returns 0 on failure and the needed size when the buffer is too small,
    // so only a length below MAX_PATH means a complete folder. The empty result otherwise makes
    // LoadHelpHandCursor return no cursor.
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

} // namespace

int PathLabelCharacterCount(int clientWidth, int averageCharWidth, bool fixedPitch) noexcept
{
    // Example: an average width of 7 gives 14 for a proportional font, so a 300-pixel label shows
    // 300 / 14 = 21 characters; a fixed-pitch font gives 10, so 30 characters.
    const int estimate = fixedPitch ? (3 * averageCharWidth) / 2 : (4 * averageCharWidth) / 2;
    if (estimate <= 0) return INT_MAX;
    const int count = clientWidth / estimate;
    // A negative width gives 0 characters rather than a negative count.
    return count < 0 ? 0 : count;
}

UniqueCursor LoadHelpHandCursor(const std::wstring& windowsFolder)
{
    if (windowsFolder.empty()) return {};
    const std::wstring path = windowsFolder + L"\\winhlp32.exe";
    // The module is loaded only as data and is freed when this function returns, so the cursor is
    // copied to stay valid afterwards.
    UniqueModule module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) return {};
    HCURSOR cursor = ::LoadCursorW(module.Get(), MAKEINTRESOURCEW(106));
    return UniqueCursor(cursor ? static_cast<HCURSOR>(::CopyIcon(cursor)) : nullptr);
}

void CLabelEx::SetHoverCursor(HCURSOR cursor)
{
    if (cursor) {
        // A caller's cursor replaces any owned copy, which is released here.
        ownedCursor_.Reset();
        hoverCursor = cursor;
        return;
    }
    ownedCursor_ = LoadHelpHandCursor(WindowsFolder());
    hoverCursor = ownedCursor_.Get();
}

void CLabelEx::PreSubclassWindow()
{
    // SS_NOTIFY makes the static control report clicks to its parent.
    ModifyStyle(0, SS_NOTIFY);
    SetFont(CWindow(GetParent()).GetFont(), true);
}

std::wstring CLabelEx::VisibleText(const std::wstring& text, const TEXTMETRICW&, int) const
{
    return text;
}

std::wstring CLabelPath::VisibleText(const std::wstring& text, const TEXTMETRICW& metrics, int clientWidth) const
{
    // TMPF_FIXED_PITCH set means a variable-pitch (proportional) font.
    const bool fixedPitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    const int count = PathLabelCharacterCount(clientWidth, metrics.tmAveCharWidth, fixedPitch);
    if (text.size() <= static_cast<size_t>(count)) return text;
    return text.substr(0, static_cast<size_t>(count));
}

void CLabelEx::OnPaint()
{
    CPaintDC dc(hwnd_);
    ::SetTextColor(dc, labelTextColor);
    ::SetBkMode(dc, TRANSPARENT);
    ScopedSelect font(dc, GetFont());

    const RECT client = ClientRect();
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const std::wstring text = GetWindowText();
    const int x = 4;
    // Example: a client height of 20 and a text height of 16 give y = 2.
    const int y = (client.bottom - client.top - metrics.tmHeight) / 2 + client.top;
    if (!text.empty()) {
        const std::wstring shown = VisibleText(text, metrics, client.right - client.left);
        ::TextOutW(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
    }
    if (underline) {
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        UniquePen pen(::CreatePen(PS_SOLID, 1, underlineColor));
        ScopedSelect selectPen(dc, pen.Get());
        const int lineY = y + metrics.tmHeight + 1;
        ::MoveToEx(dc, x - 2, lineY, nullptr);
        ::LineTo(dc, x - 2 + extent.cx, lineY);
    }
}

BOOL CLabelEx::OnSetCursor(HWND, UINT, UINT)
{
    // FALSE leaves the cursor to the default handling.
    if (!hoverCursor) return FALSE;
    ::SetCursor(hoverCursor);
    return TRUE;
}

} // namespace quenx
