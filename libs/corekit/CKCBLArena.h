#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The memory of one VIVU document: its items (each with its list node), its
// chunks and their head items are carved from large blocks of the framework
// allocator that the document owns, so that a document of a million items is
// made with a few dozen allocations and freed with as many. Blocks given back
// by deleted items are kept by size and serve the document's next items.
//
// Blocks are 8-byte aligned. A block is given back with the size it was asked
// for. Items larger than kMaxPooled get a block of their own, freed at once
// when they are given back.

#include <cstddef>
#include <cstdint>
#include <utility>

class CKCBLArena {
public:
    static constexpr size_t kMaxPooled = 2048;

    CKCBLArena() = default;
    ~CKCBLArena();
    CKCBLArena(const CKCBLArena&) = delete;
    CKCBLArena& operator=(const CKCBLArena&) = delete;

    // Null when memory runs out (nothing is stored in the current error).
    // A document being built carves each item from the newest block: that
    // way stays inline, the rest does not.
    void* Allocate(size_t size)
    {
        const size_t rounded = Round(size == 0 ? 1 : size);
        if (!m_released && rounded <= kMaxPooled && rounded <= static_cast<size_t>(m_end - m_next)) {
            void* block = m_next;
            m_next += rounded;
            return block;
        }
        return AllocateRounded(rounded);
    }
    void Release(void* block, size_t size);
    // The block of `asked` bytes (at most kMaxPooled) needs only `now`: the
    // rest goes back when the block was the newest carved, so that an item
    // made in room for its longest form leaves no gap.
    void Shrink(void* block, size_t asked, size_t now)
    {
        char* start = static_cast<char*>(block);
        if (now <= asked && start + Round(asked) == m_next)
            m_next = start + Round(now == 0 ? 1 : now);
    }
    // Frees everything the document held. One block of up to kKeptBytes stays
    // for the next content, so that a document rebuilt again and again (a
    // packet) allocates nothing once it has its size.
    void Clear();
    // Nothing carved and nothing held beyond the one block Clear keeps:
    // Clear would change nothing.
    bool IsCleared() const
    {
        return !m_own && !m_released
            && (!m_blocks || (!m_blocks->next && m_next == reinterpret_cast<const char*>(m_blocks + 1)));
    }
    // Exchanges everything with another arena: the blocks, and with them
    // whatever was carved from them, change owner. Inline: a packet handed
    // over is two of these.
    void Swap(CKCBLArena& other)
    {
        std::swap(m_next, other.m_next);
        std::swap(m_end, other.m_end);
        std::swap(m_blocks, other.m_blocks);
        std::swap(m_nextBytes, other.m_nextBytes);
        std::swap(m_own, other.m_own);
        // Without given-back lists the masks are empty on both sides.
        if (m_released || other.m_released)
            std::swap(m_releasedMask, other.m_releasedMask);
        std::swap(m_released, other.m_released);
    }

private:
    static constexpr size_t kAlign = 8;
    static constexpr size_t kClasses = kMaxPooled / kAlign;
    static constexpr size_t kFirstBytes = 2048;
    static constexpr size_t kLargestBytes = 1024 * 1024;
    static constexpr size_t kKeptBytes = 64 * 1024;

    struct TBlock {
        TBlock* next;
        size_t size; // with this header
    };
    struct TOwnBlock {
        TOwnBlock* prev;
        TOwnBlock* next;
    };

    static size_t Round(size_t size) { return (size + kAlign - 1) & ~(kAlign - 1); }
    static size_t ClassOf(size_t rounded) { return rounded / kAlign - 1; }
    void* AllocateRounded(size_t rounded);
    void* Carve(size_t rounded);
    bool AddBlock(size_t atLeast);
    void* TakeReleased(size_t rounded);
    void* AllocateOwn(size_t size);
    void FreeBlocks(TBlock* keep);
    void FreeOwnBlocks();

    char* m_next = nullptr; // free room of the newest block
    char* m_end = nullptr;
    TBlock* m_blocks = nullptr; // newest first
    size_t m_nextBytes = kFirstBytes;
    TOwnBlock* m_own = nullptr; // items larger than kMaxPooled
    void** m_released = nullptr; // kClasses lists of given-back blocks, carved on first use
    uint64_t m_releasedMask[kClasses / 64] = {}; // classes whose list is not empty; all 0 without lists
};

COREKIT_PUBLIC_END
