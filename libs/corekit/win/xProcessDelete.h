#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process-wide half of the module rule (see corekit/ansi/xModuleNew.h):
// include this header in exactly one source file of every executable. The
// start-up code of the programs (xStartup.h) and the test support library
// do it.
//
// It defines the process's operator delete. A block of the framework
// allocator goes to xFreeMem; any other block goes on to the operator delete
// that would have run without this one (the standard library's, or the
// sanitizer's), found once by name. Being defined in the executable, these
// deletes also serve the code that no module can wrap: the standard library's
// shared object, and copies of template code that the dynamic linker may pick
// from another module than the one that made the block. No allocation changes
// heap because of this header; only frees follow the block.

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "corekit/ansi/xMemory.h"

namespace xprocessdelete {

template <class TFn> TFn Next(const char* symbol, std::atomic<TFn>& slot)
{
    TFn fn = slot.load(std::memory_order_acquire);
    if (!fn) {
        fn = reinterpret_cast<TFn>(dlsym(RTLD_NEXT, symbol));
        slot.store(fn, std::memory_order_release);
    }
    return fn;
}

inline bool ToFramework(void* p)
{
    if (!xIsAllocMemBlock(p))
        return false;
    xFreeMem(p, __FILE__, __LINE__);
    return true;
}

using TDelete = void (*)(void*) noexcept;
using TDeleteSized = void (*)(void*, std::size_t) noexcept;
using TDeleteNothrow = void (*)(void*, const std::nothrow_t&) noexcept;

template <class TFn, class... TArgs> void Forward(const char* symbol, std::atomic<TFn>& slot, void* p, TArgs... args)
{
    if (!p || ToFramework(p))
        return;
    if (TFn next = Next(symbol, slot))
        next(p, args...);
    else
        std::free(p);
}

} // namespace xprocessdelete

void operator delete(void* p) noexcept
{
    static std::atomic<xprocessdelete::TDelete> s_next { nullptr };
    xprocessdelete::Forward("_ZdlPv", s_next, p);
}

void operator delete[](void* p) noexcept
{
    static std::atomic<xprocessdelete::TDelete> s_next { nullptr };
    xprocessdelete::Forward("_ZdaPv", s_next, p);
}

void operator delete(void* p, std::size_t size) noexcept
{
    static std::atomic<xprocessdelete::TDeleteSized> s_next { nullptr };
    xprocessdelete::Forward("_ZdlPvm", s_next, p, size);
}

void operator delete[](void* p, std::size_t size) noexcept
{
    static std::atomic<xprocessdelete::TDeleteSized> s_next { nullptr };
    xprocessdelete::Forward("_ZdaPvm", s_next, p, size);
}

void operator delete(void* p, const std::nothrow_t& tag) noexcept
{
    static std::atomic<xprocessdelete::TDeleteNothrow> s_next { nullptr };
    xprocessdelete::Forward<xprocessdelete::TDeleteNothrow, const std::nothrow_t&>(
        "_ZdlPvRKSt9nothrow_t", s_next, p, tag);
}

void operator delete[](void* p, const std::nothrow_t& tag) noexcept
{
    static std::atomic<xprocessdelete::TDeleteNothrow> s_next { nullptr };
    xprocessdelete::Forward<xprocessdelete::TDeleteNothrow, const std::nothrow_t&>(
        "_ZdaPvRKSt9nothrow_t", s_next, p, tag);
}

COREKIT_PUBLIC_END
