#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The framework allocator. Blocks carry a 4-byte tag right in front of the
// caller's bytes: "XFAL" for plain framework blocks, "XCAL" for blocks of the
// memory tracker (CMemory). xFreeMem gives a block back only to the
// allocator that made it and refuses anything else (a pointer from another
// heap, a pointer into a block, a block freed already) with an error, without
// touching it. Both may be called from any thread.
//
// Layout: the block starts 16 bytes before the caller's pointer, so that the
// pointer keeps the alignment of the system heap; the tag fills the last 4 of
// those bytes. Live blocks are also known by address (see xIsAllocMemBlock),
// so that a pointer is recognised before any byte in front of it is read.
// Sizes are 32-bit: a size whose header would overflow is refused.

#include <cstdint>

// Null when the heap is exhausted (nothing is stored in the current error).
// File and line are not used; both work without process globals.
void* xAllocMem(unsigned long size, const char* file, long line);
void* xAllocMemFunc(unsigned long size, const char* file, long line);
// 1 when the block was given back; 0 with the reason in the current error.
int xFreeMem(void* p, const char* file, long line);
// As xFreeMem, but 0 without a text for a null pointer.
int xFreeMemFunc(void* p, const char* file, long line);
// 1 when p is a live block of the framework allocator or of the tracker.
// Never reads the memory p points to.
int xIsAllocMemBlock(const void* p);

// The process heap beneath both allocators, untagged.
void* xSysAllocMem(long size);
void xSysFreeMem(void* p);

// Creation site of the object being made: every object creation stores its
// source file and line in glb->allocFile / allocLine just before it allocates
// and clears them just after, so that the memory tracker can record them.
//   CButton* button = XNEW(CButton(parent));
//   CLList* list = XNEW((std::nothrow) CLList());
void xSetAllocSite(const char* file, long line);
void xClearAllocSite();

template <class T> T* xEndAllocSite(T* object)
{
    xClearAllocSite();
    return object;
}

#define XNEW(...) xEndAllocSite((xSetAllocSite(__FILE__, __LINE__), new __VA_ARGS__))

// Raw memory. Lengths and counts are 32-bit.
// Copies len bytes; the areas may overlap.
void* xMemcpy(void* dst, const void* src, uint32_t len);
// Fills len bytes with the low byte of value.
void* xMemset(void* buf, short value, uint32_t len);
void xMemZero(void* buf, uint32_t len);
// Fills count 16-bit cells with value.
void* xMemset16(void* buf, uint16_t value, uint32_t count);
// Fills count 3-byte cells with bits 16-23, 8-15 and 0-7 of value, in that order.
void* xMemset24(void* buf, uint32_t value, uint32_t count);
// 0 when equal (also for len 0), else -1 or 1 by the first differing byte,
// compared unsigned.
long xMemcmp(const void* a, const void* b, uint32_t len);
// The first byte equal to the low byte of ch, or null.
void* xMemchr(const void* buf, short ch, uint32_t len);
// 1 when ch occurs in [start, end) / in the first len bytes.
long xCheckForCharInBlock(const char* start, const char* end, char ch);
long xCheckForCharInBlock(const char* start, uint32_t len, char ch);

COREKIT_PUBLIC_END
