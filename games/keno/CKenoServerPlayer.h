#pragma once
// A keno seat as the server table keeps it: the seat record and the table it
// belongs to (for the game store).

#include "CKenoPlayer.h"

class CKenoServer;

class CKenoServerPlayer : public CKenoPlayer {
public:
    CKenoServer* server = nullptr; // not owned
};
