#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Events from the framework's input side to the window manager
// (CWinCtrl::SendMessageA): the keyboard's paste (type 22, data the text).
// The window manager installs its entry when it is made; until then, and
// after it is gone, such events reach nobody.

using TGuiSendFn = long (*)(long type, long windowId, long controlId, long value, void* data);

// null removes the entry.
void xSetGuiSender(TGuiSendFn sender);
// The entry's result, 0 without one. data is valid only during the call.
long xGuiSendMessage(long type, long windowId, long controlId, long value, void* data);

COREKIT_PUBLIC_END
