#pragma once
// The removal progress window: template 115 of the resource module with the setup's icon. It has no
// controls of its own; the close message ends it. While minimised it paints its icon centred.
#include <windows.h>

#include <functional>

namespace quenx {

class CQuenxInitUninstallDlg {
public:
    // `shown` runs on the window's thread once the window exists (with the window), and when it ends
    // (with null), so that another thread knows when it may send the close request.
    explicit CQuenxInitUninstallDlg(std::function<void(HWND)> shown) : shown_(std::move(shown)) {}
    CQuenxInitUninstallDlg(const CQuenxInitUninstallDlg&) = delete;
    CQuenxInitUninstallDlg& operator=(const CQuenxInitUninstallDlg&) = delete;

    // Runs the window modally on the calling thread; -1 when it could not be made.
    INT_PTR DoModal();

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND window);
    bool OnPaintIconic(HWND window);

    std::function<void(HWND)> shown_;
    HICON icon = nullptr;
};

} // namespace quenx
