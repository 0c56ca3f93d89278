#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The module rule of the framework allocator, in one place: every module of
// the system except `common` makes its objects with the framework allocator,
// and every block goes back to the allocator that made it.
//
// On Linux a global operator new defined in one shared object would bind every
// shared object of the process, the standard library included. So the
// allocating side is chosen per module, at link time: CMake's
//
//   casino_route_new(<target>)                  # programs and plug-ins
//   casino_route_new(<target> STANDARD_HEAP)    # common, corekit
//
// links the target with `--wrap` for the replaceable operators, so that the
// calls compiled into that module, and no other, reach the wrappers below:
//  - new and new[] (and their nothrow forms) become xAllocMem: "XFAL" blocks.
//    With STANDARD_HEAP they stay with the standard heap.
//  - every form of delete and delete[] looks at the block (xIsAllocMemBlock,
//    which reads nothing of it): a live block of the framework allocator or
//    tracker goes to xFreeMem, anything else to the standard operator delete.
// Over-aligned new and delete are not wrapped: both stay standard.
//
// The freeing side must follow the block everywhere, also in code that no
// module can wrap: the standard library's shared object, and template code
// (std::string, containers) of which the dynamic linker runs one copy for the
// whole process, possibly another module's than the one whose new made the
// buffer. Therefore every executable also defines the process's operator
// delete in the same way (corekit/win/xProcessDelete.h, included by the
// programs' start-up code and by the test support library). A consequence: a
// routed module's container buffers may come from either heap, depending on
// which copy of the template code runs; each is freed by its own heap.
//
// `corekit` keeps the standard heap for its own objects: it is also loaded by
// executables that carry no process delete (fuzz targets, benchmarks), where
// a framework block reaching the standard delete would be fatal. Where its
// code must hand a block to xFreeMem, it allocates with xAllocMem.

#include <cstddef>
#include <new>

extern "C" {
void* __wrap__Znwm(std::size_t size);
void* __wrap__Znam(std::size_t size);
void* __wrap__ZnwmRKSt9nothrow_t(std::size_t size, const std::nothrow_t&) noexcept;
void* __wrap__ZnamRKSt9nothrow_t(std::size_t size, const std::nothrow_t&) noexcept;
void __wrap__ZdlPv(void* p) noexcept;
void __wrap__ZdaPv(void* p) noexcept;
void __wrap__ZdlPvm(void* p, std::size_t size) noexcept;
void __wrap__ZdaPvm(void* p, std::size_t size) noexcept;
void __wrap__ZdlPvRKSt9nothrow_t(void* p, const std::nothrow_t&) noexcept;
void __wrap__ZdaPvRKSt9nothrow_t(void* p, const std::nothrow_t&) noexcept;
}

COREKIT_PUBLIC_END
