/*
 * Keeps one process-wide sender and forwards each event to it, answering 0 while none is set.
 */
#include "corekit/base/xGuiMessage.h"

namespace {

TGuiSendFn s_sender = nullptr;

} // namespace

void xSetGuiSender(TGuiSendFn sender)
{
    s_sender = sender;
}

long xGuiSendMessage(long type, long windowId, long controlId, long value, void* data)
{
    return s_sender ? s_sender(type, windowId, controlId, value, data) : 0;
}
