// The server half of a private table's creation handshake, run while the
// table is reserved for its creator. Until the handshake exists the table
// waits for it: a reserved table plays no round, and a creator who never
// arrives ends it after the creator's wait.
#include "common/CServerTableBase.h"

long CServerTableBase::CreatorInit()
{
    return 1;
}

long CServerTableBase::CreatorPass(long* done)
{
    *done = 0;
    return 1;
}

void CServerTableBase::CreatorExit() { }
