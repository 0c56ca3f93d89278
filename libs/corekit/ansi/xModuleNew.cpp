// The wrappers of the module rule (see xModuleNew.h). `corekit` itself is
// linked with the delete wraps, which is what lets __real__* below name the
// standard operators.
#include "corekit/ansi/xModuleNew.h"

#include "corekit/ansi/xMemory.h"

extern "C" {
void __real__ZdlPv(void* p) noexcept;
void __real__ZdaPv(void* p) noexcept;
void __real__ZdlPvm(void* p, std::size_t size) noexcept;
void __real__ZdaPvm(void* p, std::size_t size) noexcept;
void __real__ZdlPvRKSt9nothrow_t(void* p, const std::nothrow_t&) noexcept;
void __real__ZdaPvRKSt9nothrow_t(void* p, const std::nothrow_t&) noexcept;
}

namespace {

void* Allocate(std::size_t size)
{
    return xAllocMem(static_cast<unsigned long>(size), __FILE__, __LINE__);
}

// True when the block was the framework's and went back to it.
bool ReleaseFrameworkBlock(void* p)
{
    if (!xIsAllocMemBlock(p))
        return false;
    xFreeMem(p, __FILE__, __LINE__);
    return true;
}

} // namespace

extern "C" {

void* __wrap__Znwm(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

void* __wrap__Znam(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

void* __wrap__ZnwmRKSt9nothrow_t(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* __wrap__ZnamRKSt9nothrow_t(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void __wrap__ZdlPv(void* p) noexcept
{
    if (p && !ReleaseFrameworkBlock(p))
        __real__ZdlPv(p);
}

void __wrap__ZdaPv(void* p) noexcept
{
    if (p && !ReleaseFrameworkBlock(p))
        __real__ZdaPv(p);
}

void __wrap__ZdlPvm(void* p, std::size_t size) noexcept
{
    if (p && !ReleaseFrameworkBlock(p))
        __real__ZdlPvm(p, size);
}

void __wrap__ZdaPvm(void* p, std::size_t size) noexcept
{
    if (p && !ReleaseFrameworkBlock(p))
        __real__ZdaPvm(p, size);
}

void __wrap__ZdlPvRKSt9nothrow_t(void* p, const std::nothrow_t& tag) noexcept
{
    if (p && !ReleaseFrameworkBlock(p))
        __real__ZdlPvRKSt9nothrow_t(p, tag);
}

void __wrap__ZdaPvRKSt9nothrow_t(void* p, const std::nothrow_t& tag) noexcept
{
    if (p && !ReleaseFrameworkBlock(p))
        __real__ZdaPvRKSt9nothrow_t(p, tag);
}

} // extern "C"
