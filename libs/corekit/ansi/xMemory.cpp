#include "corekit/ansi/xMemory.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

#include "corekit/ansi/CMemory.h"
#include "corekit/ansi/xMemoryBlocks.h"
#include "corekit/win/SGlobals.h"

namespace xmem {

namespace {

// The live blocks of both allocators, kept by address in an open-addressed
// table (linear probing, deletion by backward shift). A table entry is the
// caller's pointer with the block kind in its low bits, which are free
// because caller pointers are 16-byte aligned.
//
// Knowing the live blocks is what lets xFreeMem refuse a pointer from another
// heap or a second free of the same block without reading a byte in front of
// it: such bytes belong to someone else or were handed back to the heap.
// The price is one table insert and one removal per block. The sound kit may
// allocate from its own threads, so the table is guarded by a lock; nothing
// else in the process contends for it.
class CLiveBlocks {
public:
    bool Add(const void* data, EBlockKind kind)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if ((m_count + 1) * 2 > m_capacity && !Grow())
            return false;
        Place(Key(data) | static_cast<uintptr_t>(kind));
        ++m_count;
        return true;
    }

    EBlockKind Find(const void* data)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        size_t slot = 0;
        return Lookup(data, slot);
    }

    EBlockKind Remove(const void* data)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        size_t slot = 0;
        EBlockKind kind = Lookup(data, slot);
        if (kind != EBlockKind::None) {
            Erase(slot);
            --m_count;
        }
        return kind;
    }

private:
    static constexpr uintptr_t kKindMask = 0xF;
    static constexpr unsigned kMinBits = 10;

    static uintptr_t Key(const void* data) { return reinterpret_cast<uintptr_t>(data); }

    size_t Home(uintptr_t key) const
    {
        // Fibonacci hashing: the top bits of the product are the well mixed ones.
        const uint64_t h = static_cast<uint64_t>(key >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> (64 - m_bits));
    }

    EBlockKind Lookup(const void* data, size_t& slot) const
    {
        const uintptr_t key = Key(data);
        if (m_capacity == 0 || (key & kKindMask) != 0)
            return EBlockKind::None;
        for (size_t i = Home(key);; i = (i + 1) & (m_capacity - 1)) {
            const uintptr_t entry = m_slots[i];
            if (entry == 0)
                return EBlockKind::None;
            if ((entry & ~kKindMask) == key) {
                slot = i;
                return static_cast<EBlockKind>(entry & kKindMask);
            }
        }
    }

    void Place(uintptr_t entry)
    {
        size_t i = Home(entry & ~kKindMask);
        while (m_slots[i] != 0)
            i = (i + 1) & (m_capacity - 1);
        m_slots[i] = entry;
    }

    void Erase(size_t hole)
    {
        const size_t mask = m_capacity - 1;
        size_t i = hole;
        for (size_t j = (hole + 1) & mask; m_slots[j] != 0; j = (j + 1) & mask) {
            // An entry may move back into the hole only when its home does not
            // lie cyclically in (hole, j].
            const size_t home = Home(m_slots[j] & ~kKindMask);
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays)
                continue;
            m_slots[i] = m_slots[j];
            i = j;
        }
        m_slots[i] = 0;
    }

    bool Grow()
    {
        const unsigned bits = m_capacity ? m_bits + 1 : kMinBits;
        const size_t capacity = size_t { 1 } << bits;
        auto* slots = static_cast<uintptr_t*>(std::calloc(capacity, sizeof(uintptr_t)));
        if (!slots)
            return false;
        uintptr_t* old = m_slots;
        const size_t oldCapacity = m_capacity;
        m_slots = slots;
        m_capacity = capacity;
        m_bits = bits;
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i] != 0)
                Place(old[i]);
        std::free(old);
        return true;
    }

    std::mutex m_lock;
    uintptr_t* m_slots = nullptr; // system heap, kept for the life of the process
    size_t m_capacity = 0; // a power of two, or 0
    size_t m_count = 0;
    unsigned m_bits = 0; // capacity == 1 << m_bits
};

// Constant-initialised, so blocks can be made before any constructor of the
// process runs.
constinit CLiveBlocks s_liveBlocks;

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
    return s_liveBlocks.Find(data);
}

EBlockKind RemoveBlock(const void* data)
{
    return s_liveBlocks.Remove(data);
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
    // Only a live block's header is ours to read.
    const EBlockKind kind = FindBlock(p);
    if (kind == EBlockKind::Tracker && HasTag(p, kTagTracker)) {
        if (glb && glb->memory)
            return static_cast<int>(glb->memory->Free(p, file, line));
        if (glb)
            glb->error.SetErrorf(
                "xFreemem: Memory was allocated with memory class but the memory object do not exists");
        return 0;
    }
    if (kind == EBlockKind::Framework && HasTag(p, kTagFramework)) {
        RemoveBlock(p);
        std::memset(TagOf(p), 0, kTagSize);
        std::free(BlockOf(p));
        return 1;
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
