#include "corekit/base/CMsgSys.h"

#include <new>

#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"

namespace {

// Broadcasts in delivery (a handler may send again). While one is being
// delivered, ended subscriptions are only marked, so that the walk never
// stands on a freed node; they are deleted when the outermost one is done.
int s_sendDepth = 0;
bool s_endedDuringSend = false;

CLList* SubscriptionList()
{
    if (!glb)
        return nullptr;
    if (!glb->msgSysList)
        glb->msgSysList = XNEW((std::nothrow)CLList());
    return glb->msgSysList;
}

TMsgSysEntry* Entry(CLList* list)
{
    return static_cast<TMsgSysEntry*>(list->Get());
}

// Ends the subscription at the list's current node; the next node (or the
// previous one after the last) becomes current when it is deleted.
void EndCurrent(CLList* list)
{
    TMsgSysEntry* entry = Entry(list);
    if (s_sendDepth > 0) {
        entry->object = nullptr;
        s_endedDuringSend = true;
        list->Next();
        return;
    }
    xFreeMem(entry, __FILE__, __LINE__);
    list->Delete(1);
}

void DeleteEnded(CLList* list)
{
    list->First();
    while (list->Exists()) {
        TMsgSysEntry* entry = Entry(list);
        if (entry->object) {
            list->Next();
            continue;
        }
        xFreeMem(entry, __FILE__, __LINE__);
        if (!list->Delete(1))
            break;
    }
}

} // namespace

long CMsgSys::MsgHandler(unsigned long /*type*/, long /*a*/, long /*b*/)
{
    return 0;
}

CMsgSys::~CMsgSys()
{
    UnRegisterMsgSysAll(this);
}

long RegisterMsgSys(CMsgSys* object, long type, long priority)
{
    CLList* list = SubscriptionList();
    if (!list || !object)
        return 0;
    const auto wantedType = static_cast<int32_t>(type);
    const auto wantedPriority = static_cast<int32_t>(priority);
    for (list->First(); list->Exists(); list->Next()) {
        const TMsgSysEntry* entry = Entry(list);
        if (entry->object == object && entry->type == wantedType && entry->priority == wantedPriority)
            return 1;
    }
    auto* entry = static_cast<TMsgSysEntry*>(xAllocMem(sizeof(TMsgSysEntry), __FILE__, __LINE__));
    if (!entry)
        return 0;
    *entry = { object, wantedType, wantedPriority };
    // In front of the first subscription of lower priority, else at the end.
    for (list->First(); list->Exists(); list->Next())
        if (Entry(list)->priority < wantedPriority)
            break;
    const short inserted = list->Exists() ? list->InsertBefore(entry, 0) : list->InsertLast(entry, 0);
    if (!inserted) {
        xFreeMem(entry, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

long SendMsgSys(long type, long a, long b)
{
    CLList* list = SubscriptionList();
    if (!list)
        return 0;
    const auto wantedType = static_cast<int32_t>(type);
    long called = 0;
    ++s_sendDepth;
    for (list->First(); list->Exists(); list->Next()) {
        const TMsgSysEntry* entry = Entry(list);
        if (!entry->object || entry->type != wantedType)
            continue;
        // A handler that (against the rule) subscribes, unsubscribes or sends
        // moves the list's position: the walk resumes where it was.
        const bool saved = list->Push() != 0;
        entry->object->MsgHandler(static_cast<unsigned long>(type), a, b);
        if (saved)
            list->Pop();
        called = 1;
    }
    if (--s_sendDepth == 0 && s_endedDuringSend) {
        s_endedDuringSend = false;
        DeleteEnded(list);
    }
    return called;
}

void UnRegisterMsgSys(CMsgSys* object, long type, long priority)
{
    if (!glb || !glb->msgSysList || !object)
        return;
    CLList* list = glb->msgSysList;
    for (list->First(); list->Exists(); list->Next()) {
        const TMsgSysEntry* entry = Entry(list);
        if (entry->object == object && entry->type == static_cast<int32_t>(type)
            && (priority == -1 || entry->priority == static_cast<int32_t>(priority))) {
            EndCurrent(list);
            return;
        }
    }
}

void UnRegisterMsgSysAll(CMsgSys* object)
{
    if (!glb || !glb->msgSysList || !object)
        return;
    CLList* list = glb->msgSysList;
    list->First();
    while (list->Exists()) {
        if (Entry(list)->object != object) {
            list->Next();
            continue;
        }
        EndCurrent(list);
        list->First();
    }
}
