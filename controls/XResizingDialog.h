#pragma once
// The finish page's base: a skinned page (the same background handling as CBitmapDialog) that the
// user can resize with a grip in the bottom-right corner, never below the size it was created with.
#include "controls/BitmapDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quenx {

class CXResizingDialog : public CBitmapDialog {
public:
    explicit CXResizingDialog(UINT templateId) noexcept : CBitmapDialog(templateId) {}

    // The template id as lower-case hexadecimal ("%x").
    std::wstring TemplateIdText() const;
    // The grip's size: the system's horizontal scroll-bar arrow width by the vertical arrow height.
    static SIZE GripSize() noexcept;

    int showGrip = 1;
    int minWidth = 0;
    int minHeight = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    std::vector<std::uint32_t> anchors;  // controls that follow the edges: none in this setup
    RECT gripRect{};

protected:
    BOOL OnInitDialog() override;

    BEGIN_MSG_MAP(CXResizingDialog)
        MSG_WM_CREATE(OnCreate)
        MSG_WM_SIZE(OnSize)
        MSG_WM_PAINT(OnPaint)
        MSG_WM_NCHITTEST(OnNcHitTest)
        MSG_WM_GETMINMAXINFO(OnGetMinMaxInfo)
        MSG_WM_DESTROY(OnDestroy)
        CHAIN_MSG_MAP(CBitmapDialog)
    END_MSG_MAP()

private:
    int OnCreate(CREATESTRUCTW* creation);
    void OnSize(UINT type, SIZE client);
    void OnPaint();
    UINT OnNcHitTest(POINT screenPoint);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnDestroy();
};

} // namespace quenx
