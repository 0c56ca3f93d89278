/*
 * Calls objects back at fixed intervals from the main loop, using two lists kept in glb. A
 * subscription starts as a pending record; xUpdateObjTimers turns it into an active one, measures
 * the time passed since the last count and calls TimerHandler for the whole intervals in it.
 * Unsubscribing frees a pending record at once but clears just the object pointer of an active
 * one, because a pass may be standing on that node; xRemoveNotActiveTimers frees such records
 * later. xObjTimersNextDue reads the same records to tell how long the loop may rest.
 */
#include "corekit/ansi/CTimer.h"

#include <cmath>
#include <new>

#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"

namespace {

// Depth of nested timer passes: a handler may run a modal loop that calls
// xHandler again. Only the outermost pass deletes records, so that no pass
// walks over a node that an inner one freed.
int s_passDepth = 0;

// When the allocation fails the pointer stays null, so callers test the list afterwards and a
// later call tries again.
void MakeList(CLList*& list)
{
    if (!list)
        list = XNEW((std::nothrow)CLList());
}

// Searches keep the list's current position: a pass may be walking it.
class CKeepPosition {
public:
    explicit CKeepPosition(CLList* list)
        : m_list(list)
        , m_saved(list->Push() != 0)
    {
    }
    // Pops only what the constructor managed to push; an unmatched Pop would disturb a position
    // saved by an outer search or pass.
    ~CKeepPosition()
    {
        if (m_saved)
            m_list->Pop();
    }
    CKeepPosition(const CKeepPosition&) = delete;
    CKeepPosition& operator=(const CKeepPosition&) = delete;

private:
    CLList* m_list;
    bool m_saved;
};

template <class TPredicate> void DeletePending(TPredicate matches)
{
    CLList* pending = glb->pendingTimers;
    if (!pending)
        return;
    CKeepPosition keep(pending);
    pending->First();
    while (pending->Exists()) {
        auto* record = static_cast<TPendingTimer*>(pending->Get());
        if (!matches(*record)) {
            pending->Next();
            continue;
        }
        xFreeMem(record, __FILE__, __LINE__);
        // The next node becomes current (the previous one after the last,
        // which is then looked at once more).
        if (!pending->Delete(1))
            break;
    }
}

} // namespace

void CTimer::TimerHandler(unsigned long /*interval*/) { }

bool CTimer::EndsRest(unsigned long /*interval*/) const
{
    return true;
}

CTimer::~CTimer()
{
    // The lists hold plain pointers, so a subscription that outlived its object would make the
    // next pass call a destroyed one.
    xRemoveTimerAll(this);
}

long CTimer::AddTimer(unsigned long interval)
{
    return xAddTimer(this, interval);
}

void CTimer::RemoveTimer(unsigned long interval)
{
    xRemoveTimer(this, interval);
}

void CTimer::RemoveAllTimers()
{
    xRemoveTimerAll(this);
}

void ValidateTimerList()
{
    if (!glb)
        return;
    MakeList(glb->activeTimers);
    MakeList(glb->pendingTimers);
}

long xAddTimer(CTimer* object, unsigned long interval)
{
    if (!glb || !object || interval == 0 || interval > UINT32_MAX)
        return 0;
    ValidateTimerList();
    CLList* pending = glb->pendingTimers;
    CLList* active = glb->activeTimers;
    if (!pending || !active)
        return 0;
    const auto wanted = static_cast<uint32_t>(interval);
    {
        // A pair that is already waiting or active counts as success and is not added again, or
        // its handler would be called twice per interval.
        CKeepPosition keep(pending);
        for (pending->First(); pending->Exists(); pending->Next()) {
            const auto* record = static_cast<const TPendingTimer*>(pending->Get());
            if (record->object == object && record->interval == wanted)
                return 1;
        }
    }
    {
        CKeepPosition keep(active);
        for (active->First(); active->Exists(); active->Next()) {
            const auto* record = static_cast<const TActiveTimer*>(active->Get());
            // An ended subscription has a null object and does not match, so subscribing again
            // makes a new record whose time starts afresh.
            if (record->object == object && record->interval == wanted)
                return 1;
        }
    }
    auto* record = static_cast<TPendingTimer*>(xAllocMem(sizeof(TPendingTimer), __FILE__, __LINE__));
    if (!record)
        return 0;
    *record = { object, wanted };
    if (!pending->InsertLast(record, 0)) {
        xFreeMem(record, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

void xRemoveTimer(CTimer* object, unsigned long interval)
{
    if (!glb || !object)
        return;
    const auto wanted = static_cast<uint32_t>(interval);
    if (CLList* active = glb->activeTimers) {
        CKeepPosition keep(active);
        for (active->First(); active->Exists(); active->Next()) {
            auto* record = static_cast<TActiveTimer*>(active->Get());
            if (record->object == object && record->interval == wanted) {
                // Marked, not freed: the pass may be inside this record's handler and reads
                // record->object again after it returns.
                record->object = nullptr;
                break;
            }
        }
    }
    DeletePending([&](const TPendingTimer& r) { return r.object == object && r.interval == wanted; });
}

void xRemoveTimerAll(CTimer* object)
{
    if (!glb || !object)
        return;
    if (CLList* active = glb->activeTimers) {
        CKeepPosition keep(active);
        for (active->First(); active->Exists(); active->Next()) {
            // The walk goes on after a match, since one object may hold several intervals.
            auto* record = static_cast<TActiveTimer*>(active->Get());
            if (record->object == object)
                record->object = nullptr;
        }
    }
    DeletePending([&](const TPendingTimer& r) { return r.object == object; });
}

void xRemoveNotActiveTimers()
{
    // The running pass itself counts as 1. A greater depth means that an outer walk is still
    // standing on a node, so dead records wait for that pass.
    if (!glb || !glb->activeTimers || s_passDepth > 1)
        return;
    CLList* active = glb->activeTimers;
    active->First();
    while (active->Exists()) {
        auto* record = static_cast<TActiveTimer*>(active->Get());
        if (record->object) {
            active->Next();
            continue;
        }
        xFreeMem(record, __FILE__, __LINE__);
        if (!active->Delete(1))
            break;
    }
}

void xAddPendingTimers()
{
    if (!glb || !glb->activeTimers || !glb->pendingTimers)
        return;
    CLList* pending = glb->pendingTimers;
    CLList* active = glb->activeTimers;
    // Takes the first record until none is left. The waiting record is freed after its active copy
    // is in the list, so when memory runs out it stays pending for the next pass.
    while (pending->First()) {
        auto* waiting = static_cast<TPendingTimer*>(pending->Get());
        auto* record = static_cast<TActiveTimer*>(xAllocMem(sizeof(TActiveTimer), __FILE__, __LINE__));
        if (!record)
            return;
        *record = { waiting->object, waiting->interval, 0.0f, 0, 0 };
        if (!active->InsertLast(record, 0)) {
            xFreeMem(record, __FILE__, __LINE__);
            return;
        }
        xFreeMem(waiting, __FILE__, __LINE__);
        pending->Delete(1);
    }
}

void xUpdateObjTimers()
{
    ValidateTimerList();
    if (!glb || !glb->activeTimers)
        return;
    CLList* active = glb->activeTimers;
    ++s_passDepth;
    xRemoveNotActiveTimers();
    xAddPendingTimers();

    for (active->First(); active->Exists(); active->Next()) {
        auto* record = static_cast<TActiveTimer*>(active->Get());
        if (!record->object)
            continue;
        const auto now = static_cast<uint32_t>(xGetTime());
        record->lastServe = now;
        // The clock of a new record starts at its first serve, so the first call comes an interval
        // later and not at once.
        if (record->lastTime == 0) {
            record->lastTime = now;
            record->carry = 0.0f;
        }
        // The unsigned 32-bit difference stays right when the clock wraps: from 4294967290 to 5 is
        // 11 ms. With interval 20, carry 5 and 50 ms passed, x is 55, which gives 2 calls and a
        // new carry of 15.
        const double x
            = static_cast<double>(static_cast<uint32_t>(now - record->lastTime)) + static_cast<double>(record->carry);
        const auto count = static_cast<uint64_t>(x / record->interval);
        record->carry = static_cast<float>(x - static_cast<double>(count) * record->interval);
        // Stored before the handlers run, so that a nested pass does not count the same time
        // again.
        record->lastTime = now;

        if (count == 0)
            continue;
        // Handlers may walk the list (subscribing, unsubscribing, nested
        // passes); the walk resumes where it was.
        CKeepPosition keep(active);
        // The object is tested before each call, since a handler may end the subscription or
        // destroy the object while counts are still owed.
        for (uint64_t i = 0; i < count && record->object; ++i)
            record->object->TimerHandler(record->interval);
    }

    xRemoveNotActiveTimers();
    xAddPendingTimers();
    --s_passDepth;
}

// Milliseconds until the next count that ends the rest; 0 asks for a pass now, -1 means that there
// is no such count.
long xObjTimersNextDue()
{
    if (!glb)
        return -1;
    if (glb->pendingTimers && glb->pendingTimers->GetNumNodes() > 0)
        return 0;
    if (!glb->activeTimers)
        return -1;
    CLList* active = glb->activeTimers;
    CKeepPosition keep(active);
    const auto now = static_cast<uint32_t>(xGetTime());
    long next = -1;
    for (active->First(); active->Exists(); active->Next()) {
        const auto* record = static_cast<const TActiveTimer*>(active->Get());
        if (!record->object || !record->object->EndsRest(record->interval))
            continue;
        if (record->lastTime == 0)
            return 0;
        // Interval 100 with carry 30.5 and 20 ms passed owes 49.5, rounded up to 50 so that the
        // loop does not wake before the count is due.
        const double owed = static_cast<double>(record->interval) - static_cast<double>(record->carry)
            - static_cast<double>(static_cast<uint32_t>(now - record->lastTime));
        const long due = owed <= 0.0 ? 0 : static_cast<long>(std::ceil(owed));
        if (next < 0 || due < next)
            next = due;
    }
    return next;
}
