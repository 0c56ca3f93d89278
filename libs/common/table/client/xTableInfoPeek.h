#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The start of a game client table's RecvTableInfo: whether the table node's
// next packet is the game's to read. A "NewRound" command belongs to the
// client table base, which takes it in its own pass.

class CCommNode;

// *own true when a packet waits and is not a "NewRound" command; false when
// nothing waits or it is one (left on the node for the base). 0 when the
// waiting packet cannot be peeked.
long xPeekTableInfo(CCommNode& tableNode, bool* own);

COMMON_PUBLIC_END
