#pragma once
// The poker reel machine's hand classes: five cards that may repeat (the
// reels show cards of several decks, so two cards of one value and one suit
// are the same card twice), valued into the fifteen classes of GameTables.h.
// The framework's evaluator calls it through BestHand (the category is the
// class); Classify values card ids directly.

#include "common/cards/CPokerCalc.h"

class CMLSlotHandCalc : public CPokerCalc {
public:
    // The class of five cards (suit 0 to 3, value 0 to 12 with the ace 0, or
    // 13 for the ace as BestHand hands it over).
    static long ClassifyCards(const cardarray* cards);
    // The class of five card ids (suit = id / 13, value = id % 13).
    static long Classify(const long* ids);

protected:
    long HandCompare() override;
};
