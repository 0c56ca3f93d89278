#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// CRC-32 of memory blocks and files: most significant bit first, start value
// 0xFFFFFFFF, final complement, over the caller's polynomial. With
// kCrcPolynomial it is the published CRC-32/BZIP2 ("123456789" gives
// 0xFC891918). Each function keeps its 256-entry table in the process
// globals together with the polynomial it was built for.

#include <cstdint>

constexpr uint32_t kCrcPolynomial = 0x04C11DB7;

// Always 1.
long xCalcCrc(const void* data, unsigned long length, uint32_t* crc, uint32_t polynomial);
long xCalcCrc(const void* data, unsigned long length, unsigned long* crc, uint32_t polynomial);
// 0 when the file cannot be opened or a read fails (the file layer's error);
// else 1 with the checksum of the whole file.
long xCalcFileCrc(const char* path, uint32_t* crc, uint32_t polynomial);
long xCalcFileCrc(const char* path, unsigned long* crc, uint32_t polynomial);

COREKIT_PUBLIC_END
