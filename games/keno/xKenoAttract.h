#pragma once
// The light that runs over a free seat's board to invite a player: a short
// row of lit numbers that snakes along the board, left to right on the
// first row, right to left on the second and so on, and starts again at
// the top when its head has left the last row.

#include <cstdint>

// The lit numbers of the run, its head first.
constexpr unsigned long kQkAttractLength = 6;
// Steps of one whole run: the head passes every number, then the tail
// leaves the board.
constexpr unsigned long kQkAttractSteps = 80 + kQkAttractLength;

// The board's index (0 to 79) at place p (0 to 79) of the snake's path.
unsigned long xQkAttractPathIndex(unsigned long place);

// Whether number index i (0 to 79) is lit at the run's step (any count;
// the run repeats every kQkAttractSteps steps).
bool xQkAttractLit(uint32_t step, unsigned long index);
