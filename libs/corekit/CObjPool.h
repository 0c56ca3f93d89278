#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A pool of released fixed-size blocks kept in a ring, so that the next
// allocation of the same kind reuses one instead of going to the heap. The
// pool does not know what its blocks are: its owner gives it the functions
// that make and destroy a block and the two hooks that prepare one when it is
// handed out and when it comes back.
//
// The ring is a circular queue of `capacity` slots that holds at most
// capacity - 1 blocks (full when advancing the write index would reach the
// read index). A pool with a trim delay other than -1 is served by the main
// loop (objPools) and gives surplus blocks above its stock back to the heap,
// one per delay.

#include <cstdint>

using TObjPoolAllocFn = void* (*)();
using TObjPoolFreeFn = void (*)(void* block);
using TObjPoolHookFn = void (*)(void* block);

class CObjPool {
public:
    CObjPool();
    // Blocks still in the ring go back to the free function.
    ~CObjPool();
    CObjPool(const CObjPool&) = delete;
    CObjPool& operator=(const CObjPool&) = delete;

    // trimDelay -1: never trim. 0 when the ring, a block of the stock or the
    // entry in objPools cannot be made (the stock must fit the ring).
    long Init(unsigned long stock, long trimDelay, unsigned long capacity, TObjPoolAllocFn allocate,
        TObjPoolFreeFn freeBlock, TObjPoolHookFn onAllocate, TObjPoolHookFn onFree);
    // A block from the ring, else from the allocate function; null when
    // neither gives one.
    void* Alloc();
    // Back into the ring, or to the free function when the ring is full.
    void Free(void* block);
    // One step of stocking up or trimming; called once per main-loop pass.
    long Handler();

    void* Alloc_FromPool();
    void* Alloc_FromSystem();
    long Free_ToPool(void* block);
    void Free_ToSystem(void* block);
    long Handler_AddNewToPool();
    void Handler_DeleteOneFromPool();
    long Enqueue(void* block);
    void* Dequeue();

    unsigned long GetFreeCount() const { return m_freeCount; }
    unsigned long GetCapacity() const { return m_capacity; }

private:
    void ReleaseRing();

    TObjPoolAllocFn m_allocate;
    TObjPoolFreeFn m_free;
    TObjPoolHookFn m_onAllocate;
    TObjPoolHookFn m_onFree;
    uint32_t m_stock;
    int32_t m_trimDelay;
    uint32_t m_lastTrimTime;
    uint32_t m_freeCount;
    uint32_t m_capacity;
    uint32_t m_writeIndex;
    uint32_t m_readIndex;
    void** m_ring; // system heap
};

COREKIT_PUBLIC_END
