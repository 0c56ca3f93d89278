#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Taking one awaited packet out of a node's queue by its keyword, past the
// packets that others still have to read. The table halves wait this way for
// the answers of the start-up and of the creation handshake.

class CCommNode;

// Peeks at the node's waiting packets from the oldest on. The first that
// holds the keyword is taken out of the queue and left in the node's receive
// document (the caller frees it with SnoopFreeVIVU): 1. Packets that do not
// read are dropped on the way; the others stay queued. 0 when none holds it.
long xTakeWaitingPacket(CCommNode& node, const char* keyword);

COMMON_PUBLIC_END
