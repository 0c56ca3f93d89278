#pragma once
// The framework allocator. Blocks carry a 4-byte tag in front of the caller's
// bytes: "XFAL" for plain framework blocks, "XCAL" for blocks of the memory
// tracker (CMemory). xFreeMem refuses any pointer without one of the tags.

#include <cstdint>

void* xAllocMem(unsigned long size, const char* file, long line);
void* xAllocMemFunc(unsigned long size, const char* file, long line);
int xFreeMem(void* p, const char* file, long line);
int xFreeMemFunc(void* p, const char* file, long line);

// The process heap beneath both allocators, untagged.
void* xSysAllocMem(long size);
void xSysFreeMem(void* p);
