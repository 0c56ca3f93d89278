#pragma once
// The chips of one position's stack as the client table draws them: each
// seat's stake in the largest chips first (500, 100, 25, 5, 1), the other
// seats in seat order and the player's own last, so that his lie on top;
// each chip three pixels above the one below, nudged sideways by a fixed
// jitter so the stack looks laid by hand; and the winning number's marker
// on top.

#include <vector>

#include "GameTables.h"

constexpr long kWqChipFaces = 5;
// The stack is cut here: a taller one would leave the part of the table
// that is drawn again around it.
constexpr long kWqMaxStackChips = 48;
constexpr long kWqChipRise = 3;

// How many chips of each face (0: 1, 1: 5, 2: 25, 3: 100, 4: 500) the stake
// cut to a whole number makes.
void xWqChipFaceCounts(double stake, long* counts);
// The sideways nudge of the k-th chip of a stack (k from 0).
long xWqChipJitter(long k);

struct TWqChip {
    long seat;
    long face; // the face's x in the seat's chip strip is face * (chip width + 1)
    long x; // the chip picture's top left
    long y;
};

// The chips of a position whose stack foot is (footX, footY), the seats'
// stakes in stakes[seat], the player's seat own (-1 for none); chipWidth by
// chipHeight pixels. *markerX, *markerY: where the marker would go on top
// (the next chip's place less the marker offsets).
std::vector<TWqChip> xWqStackChips(long footX, long footY, const double* stakes, long own, long chipWidth,
    long chipHeight, long markerOffsetX, long markerOffsetY, long* markerX, long* markerY);
