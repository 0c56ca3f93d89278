#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process registry of the screens that exist and can work on this
// machine (glb->screens). Each concrete screen registers itself when it is
// made; the list never owns the screens.

#include "corekit/CLList.h"

class CScreenBase;

class CScreenBaseList {
public:
    CScreenBaseList() = default;
    ~CScreenBaseList();
    CScreenBaseList(const CScreenBaseList&) = delete;
    CScreenBaseList& operator=(const CScreenBaseList&) = delete;

    long Register(CScreenBase* screen);
    // The list's result: 0 when the screen was not registered, and also
    // when it was the last one (the list is then empty).
    long Unregister(CScreenBase* screen);
    long UnregisterAll();

    short First() { return m_list.First(); }
    short Next() { return m_list.Next(); }
    short Exists() const { return m_list.Exists(); }
    CScreenBase* Get() const { return static_cast<CScreenBase*>(m_list.Get()); }
    long NumTypes() const { return m_list.GetNumNodes(); }

private:
    CLList m_list;
};

COREKIT_PUBLIC_END
