/*
 * Hands out heap blocks that can be checked and listed later: each gets a tag in front, guard
 * bytes behind and a separate record in m_records. Alloc builds the block and its record and
 * registers the block with AddBlock; Free finds the record by the data pointer, tests guards and
 * tag, and leaves the teardown to Release. FreeAll drains the list by the same path, and the
 * destructor relies on it. m_bytesAlloc and the list must change together, because Free takes a
 * zero total to mean that nothing is tracked.
 */
#include "corekit/ansi/CMemory.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xMemoryBlocks.h"

using namespace xmem;

namespace {

constexpr size_t kGuardSize = 2;
constexpr unsigned char kGuard0 = 0x00;
constexpr unsigned char kGuard1 = 0xFF;
constexpr uint32_t kPageSize = 4096;

const char* const kRule = "+------+----------+----------+----------+----------->\n";

} // namespace

CMemory::CMemory()
    : m_bytesAlloc(0)
{
}

CMemory::~CMemory()
{
    FreeAll();
}

void* CMemory::Alloc(unsigned long size, const char* file, long line)
{
    if (glb && glb->allocFile) {
        file = glb->allocFile;
        line = glb->allocLine;
    }
    // The terminator is counted, so "a.c" takes 4 bytes. With 16 header bytes and 2 guard bytes
    // the overhead is 22, and a request for 10 bytes makes a block of 32.
    const size_t nameSize = file ? std::strlen(file) + 1 : 0;
    const size_t overhead = kHeaderSize + kGuardSize + nameSize;
    // The overhead is compared with the room left above size, since adding first could wrap
    // around. The size must also fit the 32-bit field of the record.
    if (size > std::numeric_limits<uint32_t>::max() || overhead > std::numeric_limits<uint32_t>::max() - size)
        return xError_Func(kErrOutOfMemory, nullptr, 0), nullptr;

    auto* record = static_cast<TMemRecord*>(xSysAllocMem(sizeof(TMemRecord)));
    char* block = static_cast<char*>(xSysAllocMem(static_cast<long>(size + overhead)));
    if (!record || !block) {
        xSysFreeMem(record);
        xSysFreeMem(block);
        return xError_Func(kErrOutOfMemory, nullptr, 0), nullptr;
    }
    char* data = block + kHeaderSize;
    std::memcpy(TagOf(data), kTagTracker, kTagSize);
    data[size] = static_cast<char>(kGuard0);
    data[size + 1] = static_cast<char>(kGuard1);
    char* name = nullptr;
    if (file) {
        // The record points to this copy inside the block, so its file name is valid only as long
        // as the block is.
        name = data + size + kGuardSize;
        std::memcpy(name, file, nameSize);
    }
    *record = { name, static_cast<int32_t>(line), data, static_cast<uint32_t>(size) };

    if (!m_records.InsertLast(record, 0)) {
        xSysFreeMem(record);
        xSysFreeMem(block);
        return xError_Func(kErrOutOfMemory, nullptr, 0), nullptr;
    }
    // From here on a failure must also take the record out of the list, or the list would point to
    // freed memory.
    if (!AddBlock(data, EBlockKind::Tracker)) {
        m_records.DeleteItem(record);
        xSysFreeMem(record);
        xSysFreeMem(block);
        return xError_Func(kErrOutOfMemory, nullptr, 0), nullptr;
    }
    m_bytesAlloc += static_cast<uint32_t>(size + kGuardSize);
    return data;
}

// Undoes Alloc for one record. The registration and the tag go while the data pointer is still
// valid, and the record is freed last because the earlier steps use it.
void CMemory::Release(TMemRecord* record)
{
    RemoveBlock(record->data);
    std::memset(TagOf(record->data), 0, kTagSize);
    xSysFreeMem(BlockOf(record->data));
    m_bytesAlloc -= record->size + static_cast<uint32_t>(kGuardSize);
    m_records.DeleteItem(record);
    xSysFreeMem(record);
}

long CMemory::Free(void* data, const char* file, long line)
{
    if (!data || m_bytesAlloc == 0)
        return 1;
    TMemRecord* record = nullptr;
    // The list is searched from its start, so the cost grows with the number of tracked blocks.
    // The data itself is not read until a record matches, so an unknown pointer is refused without
    // touching its memory.
    for (m_records.First(); m_records.Exists(); m_records.Next()) {
        auto* candidate = static_cast<TMemRecord*>(m_records.Get());
        if (candidate->data == data) {
            record = candidate;
            break;
        }
    }
    if (!record) {
        if (!glb)
            return 0;
        if (file)
            return glb->error.SetErrorf("Memory entry not found in file \"%s\" at line %ld", file, line);
        return glb->error.SetErrorf("Memory entry not found");
    }

    long result = 1;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes[record->size] != kGuard0 || bytes[record->size + 1] != kGuard1)
        result = xError_Func(kErrOverflowBytes, nullptr, 0);

    if (!HasTag(data, kTagTracker)) {
        if (glb)
            glb->error.SetErrorf("Memory entry header is incorrect (not XCAL)");
        return 0;
    }
    Release(record);
    return result;
}

long CMemory::GetAvail(unsigned long* /*out*/)
{
    return xError_Func(kErrNotImplemented, nullptr, 0);
}

long CMemory::FreeAll()
{
    // Each round removes the first record, so the list is asked for its first item afresh instead
    // of stepping on from a deleted one.
    while (m_records.First()) {
        auto* record = static_cast<TMemRecord*>(m_records.Get());
        Free(record->data, nullptr, 0);
        // A block that Free kept (its tag was damaged) is still ours by its
        // record: it goes all the same, with the tracker.
        if (m_records.First() && m_records.Get() == record)
            Release(record);
    }
    return 1;
}

long CMemory::PrintMemList(const char* path)
{
    if (!path)
        return xError_Func(kErrOpenFile, nullptr, 0);
    FILE* out = std::fopen(xResolveFileName(path).c_str(), "wb");
    if (!out)
        return xError_Func(kErrOpenFile, nullptr, 0);

    bool ok = std::fputs(kRule, out) >= 0
        && std::fputs("| Nr.  | Adress   | Size     | Line nr  | Allocated in file\n", out) >= 0
        && std::fputs(kRule, out) >= 0;
    int number = 0;
    uint32_t pages = 0;
    for (m_records.First(); ok && m_records.Exists(); m_records.Next(), ++number) {
        const auto* record = static_cast<const TMemRecord*>(m_records.Get());
        ok = std::fprintf(out, "| %4d | %8lx | %8ld | %8ld | %s\n", number,
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record->data)), static_cast<long>(record->size),
                 static_cast<long>(record->line), record->file ? record->file : "<File info missing>")
            >= 0;
        pages += record->size < kPageSize ? kPageSize : record->size / kPageSize * kPageSize;
    }
    ok = ok && std::fputs(kRule, out) >= 0
        && std::fprintf(out, "| %4d |        0 | %8ld |          |\n", number, static_cast<long>(m_bytesAlloc)) >= 0
        && std::fprintf(out, "|   -  |        0 | %8ld |          |\n", static_cast<long>(pages)) >= 0
        && std::fputs("+------+----------+----------+----------+\n", out) >= 0;
    // Buffered output may be written only at the close, so a failed fclose counts as a write error
    // too.
    if (std::fclose(out) != 0)
        ok = false;
    return ok ? 1 : xError_Func(kErrWrite, nullptr, 0);
}
