#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The pools behind the nodes of every CLList and CAvlBinaryTree: one pool per
// node kind in the globals (listNodePool, avlNodePool), made on first use with
// no stock, no trimming and room for 256 free nodes. Blocks come from the
// system heap and are cleared when handed out and when taken back. Without
// process globals a node comes from and goes back to the system heap directly;
// pool blocks and system blocks are the same kind, so a node may go back by
// either road whatever road it came by.

#include <cstddef>
#include <cstring>
#include <new>

#include "corekit/CObjPool.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"

template <size_t kNodeSize>
class TNodePool {
public:
    // A cleared block of kNodeSize bytes, or null.
    static void* Alloc(CObjPool* SGlobals::*slot)
    {
        if (CObjPool* pool = Pool(slot))
            return pool->Alloc();
        void* block = NewBlock();
        if (block)
            Clear(block);
        return block;
    }

    static void Free(CObjPool* SGlobals::*slot, void* block)
    {
        if (!block)
            return;
        if (glb && glb->*slot)
            (glb->*slot)->Free(block);
        else
            DeleteBlock(block);
    }

private:
    static constexpr unsigned long kCapacity = 256;

    static void* NewBlock() { return xSysAllocMem(static_cast<long>(kNodeSize)); }
    static void DeleteBlock(void* block) { xSysFreeMem(block); }
    static void Clear(void* block) { std::memset(block, 0, kNodeSize); }

    static CObjPool* Pool(CObjPool* SGlobals::*slot)
    {
        if (!glb)
            return nullptr;
        if (!(glb->*slot)) {
            CObjPool* pool = XNEW((std::nothrow)CObjPool());
            if (!pool)
                return nullptr;
            if (!pool->Init(0, -1, kCapacity, NewBlock, DeleteBlock, Clear, Clear)) {
                delete pool;
                return nullptr;
            }
            glb->*slot = pool;
        }
        return glb->*slot;
    }
};

COREKIT_PUBLIC_END
