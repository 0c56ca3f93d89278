#pragma once
// Inside the allocators: the block layout both share and the record of live
// blocks. Not for use outside xMemory.cpp and CMemory.cpp.

#include <cstddef>
#include <cstdint>

namespace xmem {

constexpr size_t kHeaderSize = 16; // keeps the caller's pointer aligned like the heap's
constexpr size_t kTagSize = 4; // the tag ends where the caller's bytes start
constexpr char kTagFramework[kTagSize] = { 'X', 'F', 'A', 'L' };
constexpr char kTagTracker[kTagSize] = { 'X', 'C', 'A', 'L' };

enum class EBlockKind : uint8_t { None = 0, Framework = 1, Tracker = 2 };

inline char* BlockOf(void* data)
{
    return static_cast<char*>(data) - kHeaderSize;
}
inline char* TagOf(void* data)
{
    return static_cast<char*>(data) - kTagSize;
}
bool HasTag(void* data, const char (&tag)[kTagSize]);

// Live blocks by the caller's pointer. Add fails only when the record cannot
// grow (or the address lies beyond the 47 bits of user space); Remove returns
// the kind the block had and forgets it, atomically.
bool AddBlock(void* data, EBlockKind kind);
EBlockKind FindBlock(const void* data);
EBlockKind RemoveBlock(const void* data);
// Forgets the block only when it is of the given kind; returns the kind it
// had either way (one look-up where FindBlock and RemoveBlock take two).
EBlockKind RemoveBlockOf(const void* data, EBlockKind kind);

} // namespace xmem
