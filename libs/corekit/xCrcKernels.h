#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Inside xCrc.cpp: the ways of running the checksum over a block, exposed so
// that tests can hold each one against the others. Every kernel continues a
// running hash (start value 0xFFFFFFFF, no final complement yet) exactly as
// the byte-at-a-time loop over the polynomial's 256-entry table would.

#include <cstddef>
#include <cstdint>

struct TCrcTables {
    uint32_t polynomial = 0;
    bool ready = false;
    // slice[0] is the classic table; slice[k][b] is b followed by k zero bytes.
    uint32_t slice[8][256];
    // x^n mod the polynomial for the carry-less folds: 128 and 192 bits apart
    // (one lane), 384/448, 256/320 and 128/192 (four lanes into one), 512/576
    // (four lanes ahead).
    uint64_t fold128[2];
    uint64_t fold256[2];
    uint64_t fold384[2];
    uint64_t fold512[2];
};

// Builds every table and constant for the polynomial.
void xCrcBuildTables(TCrcTables* tables, uint32_t polynomial);

uint32_t xCrcUpdateBytewise(const TCrcTables& tables, uint32_t hash, const uint8_t* data, size_t length);
uint32_t xCrcUpdateSliced(const TCrcTables& tables, uint32_t hash, const uint8_t* data, size_t length);
// Carry-less multiplication folding; only where xCrcHasCarrylessMultiply.
uint32_t xCrcUpdateFolded(const TCrcTables& tables, uint32_t hash, const uint8_t* data, size_t length);
bool xCrcHasCarrylessMultiply();
// The fastest kernel this processor runs.
uint32_t xCrcUpdate(const TCrcTables& tables, uint32_t hash, const uint8_t* data, size_t length);

COREKIT_PUBLIC_END
