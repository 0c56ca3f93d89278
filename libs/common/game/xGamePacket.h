#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A card game's client table reads its own items from the table node, where
// they queue among the framework's (state changes, "Hello", the replay's
// end, the seat list, the new round's command). The framework's have to
// reach the table base first, so a game takes the head packet only when it
// is one of its own.

class CCommNode;
class CKCBL;

// The head packet of the node, received (read it from GetRecvKCBL and
// free it with RecvVIVUFree), when it is not a framework item: 1. 0 when
// nothing waits or the head is the framework's. A head that does not read
// is dropped (0, nothing to read).
long xTakeGamePacket(CCommNode* node);

// The received packet's main chunk at its first item.
void xRewindPacket(CKCBL& packet);

COMMON_PUBLIC_END
