#pragma once
// The 15-bit-to-index table of one palette (glb->paletteLookup15): built on
// first use, cached in the file named after the palette plus ".tab", kept
// until a screen palette is set.

class CPalette;

// Makes glb->paletteLookup15 hold the table of palette: kept when it was
// made for the same colours, else read from the cache file when that checks
// out, else built and written there. 0 only when no table can be had.
long xPaletteLookup15(const CPalette* palette);
