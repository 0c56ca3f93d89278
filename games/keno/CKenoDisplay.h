#pragma once
// A player window's board in the keno room: the board of the 80 numbers
// (CKenoDisplayNumbers) with the window's six digit panels (the pay table's
// hits, payout, bet and won, the hits' rounds and hits). The player's own
// window prints them; the three small windows of the seats around him show
// their boards alone.

#include "CKenoDisplayNumbers.h"
#include "CKenoDisplayPanel.h"

// A player window's digit panels, in the order of their resource strings.
enum EQkPanel : long {
    kQkPanelPayHits = 0,
    kQkPanelPayout = 1,
    kQkPanelBet = 2,
    kQkPanelWon = 3,
    kQkPanelRounds = 4,
    kQkPanelHits = 5,
    kQkPanels = 6,
};

class CKenoDisplay : public CKenoDisplayNumbers {
public:
    CKenoDisplayPanel panels[kQkPanels];
};
