#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The memory tracker of the process globals (glb->memory). Its blocks carry
// the tag "XCAL", remember the source file and line that made them and end in
// the two guard bytes 0x00 0xFF, which are checked when the block is freed.
// xFreeMem hands "XCAL" blocks to the tracker; blocks still tracked when the
// tracker goes are freed with it.
//
// Block layout (from the system heap): 16 header bytes ending in the tag, the
// caller's bytes, the two guard bytes, then a copy of the source file name
// with its terminator when one is known.

#include <cstdint>

#include "corekit/CLList.h"

// The abstract allocator. Not deleted through this type.
class CMemoryBase {
public:
    virtual void* Alloc(unsigned long size, const char* file, long line) = 0;
    virtual long Free(void* data, const char* file, long line) = 0;
    virtual long GetAvail(unsigned long* out) = 0;
    virtual long FreeAll() = 0;
    virtual unsigned long GetBytesAlloc() = 0;
    virtual long PrintMemList(const char* path) = 0;

protected:
    CMemoryBase() = default;
    ~CMemoryBase() = default;
};

// One tracked block (system heap).
struct TMemRecord {
    const char* file; // the copy inside the block, or null
    int32_t line;
    void* data;
    uint32_t size;
};

class CMemory final : public CMemoryBase {
public:
    CMemory();
    ~CMemory();
    CMemory(const CMemory&) = delete;
    CMemory& operator=(const CMemory&) = delete;

    // The creation site in glb->allocFile / allocLine wins over file and line.
    // Null with error 14 when the block cannot be made.
    void* Alloc(unsigned long size, const char* file, long line) override;
    // 0 when the block is not tracked or its tag is damaged (then it stays),
    // and with error 16 when a guard byte changed (the block is freed all the same).
    long Free(void* data, const char* file, long line) override;
    // Not provided: error 1.
    long GetAvail(unsigned long* out) override;
    long FreeAll() override;
    // Each block counts its size plus the two guard bytes.
    unsigned long GetBytesAlloc() override { return m_bytesAlloc; }
    // A table of the tracked blocks in a new file.
    long PrintMemList(const char* path) override;

private:
    void Release(TMemRecord* record);

    uint32_t m_bytesAlloc;
    CLList m_records; // TMemRecord*, in allocation order
};

COREKIT_PUBLIC_END
