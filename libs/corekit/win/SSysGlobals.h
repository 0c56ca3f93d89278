/*
 * Holds, null or zero at first, the window, picture, screen and message state that xInit and the
 * message code build up and xExit tears down.
 */
#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The platform side of the process globals (see SGlobals.h).

#include <cstdint>

#include "corekit/win/xPlatform.h"

class CJPGPic;
class CBMPPic;
class CScreenBase;
class CMilesMusic;
struct TWinMsgList;

struct SSysGlobals {
    SSysGlobals() = default;
    SSysGlobals(const SSysGlobals&) = delete;
    SSysGlobals& operator=(const SSysGlobals&) = delete;

    CJPGPic* jpegPicType = nullptr;
    CBMPPic* bmpPicType = nullptr;
    CScreenBase* dibScreen = nullptr;
    CScreenBase* dxScreen = nullptr;
    XHWND mainWindow = nullptr;
    XHDC mainDC = nullptr;
    uint16_t windowClass = 0;
    // Made on demand by the first RegisterWinMsg or xWindowProc call, not by xInit.
    TWinMsgList* winMsgList = nullptr;
    int32_t winsockStarted = 0;
    CMilesMusic* music = nullptr;
};

COREKIT_PUBLIC_END
