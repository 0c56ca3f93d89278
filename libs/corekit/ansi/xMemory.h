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

// Creation site of the object being made: every object creation stores its
// source file and line in glb->allocFile / allocLine just before it allocates
// and clears them just after, so that the memory tracker can record them.
//   CButton* button = XNEW(CButton(parent));
//   char* text = XNEW(char[64]);
void xSetAllocSite(const char* file, long line);
void xClearAllocSite();

template <class T>
T* xEndAllocSite(T* object)
{
    xClearAllocSite();
    return object;
}

#define XNEW(...) xEndAllocSite((xSetAllocSite(__FILE__, __LINE__), new __VA_ARGS__))
