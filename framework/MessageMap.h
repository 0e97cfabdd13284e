#pragma once
// Message maps: a class lists the messages it handles in one place, each with a small typed handler.
//
//   BEGIN_MSG_MAP(CMyDlg)
//     MSG_WM_PAINT(OnPaint)                    // void OnPaint()
//     COMMAND_ID_HANDLER(1018, OnInstallNow)   // void OnInstallNow()
//     CHAIN_MSG_MAP(CBitmapDialog)             // then the base class's map
//   END_MSG_MAP()
//
// An entry that matches marks the message handled before it calls the handler; the handler can call
// SetMsgHandled(false) to let it go on to the following entries, the chained map and the default
// handling, or Default() to run the default handling at once. Each entry names its handler's signature.
#include "framework/Window.h"


#define BEGIN_MSG_MAP(theClass)                                      \
public:                                                              \
    bool ProcessWindowMessage(::quenx::Message& m) override          \
    {                                                                \
        using ThisMapClass = theClass;                               \
        static_cast<void>(sizeof(ThisMapClass));

#define END_MSG_MAP()                                                \
        return false;                                                \
    }

#define CHAIN_MSG_MAP(baseClass)                                     \
    if (baseClass::ProcessWindowMessage(m)) return true;

// One entry: when `condition` holds, mark the message handled and run `call`.
#define QUENX_MSG_ENTRY(condition, call)                             \
    if (condition) {                                                 \
        m.handled = true;                                            \
        call;                                                        \
        if (m.handled) return true;                                  \
    }

#define QUENX_MSG_POINT(lp) POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}

// LRESULT func(WPARAM, LPARAM)
#define MESSAGE_HANDLER(messageId, func) QUENX_MSG_ENTRY(m.id == (messageId), m.result = func(m.wParam, m.lParam))
// void func(): WM_COMMAND from control or menu `id`, any notification code
#define COMMAND_ID_HANDLER(commandId, func)                                                                  \
    QUENX_MSG_ENTRY(m.id == WM_COMMAND && LOWORD(m.wParam) == (commandId), (func(), m.result = 0))
// void func(): WM_COMMAND from control `id` with notification `code`
#define COMMAND_HANDLER(commandId, code, func)                                                               \
    QUENX_MSG_ENTRY(m.id == WM_COMMAND && LOWORD(m.wParam) == (commandId) && HIWORD(m.wParam) == (code),     \
                    (func(), m.result = 0))
// void func(UINT id): WM_COMMAND from any id in [first, last]
#define COMMAND_RANGE_HANDLER(first, last, func)                                                      \
    QUENX_MSG_ENTRY(m.id == WM_COMMAND && LOWORD(m.wParam) >= (first) && LOWORD(m.wParam) <= (last), \
                    (func(LOWORD(m.wParam)), m.result = 0))

// int func(CREATESTRUCTW*): -1 refuses the creation
#define MSG_WM_CREATE(func)                                                                           \
    QUENX_MSG_ENTRY(m.id == WM_CREATE, m.result = func(reinterpret_cast<CREATESTRUCTW*>(m.lParam)))
// void func()
#define MSG_WM_DESTROY(func) QUENX_MSG_ENTRY(m.id == WM_DESTROY, (func(), m.result = 0))
// void func()
#define MSG_WM_PAINT(func) QUENX_MSG_ENTRY(m.id == WM_PAINT, (func(), m.result = 0))
// BOOL func(HDC): nonzero when the background is erased
#define MSG_WM_ERASEBKGND(func)                                                                       \
    QUENX_MSG_ENTRY(m.id == WM_ERASEBKGND, m.result = func(reinterpret_cast<HDC>(m.wParam)))
// void func(UINT type, SIZE clientSize)
#define MSG_WM_SIZE(func)                                                                             \
    QUENX_MSG_ENTRY(m.id == WM_SIZE, (func(static_cast<UINT>(m.wParam),                               \
                                           SIZE{LOWORD(m.lParam), HIWORD(m.lParam)}), m.result = 0))
// void func(MINMAXINFO*)
#define MSG_WM_GETMINMAXINFO(func)                                                                    \
    QUENX_MSG_ENTRY(m.id == WM_GETMINMAXINFO,                                                         \
                    (func(reinterpret_cast<MINMAXINFO*>(m.lParam)), m.result = 0))
// UINT func(POINT screenPoint): a hit-test code
#define MSG_WM_NCHITTEST(func)                                                                        \
    QUENX_MSG_ENTRY(m.id == WM_NCHITTEST, m.result = func(QUENX_MSG_POINT(m.lParam)))
// HBRUSH func(HDC, HWND control, UINT kind): kind is CTLCOLOR_STATIC, CTLCOLOR_BTN, ...
#define MSG_WM_CTLCOLOR(func)                                                                         \
    QUENX_MSG_ENTRY(m.id >= WM_CTLCOLORMSGBOX && m.id <= WM_CTLCOLORSTATIC,                           \
                    m.result = reinterpret_cast<LRESULT>(func(reinterpret_cast<HDC>(m.wParam),        \
                                                              reinterpret_cast<HWND>(m.lParam),       \
                                                              m.id - WM_CTLCOLORMSGBOX)))
// BOOL func()
#define MSG_WM_QUERYNEWPALETTE(func) QUENX_MSG_ENTRY(m.id == WM_QUERYNEWPALETTE, m.result = func())
// void func(HWND changer)
#define MSG_WM_PALETTECHANGED(func)                                                                   \
    QUENX_MSG_ENTRY(m.id == WM_PALETTECHANGED, (func(reinterpret_cast<HWND>(m.wParam)), m.result = 0))
// void func(UINT keys, POINT clientPoint)
#define MSG_WM_MOUSEMOVE(func)                                                                        \
    QUENX_MSG_ENTRY(m.id == WM_MOUSEMOVE,                                                             \
                    (func(static_cast<UINT>(m.wParam), QUENX_MSG_POINT(m.lParam)), m.result = 0))
// void func(UINT keys, POINT clientPoint)
#define MSG_WM_LBUTTONDBLCLK(func)                                                                    \
    QUENX_MSG_ENTRY(m.id == WM_LBUTTONDBLCLK,                                                         \
                    (func(static_cast<UINT>(m.wParam), QUENX_MSG_POINT(m.lParam)), m.result = 0))
// void func()
#define MSG_WM_MOUSELEAVE(func) QUENX_MSG_ENTRY(m.id == WM_MOUSELEAVE, (func(), m.result = 0))
// BOOL func(HWND window, UINT hitTest, UINT mouseMessage): TRUE when the cursor was set
#define MSG_WM_SETCURSOR(func)                                                                        \
    QUENX_MSG_ENTRY(m.id == WM_SETCURSOR,                                                             \
                    m.result = func(reinterpret_cast<HWND>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)))
// void func(UINT_PTR timerId)
#define MSG_WM_TIMER(func)                                                                            \
    QUENX_MSG_ENTRY(m.id == WM_TIMER, (func(static_cast<UINT_PTR>(m.wParam)), m.result = 0))
// void func(HWND newFocus)
#define MSG_WM_KILLFOCUS(func)                                                                        \
    QUENX_MSG_ENTRY(m.id == WM_KILLFOCUS, (func(reinterpret_cast<HWND>(m.wParam)), m.result = 0))
// void func()
#define MSG_WM_CANCELMODE(func) QUENX_MSG_ENTRY(m.id == WM_CANCELMODE, (func(), m.result = 0))
// void func(BOOL enabled)
#define MSG_WM_ENABLE(func)                                                                           \
    QUENX_MSG_ENTRY(m.id == WM_ENABLE, (func(static_cast<BOOL>(m.wParam)), m.result = 0))
// void func()
#define MSG_WM_SYSCOLORCHANGE(func) QUENX_MSG_ENTRY(m.id == WM_SYSCOLORCHANGE, (func(), m.result = 0))
// UINT func(MSG* message): DLGC_ flags
#define MSG_WM_GETDLGCODE(func)                                                                       \
    QUENX_MSG_ENTRY(m.id == WM_GETDLGCODE, m.result = func(reinterpret_cast<MSG*>(m.lParam)))

// Reflected from the parent to the control itself.
// void func(const DRAWITEMSTRUCT&)
#define MSG_OCM_DRAWITEM(func)                                                                        \
    QUENX_MSG_ENTRY(m.id == ::quenx::ReflectedId(WM_DRAWITEM),                                        \
                    (func(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam)), m.result = TRUE))
// HBRUSH func(HDC, UINT kind)
#define MSG_OCM_CTLCOLOR(func)                                                                        \
    QUENX_MSG_ENTRY(m.id >= ::quenx::ReflectedId(WM_CTLCOLORMSGBOX) &&                                \
                        m.id <= ::quenx::ReflectedId(WM_CTLCOLORSTATIC),                              \
                    m.result = reinterpret_cast<LRESULT>(                                             \
                        func(reinterpret_cast<HDC>(m.wParam), m.id - ::quenx::ReflectedId(WM_CTLCOLORMSGBOX))))
// void func(): a reflected WM_COMMAND notification `code` (BN_CLICKED, STN_CLICKED, ...)
#define REFLECTED_COMMAND_CODE_HANDLER(code, func)                                                    \
    QUENX_MSG_ENTRY(m.id == ::quenx::ReflectedId(WM_COMMAND) && HIWORD(m.wParam) == (code),           \
                    (func(), m.result = 0))
