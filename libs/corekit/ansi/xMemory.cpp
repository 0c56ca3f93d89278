#include "corekit/ansi/xMemory.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "corekit/win/SGlobals.h"

namespace {

constexpr char kTagFramework[4] = {'X', 'F', 'A', 'L'};
constexpr char kTagTracker[4] = {'X', 'C', 'A', 'L'};
constexpr size_t kTagSize = 4;
// The tag sits right in front of the caller's bytes, as it always did; the
// block starts 16 bytes earlier so that the caller's pointer keeps the
// alignment of malloc (doubles, pointers and SIMD data live in these blocks).
constexpr size_t kHeaderSize = 16;

bool HasTag(const void* p, const char (&tag)[4])
{
    return std::memcmp(static_cast<const char*>(p) - kTagSize, tag, kTagSize) == 0;
}

} // namespace

void* xSysAllocMem(long size)
{
    if (size < 0)
        return nullptr;
    return std::malloc(static_cast<size_t>(size) ? static_cast<size_t>(size) : 1);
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
    std::memcpy(block + kHeaderSize - kTagSize, kTagFramework, kTagSize);
    return block + kHeaderSize;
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
    if (HasTag(p, kTagTracker)) {
        // The tracker lands with the memory work; until then no XCAL block exists.
        if (glb)
            glb->error.SetErrorf("xFreemem: Memory was allocated with memory class but the memory object do not exists");
        return 0;
    }
    if (HasTag(p, kTagFramework)) {
        char* block = static_cast<char*>(p) - kHeaderSize;
        // A freed block loses its tag, so a second free is refused rather than
        // handing the heap the same block twice.
        std::memset(block + kHeaderSize - kTagSize, 0, kTagSize);
        std::free(block);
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
