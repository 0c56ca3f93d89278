/*
 * Recycles blocks through a ring buffer of pointers, falling back on caller-supplied functions to
 * create and destroy them. Init sets those functions and fills the ring to the stock level; until
 * then the ring is null and nothing can be pooled. Alloc takes the oldest waiting block or makes a
 * new one, and Free puts a block back or destroys it when the ring is full. Handler, meant to be
 * called repeatedly, moves the number of waiting blocks towards the stock one block at a time.
 */
#include "corekit/CObjPool.h"

#include <cstring>
#include <new>

#include "corekit/CErrorBase.h"
#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xHandler.h"

namespace {

// The list of pools the main loop serves, made on first use.
CLList* PoolList()
{
    if (!glb)
        return nullptr;
    if (!glb->objPools)
        glb->objPools = XNEW((std::nothrow)CLList());
    return glb->objPools;
}

} // namespace

CObjPool::CObjPool()
    : m_allocate(nullptr)
    , m_free(nullptr)
    , m_onAllocate(nullptr)
    , m_onFree(nullptr)
    , m_stock(0)
    , m_trimDelay(-1)
    , m_lastTrimTime(static_cast<uint32_t>(xGetTime()))
    , m_freeCount(0)
    , m_capacity(0)
    , m_writeIndex(0)
    , m_readIndex(0)
    , m_ring(nullptr)
{
}

CObjPool::~CObjPool()
{
    // Must come before m_free is cleared, since the waiting blocks are destroyed through it.
    ReleaseRing();
    if (m_trimDelay != -1 && glb && glb->objPools)
        glb->objPools->DeleteItem(this);
    m_allocate = nullptr;
    m_free = nullptr;
    m_onAllocate = nullptr;
    m_onFree = nullptr;
    m_stock = 0;
    m_trimDelay = -1;
    m_capacity = 0;
}

void CObjPool::ReleaseRing()
{
    if (!m_ring)
        return;
    // Blocks waiting in the ring belong to the pool alone; nobody else would
    // ever give them back.
    while (void* block = Dequeue())
        Free_ToSystem(block);
    xSysFreeMem(m_ring);
    m_ring = nullptr;
    m_freeCount = 0;
    m_writeIndex = 0;
    m_readIndex = 0;
}

long CObjPool::Init(unsigned long stock, long trimDelay, unsigned long capacity, TObjPoolAllocFn allocate,
    TObjPoolFreeFn freeBlock, TObjPoolHookFn onAllocate, TObjPoolHookFn onFree)
{
    // Runs while m_free still holds the previous function, so blocks from an earlier Init are
    // destroyed by the function that belongs to them.
    ReleaseRing();
    m_stock = static_cast<uint32_t>(stock);
    m_trimDelay = static_cast<int32_t>(trimDelay);
    m_capacity = static_cast<uint32_t>(capacity);
    m_allocate = allocate;
    m_free = freeBlock;
    m_onAllocate = onAllocate;
    m_onFree = onFree;
    m_lastTrimTime = static_cast<uint32_t>(xGetTime());
    m_freeCount = 0;
    m_writeIndex = 0;
    m_readIndex = 0;

    const long ringBytes = static_cast<long>(m_capacity) * static_cast<long>(sizeof(void*));
    m_ring = static_cast<void**>(xSysAllocMem(ringBytes));
    if (!m_ring)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    std::memset(m_ring, 0, static_cast<size_t>(ringBytes));

    // Enqueue raises m_freeCount, which ends the loop. The ring holds one block less than its
    // capacity, so a stock of 3 needs a capacity of at least 4; with less, Init returns 0.
    while (m_freeCount < m_stock) {
        if (!Handler_AddNewToPool())
            return 0;
    }

    if (m_trimDelay != -1) {
        CLList* pools = PoolList();
        if (!pools || !pools->IfNotInsertLast(this))
            return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    return 1;
}

void* CObjPool::Alloc()
{
    void* block = Alloc_FromPool();
    if (!block)
        block = Alloc_FromSystem();
    // The hook runs for recycled and new blocks alike, but not for those made to fill the stock
    // until they are handed out.
    if (block && m_onAllocate)
        m_onAllocate(block);
    return block;
}

void CObjPool::Free(void* block)
{
    if (!block)
        return;
    if (m_onFree)
        m_onFree(block);
    if (!Free_ToPool(block))
        Free_ToSystem(block);
}

long CObjPool::Handler()
{
    if (m_stock != 0 && m_freeCount < m_stock)
        Handler_AddNewToPool();
    if (m_trimDelay != -1 && m_freeCount > m_stock) {
        const uint32_t now = static_cast<uint32_t>(xGetTime());
        // The time restarts only when a block is dropped, so a surplus appearing after a long
        // quiet spell loses its first block at once and the rest one per delay.
        if (static_cast<long>(xTimeDiff(m_lastTrimTime, now)) > static_cast<long>(m_trimDelay)) {
            m_lastTrimTime = now;
            Handler_DeleteOneFromPool();
        }
    }
    return 1;
}

void* CObjPool::Alloc_FromPool()
{
    return Dequeue();
}

void* CObjPool::Alloc_FromSystem()
{
    return m_allocate ? m_allocate() : nullptr;
}

long CObjPool::Free_ToPool(void* block)
{
    return Enqueue(block);
}

void CObjPool::Free_ToSystem(void* block)
{
    if (block && m_free)
        m_free(block);
}

long CObjPool::Handler_AddNewToPool()
{
    void* block = Alloc_FromSystem();
    if (!block)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    // A full ring refuses the block, which is destroyed here because nothing else holds it.
    if (!Enqueue(block)) {
        Free_ToSystem(block);
        return 0;
    }
    return 1;
}

void CObjPool::Handler_DeleteOneFromPool()
{
    if (void* block = Dequeue())
        Free_ToSystem(block);
}

long CObjPool::Enqueue(void* block)
{
    if (!m_ring)
        return 0;
    uint32_t next = m_writeIndex + 1;
    if (next >= m_capacity)
        next = 0;
    // Equal indexes mean empty, so one slot stays unused. With capacity 4, read index 0 and write
    // index 3, next wraps to 0 and the fourth block is refused.
    if (next == m_readIndex)
        return 0;
    m_ring[m_writeIndex] = block;
    m_writeIndex = next;
    ++m_freeCount;
    return 1;
}

void* CObjPool::Dequeue()
{
    if (!m_ring || m_readIndex == m_writeIndex)
        return nullptr;
    void* block = m_ring[m_readIndex];
    m_ring[m_readIndex] = nullptr;
    ++m_readIndex;
    if (m_readIndex >= m_capacity)
        m_readIndex = 0;
    --m_freeCount;
    return block;
}
