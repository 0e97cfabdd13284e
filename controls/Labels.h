#pragma once
// Labels of the skinned pages: only their text (and an optional underline) over the page's picture,
// in a colour the page chooses. They report clicks (SS_NOTIFY) and can show a cursor of their own.
// CLabelPath cuts a long text (the destination folder) to what fits the label's width.
#include "framework/Controls.h"
#include "framework/Gdi.h"

#include <string>

namespace quenx {

class CLabelEx : public CStatic {
public:
    // `cursor` when given (not owned); otherwise the hand cursor of the Windows help program, copied
    // and owned; without that file the label keeps no hover cursor.
    void SetHoverCursor(HCURSOR cursor);

    COLORREF labelTextColor = RGB(0, 0, 0);
    int underline = 0;
    COLORREF underlineColor = RGB(0, 0, 255);
    HCURSOR hoverCursor = nullptr;

protected:
    void PreSubclassWindow() override;
    // The part of `text` that is drawn (all of it here).
    virtual std::wstring VisibleText(const std::wstring& text, const TEXTMETRICW& metrics, int clientWidth) const;

    BEGIN_MSG_MAP(CLabelEx)
        MSG_WM_PAINT(OnPaint)
        MSG_WM_SETCURSOR(OnSetCursor)
    END_MSG_MAP()

private:
    void OnPaint();
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT mouseMessage);

    UniqueCursor ownedCursor_;
};

class CLabelPath : public CLabelEx {
protected:
    std::wstring VisibleText(const std::wstring& text, const TEXTMETRICW& metrics, int clientWidth) const override;
};

// How many characters a path label of `clientWidth` shows: the width over an estimated character width
// of 3/2 (fixed pitch) or 4/2 (proportional) of the average width. No limit when the estimate is not positive.
int PathLabelCharacterCount(int clientWidth, int averageCharWidth, bool fixedPitch) noexcept;

// Cursor 106 of "<windowsFolder>\winhlp32.exe", copied; empty when the file or the cursor is missing.
UniqueCursor LoadHelpHandCursor(const std::wstring& windowsFolder);

} // namespace quenx
