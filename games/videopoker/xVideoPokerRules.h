#pragma once
// Video poker's rules without a table: the win id of a final hand and what
// it pays. The server machine and the simulation value hands with them.

class CPokerCalc;

// The win id of five card ids: the poker category of the hand, with a high
// card and a pair below jacks made 0 (no pay). Ids outside a deck give 0.
long xQfEvaluateHand(CPokerCalc& calc, const long* cards);

// The coins a win id pays for a bet of 1 to 5 coins; 0 with "CQFServerMachine::
// GetWonCoins(), illegal winID!" or "... illegal bet!" outside the table.
long xQfWonCoins(long winId, long coins);
