// The server table's side of a process-manager link. No program of the
// system gives a table a manager; until the link exists a table asked for one
// does not start, and every other step finds no link and has nothing to do.
#include "common/CServerTableBase.h"
#include "corekit/xErrorf.h"

long CServerTableBase::ManagerInit(long, long)
{
    mode = 1;
    if (!managerAddress || !managerAddress[0] || managerPort == 0)
        return xErrorf("%s", "CServerTableBase::Init: processmanager ip and port is not initialized");
    return xErrorf("%s", "CServerTableBase::Init: Processclient initialize failed!");
}

long CServerTableBase::ManagerPass()
{
    return 1;
}

long CServerTableBase::ManagerUserCommand(const char*, unsigned long)
{
    return 1;
}

long CServerTableBase::ManagerRequestAnswer(long, long)
{
    return 1;
}

long CServerTableBase::ManagerCommand(const char*)
{
    return 1;
}

void CServerTableBase::ManagerExit() { }
