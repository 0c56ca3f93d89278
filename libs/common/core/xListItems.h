#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Taking down a CLList whose items the list owns.

#include "corekit/CLList.h"

// Deletes every item of the list as the type it was added as, then empties
// the list.
template <class T>
void xDeleteListItems(CLList& list)
{
    for (list.First(); list.Exists(); list.Next())
        delete static_cast<T*>(list.Get());
    list.KillAll();
}

COMMON_PUBLIC_END
