#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process mouse over the platform: the main window's mouse messages move
// the position and the buttons; in a window the platform's own pointers
// (arrow, hand, text beam) show, in full-screen mode the framework's sprite
// cursors, moved to the pointer every 20 ms.

#include "corekit/ansi/CTimer.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/win/CWinMsg.h"

class CMouse : public CMouseBase, public CWinMsg, public CMsgSys, public CTimer {
public:
    // Cursor types of SetCursor in a window.
    static constexpr unsigned long kCursorText = 2;
    static constexpr unsigned long kCursorHand = 3;

    // Registers the mouse messages and loads the platform's pointers.
    CMouse();
    ~CMouse() override;

    // 0 without a mouse. Follows the active screen's mode: a window shows the
    // platform's pointer, full screen the sprite cursors.
    long Init() override;
    // Full-screen mode: the sprite cursor with this id. In a window: the text
    // beam for 2, the hand for 3, else the arrow.
    void SetCursor(unsigned long type, long frame) override;
    // The program's own hand pointer, used when the platform has none.
    void SetFingerResourceId(unsigned long id);

    long WinMsgHandler(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam) override;
    void TimerHandler(unsigned long interval) override;

private:
    XHCURSOR m_arrow = nullptr;
    XHCURSOR m_hand = nullptr;
    XHCURSOR m_text = nullptr;
    bool m_moveSeen = false;
};

COREKIT_PUBLIC_END
