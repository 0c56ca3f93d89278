#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The 15-bit-to-index table of one palette (glb->paletteLookup15): built on
// first use, cached in the file named after the palette plus ".tab", kept
// until a screen palette is set.
//
// The cache file: the 32768 table bytes, then a 12-byte trailer: the tag
// "XP15", the CRC-32 (xCrc.h, kCrcPolynomial) of the palette the table was
// made for (first index, last index, then red, green and blue of all 256
// entries: 770 bytes) and the CRC-32 of the 32768 table bytes, both
// big-endian. A file that is not exactly this, or whose sums do not match
// the palette and the table, is rebuilt.

class CPalette;

// Makes glb->paletteLookup15 hold the table of palette: kept when it was
// made for the same colours, else read from the cache file when that checks
// out, else built and written there. 0 only when no table can be had.
long xPaletteLookup15(const CPalette* palette);

COREKIT_PUBLIC_END
