#pragma once
// The boards of the keno room that the client's view draws into the room's
// picture: the sign (CKenoSign) on the far wall, the player's own window
// (CKenoDisplay) and the three small windows of the seats around him, left,
// middle and right (CKenoDisplay). The view places them, follows the table
// with them once a frame and takes the player's clicks on his own board.

#include "CKenoDisplay.h"
#include "CKenoSign.h"

// The small windows of the seats around the player.
constexpr long kQkScreenRemotes = 3;

class CKenoScreen {
public:
    CKenoSign sign;
    CKenoDisplay own;
    CKenoDisplay remote[kQkScreenRemotes];
};
