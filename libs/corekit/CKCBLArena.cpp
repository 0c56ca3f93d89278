/*
 * Requests up to kMaxPooled are served from given-back blocks when there are any, else carved off
 * the newest large block; bigger ones get a separate allocation in a linked list. The table of
 * given-back lists is itself carved from the arena, so dropping the large blocks drops it too. A
 * block must come back with the size it was asked for, since that size alone decides which way it
 * is released. After Clear every pointer handed out before is invalid.
 */
#include "corekit/CKCBLArena.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "corekit/ansi/xMemory.h"

CKCBLArena::~CKCBLArena()
{
    FreeOwnBlocks();
    FreeBlocks(nullptr);
}

void* CKCBLArena::AllocateRounded(size_t rounded)
{
    if (rounded > kMaxPooled)
        return AllocateOwn(rounded);
    if (m_released) {
        if (void* block = TakeReleased(rounded))
            return block;
    }
    return Carve(rounded);
}

void CKCBLArena::Release(void* block, size_t size)
{
    if (!block)
        return;
    // Rounds as Allocate does, so that the block meets the same kMaxPooled test and a size of 0
    // counts as 8 bytes.
    const size_t rounded = Round(size == 0 ? 1 : size);
    if (rounded > kMaxPooled) {
        TOwnBlock* own = static_cast<TOwnBlock*>(block) - 1;
        if (own->prev)
            own->prev->next = own->next;
        else
            m_own = own->next;
        if (own->next)
            own->next->prev = own->prev;
        xFreeMem(own, __FILE__, __LINE__);
        return;
    }
    // Once this table exists, the inline path of Allocate is off and requests come through
    // AllocateRounded, which looks at the lists first.
    if (!m_released) {
        void* lists = Carve(kClasses * sizeof(void*));
        if (!lists)
            return; // the block stays unused until the document is cleared
        std::memset(lists, 0, kClasses * sizeof(void*));
        m_released = static_cast<void**>(lists);
    }
    // The link to the next free block is kept in the block's own first bytes; the 8-byte minimum
    // leaves room for it.
    const size_t c = ClassOf(rounded);
    *static_cast<void**>(block) = m_released[c];
    m_released[c] = block;
    m_releasedMask[c / 64] |= uint64_t { 1 } << (c % 64);
}

void CKCBLArena::Clear()
{
    // Nothing carved from the one block kept: already as cleared (a document
    // emptied again and again, as packets are).
    if (!m_own && !m_released && m_blocks && !m_blocks->next && m_next == reinterpret_cast<char*>(m_blocks + 1))
        return;
    // One block kept whole (a packet's content): it is only emptied.
    if (!m_own && m_blocks && !m_blocks->next && m_blocks->size <= kKeptBytes) {
        if (m_released) {
            m_released = nullptr;
            // The mask must be emptied with the lists: a stale bit would make TakeReleased follow
            // a null list head.
            std::fill(std::begin(m_releasedMask), std::end(m_releasedMask), uint64_t { 0 });
        }
        m_next = reinterpret_cast<char*>(m_blocks + 1);
        m_end = reinterpret_cast<char*>(m_blocks) + m_blocks->size;
        m_nextBytes = std::min(m_blocks->size * 2, kLargestBytes);
        return;
    }
    FreeOwnBlocks();
    size_t total = 0;
    for (TBlock* b = m_blocks; b; b = b->next)
        total += b->size;
    TBlock* keep = (m_blocks && !m_blocks->next && total <= kKeptBytes) ? m_blocks : nullptr;
    FreeBlocks(keep);
    m_released = nullptr;
    std::fill(std::begin(m_releasedMask), std::end(m_releasedMask), uint64_t { 0 });
    if (keep) {
        m_next = reinterpret_cast<char*>(keep + 1);
        m_end = reinterpret_cast<char*>(keep) + keep->size;
        m_nextBytes = std::min(keep->size * 2, kLargestBytes);
    } else {
        // Example: blocks of 2048 and 4096 bytes total 6144, so the next first block has 8192.
        m_next = m_end = nullptr;
        // Content that took several blocks gets one block of its size next time.
        m_nextBytes = (total > 0 && total <= kKeptBytes) ? std::max(std::bit_ceil(total), kFirstBytes) : kFirstBytes;
    }
}

void* CKCBLArena::Carve(size_t rounded)
{
    // Before the first block both pointers are null, so the room is 0 and a block is added.
    if (static_cast<size_t>(m_end - m_next) < rounded && !AddBlock(rounded))
        return nullptr;
    void* block = m_next;
    m_next += rounded;
    return block;
}

bool CKCBLArena::AddBlock(size_t atLeast)
{
    // The header counts too: a first request of 2048 bytes needs more than the initial 2048-byte
    // block. Room left in the previous block is not carved any more.
    const size_t bytes = std::max(m_nextBytes, atLeast + sizeof(TBlock));
    auto* block = static_cast<TBlock*>(xAllocMem(static_cast<unsigned long>(bytes), __FILE__, __LINE__));
    if (!block)
        return false;
    block->next = m_blocks;
    block->size = bytes;
    m_blocks = block;
    m_next = reinterpret_cast<char*>(block + 1);
    m_end = reinterpret_cast<char*>(block) + bytes;
    m_nextBytes = std::min(bytes * 2, kLargestBytes);
    return true;
}

// A given-back block of the size's class or of a class up to twice as large.
void* CKCBLArena::TakeReleased(size_t rounded)
{
    const size_t first = ClassOf(rounded);
    // Example: 24 bytes is class 2, so classes 2 to 5 (24 to 48 bytes) may serve it. The limit
    // bounds the surplus, which is lost until Clear because the block comes back under its smaller
    // size.
    const size_t last = std::min(2 * first + 1, kClasses - 1);
    for (size_t word = first / 64; word <= last / 64; ++word) {
        uint64_t bits = m_releasedMask[word];
        // Masks out the classes too small for the request; the lowest bit left is then the
        // tightest fit.
        if (word == first / 64)
            bits &= ~uint64_t { 0 } << (first % 64);
        if (!bits)
            continue;
        const size_t c = word * 64 + static_cast<size_t>(std::countr_zero(bits));
        if (c > last)
            return nullptr;
        void* block = m_released[c];
        m_released[c] = *static_cast<void**>(block);
        if (!m_released[c])
            m_releasedMask[c / 64] &= ~(uint64_t { 1 } << (c % 64));
        return block;
    }
    return nullptr;
}

void* CKCBLArena::AllocateOwn(size_t size)
{
    auto* own = static_cast<TOwnBlock*>(xAllocMem(static_cast<unsigned long>(size + sizeof(TOwnBlock)), __FILE__, __LINE__));
    if (!own)
        return nullptr;
    own->prev = nullptr;
    own->next = m_own;
    if (m_own)
        m_own->prev = own;
    m_own = own;
    return own + 1;
}

void CKCBLArena::FreeBlocks(TBlock* keep)
{
    TBlock* block = m_blocks;
    while (block) {
        TBlock* next = block->next;
        if (block != keep)
            xFreeMem(block, __FILE__, __LINE__);
        block = next;
    }
    m_blocks = keep;
    if (keep)
        keep->next = nullptr;
    // Leaves no room to carve even when a block is kept; Clear sets both pointers again for it.
    m_next = m_end = nullptr;
}

void CKCBLArena::FreeOwnBlocks()
{
    while (m_own) {
        TOwnBlock* next = m_own->next;
        xFreeMem(m_own, __FILE__, __LINE__);
        m_own = next;
    }
}
