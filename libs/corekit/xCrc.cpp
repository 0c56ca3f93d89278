#include "corekit/xCrc.h"

#include "corekit/ansi/CFile.h"
#include "corekit/win/SGlobals.h"

namespace {

void BuildTable(uint32_t* table, uint32_t polynomial)
{
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t c = b << 24;
        for (int k = 0; k < 8; ++k)
            c = (c & 0x80000000u) ? (c << 1) ^ polynomial : c << 1;
        table[b] = c;
    }
}

// The table of one of the two functions, rebuilt when the polynomial changes.
// Without process globals a caller's scratch table is used.
const uint32_t* TableFor(uint32_t* cached, uint32_t* cachedPolynomial, uint32_t* scratch, uint32_t polynomial)
{
    if (!cached) {
        BuildTable(scratch, polynomial);
        return scratch;
    }
    if (*cachedPolynomial != polynomial) {
        BuildTable(cached, polynomial);
        *cachedPolynomial = polynomial;
    }
    return cached;
}

inline uint32_t Step(const uint32_t* table, uint32_t hash, uint8_t byte)
{
    return (hash << 8) ^ table[(hash >> 24) ^ byte];
}

} // namespace

long xCalcCrc(const void* data, unsigned long length, uint32_t* crc, uint32_t polynomial)
{
    uint32_t scratch[256];
    const uint32_t* table = TableFor(glb ? glb->crcTable : nullptr, glb ? &glb->crcTablePoly : nullptr, scratch,
                                     polynomial);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t hash = 0xFFFFFFFFu;
    if (p)
        for (unsigned long i = 0; i < length; ++i)
            hash = Step(table, hash, p[i]);
    if (crc)
        *crc = ~hash;
    return 1;
}

long xCalcCrc(const void* data, unsigned long length, unsigned long* crc, uint32_t polynomial)
{
    uint32_t value = 0;
    xCalcCrc(data, length, &value, polynomial);
    if (crc)
        *crc = value;
    return 1;
}

long xCalcFileCrc(const char* path, uint32_t* crc, uint32_t polynomial)
{
    CFile file;
    if (!file.Open(path, kFileRead))
        return 0;
    uint32_t scratch[256];
    const uint32_t* table = TableFor(glb ? glb->fileCrcTable : nullptr, glb ? &glb->fileCrcTablePoly : nullptr,
                                     scratch, polynomial);
    // ReadByte ends quietly at the end of the file and records an error for
    // a failed read; only the latter is a failure.
    if (glb)
        glb->error.Clear();
    uint32_t hash = 0xFFFFFFFFu;
    unsigned char byte = 0;
    while (file.ReadByte(&byte))
        hash = Step(table, hash, byte);
    if (glb && glb->error.GetErrCode() != kErrNone)
        return 0;
    file.Close();
    if (crc)
        *crc = ~hash;
    return 1;
}

long xCalcFileCrc(const char* path, unsigned long* crc, uint32_t polynomial)
{
    uint32_t value = 0;
    if (!xCalcFileCrc(path, &value, polynomial))
        return 0;
    if (crc)
        *crc = value;
    return 1;
}
