#pragma once
// The server's history of a roulette table: each spin's number goes in front
// and the whole history goes into the spin packet.

#include "CRouletteHistoryLed.h"

class CKCBL;

class CRouletteServerHistoryLed : public CRouletteHistoryLed {
public:
    // Pushes the number and adds "WinHistoryArray" (the seventeen entries)
    // to the packet being built; 0 with the current error when the item
    // cannot be added (the number stays in the history).
    long AddWinNoToHistory(unsigned long number, CKCBL& packet);
};
