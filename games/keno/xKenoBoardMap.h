#pragma once
// A keno board's numbers found on a colour-index map picture: every number
// owns the pixels of its colour, and its region is kept as a list of
// rectangles that the board copies from its normal, picked or hit picture.
// The mouse asks the same map which number lies under it.

#include <cstdint>
#include <vector>

#include "GameTables.h"

// The colour of each number's region (80 values, low byte) turned around:
// for each colour index the first (lowest) number of that colour, or 80.
void xQkColourToNumber(const unsigned long* numberColours, uint8_t* numberToColour, uint8_t* colourToNumber);

struct TQkLine {
    uint32_t x;
    uint32_t y;
    uint32_t length;
    uint32_t height;
};

// An 8-bit map picture and the place of the board's area in it.
struct TQkBoardMap {
    const uint8_t* pixels = nullptr;
    long width = 0;
    long height = 0;
    long pitch = 0;
    long x = 0;
    long y = 0;
    // The colour at (x, y) of the board, or -1 off the picture.
    long At(long boardX, long boardY) const;
};

// The rectangles of every number over a board of the given size: row by
// row, a run of a number's colour is one line; with `merge` a line also
// takes the rows below its start of the same colour and the scan goes on
// from the block's last row. Lines stay inside the board and the picture.
void xQkBuildLines(const TQkBoardMap& map, long boardWidth, long boardHeight, bool merge,
    const uint8_t* colourToNumber, std::vector<TQkLine>* lines);

// The number index (0 to 79) under the board point, or -1 on the
// background, off the map or on a colour of no number.
long xQkNumberAt(const TQkBoardMap& map, long boardX, long boardY, unsigned long background,
    const uint8_t* colourToNumber);
