#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Base class of the framework's receivers of main-window messages. A receiver
// registers for message numbers (RegisterWinMsg) and gets each one through
// WinMsgHandler; its destructor removes all of its registrations.

#include <cstdint>

#include "corekit/win/xPlatform.h"

class CWinMsg {
public:
    CWinMsg() = default;
    CWinMsg(const CWinMsg&) = delete;
    CWinMsg& operator=(const CWinMsg&) = delete;
    // Non-zero: handled, and the window procedure's result.
    virtual long WinMsgHandler(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam);
    virtual ~CWinMsg();
};

// 1 when registered (or already registered), 0 when out of memory.
long RegisterWinMsg(CWinMsg* object, unsigned long message);
void UnRegisterWinMsg(CWinMsg* object, unsigned long message);
void UnRegisterWinMsgAll(CWinMsg* object);

// The framework's window procedure of the main window class: delivers each
// message to its registered receivers.
long xWindowProc(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam);
// Frees the window-message registrations (xExit).
void xFreeWinMsgList();

COREKIT_PUBLIC_END
