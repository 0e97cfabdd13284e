#pragma once
// The removal progress window: template 115 of the resource module with the setup's icon (icon 128,
// also the window's icon). It has no controls of its own; the close message ends it. While
// minimised it paints its icon centred, and it answers the drag-icon query with it.
#include "framework/Dialog.h"

#include <functional>

namespace quenx {

class CQuenxInitUninstallDlg : public CDialog {
public:
    // `shown` runs on the window's thread once the window exists, so that another thread knows
    // when it may send the close request.
    explicit CQuenxInitUninstallDlg(std::function<void(HWND)> shown);

    HICON icon = nullptr;

protected:
    BOOL OnInitDialog() override;

    BEGIN_MSG_MAP(CQuenxInitUninstallDlg)
        MSG_WM_PAINT(OnPaint)
        MESSAGE_HANDLER(WM_QUERYDRAGICON, OnQueryDragIcon)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

private:
    void OnPaint();
    LRESULT OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(icon); }

    std::function<void(HWND)> shown_;
};

} // namespace quenx
