#pragma once
// The shoe of a mini baccarat table: six decks of card ids and the position
// at which the cut card comes out. A new shoe (NewShoe) is dealt until the
// card at the cut position is drawn; the round in progress then finishes
// from the same shoe, and the table cuts a new one before its next round.
// The cut card's place that a player chooses is shown only: the draws and
// the cut position do not depend on it.

class CDeck;

class CMiniBaccaratShoe {
public:
    CMiniBaccaratShoe();
    ~CMiniBaccaratShoe();
    CMiniBaccaratShoe(const CMiniBaccaratShoe&) = delete;
    CMiniBaccaratShoe& operator=(const CMiniBaccaratShoe&) = delete;

    // The deck to deal from instead of a CDeck (tests deal a known order this
    // way); taken over. Before Init.
    void SetDeck(CDeck* deck);
    // The deck made (when none was given) and filled with the six decks; the
    // shoe is not valid until NewShoe. 0 with the current error.
    long Init();
    // A full shoe, shuffled, with a new cut position (225 to 274 cards drawn,
    // by xRand). 0 with the current error.
    long NewShoe();
    // The next card's id, -1 when the shoe gives none. Drawing the card at
    // the cut position spends the shoe (valid 0).
    long DrawCard();

    CDeck* deck = nullptr; // owned
    long cardsDrawn = 0;
    long cutPosition = 0;
    long valid = 0;
};
