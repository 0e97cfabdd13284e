#pragma once
// Thin objects for the standard controls: a subclassable window plus the control's own calls.
#include "framework/MessageMap.h"
#include "framework/Window.h"

#include <commctrl.h>

namespace quenx {

class CStatic : public CWindowImpl {};

class CEdit : public CWindowImpl {};

class CButton : public CWindowImpl {
public:
    int GetCheck() const noexcept { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int state) const noexcept { SendMessage(BM_SETCHECK, static_cast<WPARAM>(state)); }
    UINT GetState() const noexcept { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(bool highlighted) const noexcept { SendMessage(BM_SETSTATE, highlighted ? TRUE : FALSE); }
    // Sets the button's style through BM_SETSTYLE (the control keeps its own copy of the type bits).
    void SetButtonStyle(UINT style, bool redraw = true) const noexcept
    {
        SendMessage(BM_SETSTYLE, style, redraw ? TRUE : FALSE);
    }
};

class CProgressCtrl : public CWindowImpl {
public:
    void SetRange(int lower, int upper) const noexcept { SendMessage(PBM_SETRANGE32, lower, upper); }
    int SetPos(int position) const noexcept { return static_cast<int>(SendMessage(PBM_SETPOS, position)); }
    int GetPos() const noexcept { return static_cast<int>(SendMessage(PBM_GETPOS)); }
};

} // namespace quenx
