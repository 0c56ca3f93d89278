#include "corekit/ansi/xMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CMemory.h"
#include "corekit/ansi/xMemoryBlocks.h"

namespace xmem {

namespace {

// The live blocks of both allocators, one byte per 16 bytes of address space:
// the byte of a block's first data granule holds its kind, every other byte
// is 0. Block data is 16-byte aligned, so a pointer into a block (or to its
// header), or one that is not aligned, never finds a kind.
//
// Knowing the live blocks is what lets xFreeMem refuse a pointer from another
// heap, a pointer into a block or a second free of the same block without
// reading a byte in front of it: such bytes belong to someone else or were
// handed back to the heap. The map costs one byte store when a block is made
// and one exchange when it is freed, next to the heap's own work; no lock is
// taken once the part of the map that covers an address exists.
//
// The map has two levels: a fixed table for every 256 MiB of the address
// space (47 bits, what user space holds), pointing to a leaf of 16 Mi bytes,
// made zeroed on first use and kept for the life of the process. Leaves come
// from calloc, whose large blocks are fresh zero pages that cost memory only
// where a block's byte is written. The sound kit allocates from its own
// threads: bytes are written atomically (each block's byte belongs to that
// block alone) and leaves are published under a lock.
class CLiveMap {
public:
    // The byte of a block that starts at data; null when data cannot be a
    // block's start or its part of the map was never made. Accessed through
    // std::atomic_ref only.
    uint8_t* Find(const void* data)
    {
        const uintptr_t key = reinterpret_cast<uintptr_t>(data);
        if ((key & (kGranule - 1)) != 0 || key >> kAddressBits != 0)
            return nullptr;
        uint8_t* leaf = LeafAt(key >> kLeafBits).load(std::memory_order_acquire);
        return leaf ? &leaf[Index(key)] : nullptr;
    }

    bool Add(const void* data, EBlockKind kind)
    {
        const uintptr_t key = reinterpret_cast<uintptr_t>(data);
        if ((key & (kGranule - 1)) != 0 || key >> kAddressBits != 0)
            return false;
        uint8_t* leaf = LeafAt(key >> kLeafBits).load(std::memory_order_acquire);
        if (!leaf && !(leaf = MakeLeaf(key >> kLeafBits)))
            return false;
        std::atomic_ref<uint8_t>(leaf[Index(key)]).store(static_cast<uint8_t>(kind), std::memory_order_relaxed);
        return true;
    }

private:
    static constexpr uintptr_t kGranule = 16;
    static constexpr unsigned kAddressBits = 47;
    static constexpr unsigned kLeafBits = 28; // address bits one leaf covers
    static constexpr size_t kLeafCells = size_t { 1 } << (kLeafBits - 4);

    static size_t Index(uintptr_t key) { return static_cast<size_t>(key >> 4) & (kLeafCells - 1); }

    std::atomic_ref<uint8_t*> LeafAt(size_t slot) { return std::atomic_ref<uint8_t*>(m_leaves[slot]); }

    uint8_t* MakeLeaf(size_t slot)
    {
        std::lock_guard<std::mutex> hold(m_grow);
        uint8_t* leaf = LeafAt(slot).load(std::memory_order_acquire);
        if (!leaf) {
            leaf = static_cast<uint8_t*>(std::calloc(kLeafCells, 1));
            if (leaf)
                LeafAt(slot).store(leaf, std::memory_order_release);
        }
        return leaf;
    }

    std::mutex m_grow;
    // Plain pointers, read and written through std::atomic_ref: half a million
    // std::atomic constructors are beyond the steps clang evaluates for a
    // constant initialiser, while a zeroed array of pointers is one filler.
    uint8_t* m_leaves[size_t { 1 } << (kAddressBits - kLeafBits)] {};
};

// Constant-initialised, so blocks can be made before any constructor of the
// process runs.
constinit CLiveMap s_liveBlocks;

} // namespace

bool HasTag(void* data, const char (&tag)[kTagSize])
{
    return std::memcmp(TagOf(data), tag, kTagSize) == 0;
}

bool AddBlock(void* data, EBlockKind kind)
{
    return s_liveBlocks.Add(data, kind);
}

EBlockKind FindBlock(const void* data)
{
    uint8_t* cell = s_liveBlocks.Find(data);
    if (!cell)
        return EBlockKind::None;
    return static_cast<EBlockKind>(std::atomic_ref<uint8_t>(*cell).load(std::memory_order_relaxed));
}

EBlockKind RemoveBlock(const void* data)
{
    uint8_t* cell = s_liveBlocks.Find(data);
    if (!cell)
        return EBlockKind::None;
    // Of two threads freeing one block, only one finds its kind.
    return static_cast<EBlockKind>(std::atomic_ref<uint8_t>(*cell).exchange(0, std::memory_order_relaxed));
}

EBlockKind RemoveBlockOf(const void* data, EBlockKind kind)
{
    uint8_t* cell = s_liveBlocks.Find(data);
    if (!cell)
        return EBlockKind::None;
    auto expected = static_cast<uint8_t>(kind);
    std::atomic_ref<uint8_t>(*cell).compare_exchange_strong(expected, 0, std::memory_order_relaxed);
    return static_cast<EBlockKind>(expected);
}

} // namespace xmem

using namespace xmem;

void* xSysAllocMem(long size)
{
    if (size < 0)
        return nullptr;
    return std::malloc(size ? static_cast<size_t>(size) : 1);
}

void xSysFreeMem(void* p)
{
    std::free(p);
}

void* xAllocMemFunc(unsigned long size, const char* /*file*/, long /*line*/)
{
    if (size > std::numeric_limits<uint32_t>::max() - kHeaderSize)
        return nullptr;
    char* block = static_cast<char*>(std::malloc(size + kHeaderSize));
    if (!block)
        return nullptr;
    void* data = block + kHeaderSize;
    std::memcpy(TagOf(data), kTagFramework, kTagSize);
    if (!AddBlock(data, EBlockKind::Framework)) {
        std::free(block);
        return nullptr;
    }
    return data;
}

void* xAllocMem(unsigned long size, const char* file, long line)
{
    return xAllocMemFunc(size, file, line);
}

int xFreeMem(void* p, const char* file, long line)
{
    if (!p) {
        if (glb)
            glb->error.SetErrorf("xFreeMem: Invalid pointer (NULL pointer)");
        return 0;
    }
    // Only a live block's header is ours to read. A block of this allocator
    // is claimed before its header is read, so that of two frees racing for
    // it only one touches it.
    const EBlockKind kind = RemoveBlockOf(p, EBlockKind::Framework);
    if (kind == EBlockKind::Tracker && HasTag(p, kTagTracker)) {
        if (glb && glb->memory)
            return static_cast<int>(glb->memory->Free(p, file, line));
        if (glb)
            glb->error.SetErrorf(
                "xFreemem: Memory was allocated with memory class but the memory object do not exists");
        return 0;
    }
    if (kind == EBlockKind::Framework) {
        if (HasTag(p, kTagFramework)) {
            std::memset(TagOf(p), 0, kTagSize);
            std::free(BlockOf(p));
            return 1;
        }
        AddBlock(p, EBlockKind::Framework); // a damaged header: the block stays as it was
    }
    if (glb)
        glb->error.SetErrorf("xFreeMem: invalid memory pointer (no XCAL or XFAL header)\nFreed in file %s at line %ld",
            file ? file : "(null)", line);
    return 0;
}

int xFreeMemFunc(void* p, const char* file, long line)
{
    if (!p)
        return 0;
    return xFreeMem(p, file, line);
}

int xIsAllocMemBlock(const void* p)
{
    return p && FindBlock(p) != EBlockKind::None ? 1 : 0;
}

void xSetAllocSite(const char* file, long line)
{
    if (!glb)
        return;
    glb->allocFile = file;
    glb->allocLine = static_cast<int32_t>(line);
}

void xClearAllocSite()
{
    if (!glb)
        return;
    glb->allocFile = nullptr;
    glb->allocLine = 0;
}

// --- raw memory ---------------------------------------------------------------

void* xMemcpy(void* dst, const void* src, uint32_t len)
{
    if (len)
        std::memmove(dst, src, len);
    return dst;
}

void* xMemset(void* buf, short value, uint32_t len)
{
    if (len)
        std::memset(buf, static_cast<unsigned char>(value & 0xFF), len);
    return buf;
}

void xMemZero(void* buf, uint32_t len)
{
    if (len)
        std::memset(buf, 0, len);
}

void* xMemset16(void* buf, uint16_t value, uint32_t count)
{
    // Byte-wise through memcpy: the buffer need not be 2-byte aligned.
    auto* out = static_cast<unsigned char*>(buf);
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(out + 2 * static_cast<size_t>(i), &value, 2);
    return buf;
}

void* xMemset24(void* buf, uint32_t value, uint32_t count)
{
    auto* out = static_cast<unsigned char*>(buf);
    const unsigned char cell[3] = { static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value) };
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(out + 3 * static_cast<size_t>(i), cell, 3);
    return buf;
}

long xMemcmp(const void* a, const void* b, uint32_t len)
{
    if (len == 0)
        return 0;
    const int r = std::memcmp(a, b, len); // compares as unsigned char
    return r == 0 ? 0 : (r < 0 ? -1 : 1);
}

void* xMemchr(const void* buf, short ch, uint32_t len)
{
    if (len == 0)
        return nullptr;
    return const_cast<void*>(std::memchr(buf, static_cast<unsigned char>(ch & 0xFF), len));
}

long xCheckForCharInBlock(const char* start, const char* end, char ch)
{
    if (!start || !end || end <= start)
        return 0;
    return std::memchr(start, static_cast<unsigned char>(ch), static_cast<size_t>(end - start)) ? 1 : 0;
}

long xCheckForCharInBlock(const char* start, uint32_t len, char ch)
{
    if (!start || len == 0)
        return 0;
    return std::memchr(start, static_cast<unsigned char>(ch), len) ? 1 : 0;
}
