/*
 * Forwards each registration change to the underlying pointer list and empties it on destruction,
 * without owning the screens.
 */
#include "corekit/base/CScreenBaseList.h"

CScreenBaseList::~CScreenBaseList()
{
    UnregisterAll();
}

long CScreenBaseList::Register(CScreenBase* screen)
{
    return m_list.InsertLast(screen);
}

long CScreenBaseList::Unregister(CScreenBase* screen)
{
    return m_list.DeleteItem(screen);
}

long CScreenBaseList::UnregisterAll()
{
    m_list.KillAll();
    return 1;
}
