// The server half of a private table's creation handshake, run while the
// table is reserved for its creator: a reserved table plays no round until
// its creator's options are accepted.
#include <new>

#include "common/table/server/CServerCreateTable.h"
#include "common/table/server/CServerTableBase.h"
#include "corekit/xErrorf.h"

long CServerTableBase::CreatorInit()
{
    if (!tableCreator) {
        tableCreator = new (std::nothrow) CServerCreateTable;
        if (!tableCreator)
            return xErrorf("%s", "CServerTableBase::Init: No memory for table creator");
    }
    tableCreator->Init(slotAllocNode);
    tableCreator->SetReserveId(reserveId);
    tableCreator->SetRequestTable(this);
    return 1;
}

long CServerTableBase::CreatorPass(long* done)
{
    *done = 0;
    if (!tableCreator)
        return xErrorf("%s", "CServerTableBase::ServerHandler: The table has no table creator");
    return tableCreator->Handler(done);
}

void CServerTableBase::CreatorExit()
{
    if (!tableCreator)
        return;
    tableCreator->Exit();
    delete tableCreator;
    tableCreator = nullptr;
}
