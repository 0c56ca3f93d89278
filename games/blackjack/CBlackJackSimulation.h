#pragma once
// Blackjack played headless at a table's rules, for the return to player:
// one seat bets 1 a round; each round deals from a full six-deck shoe in the
// server table's order (two cards to the seat, the dealer's up card, the
// face-down card), peeks under an ace or a ten, pays a blackjack at once,
// lets a strategy play the seat (never insured; a split hand plays hand 2
// first), plays the dealer and settles every hand by the table's rules,
// with the triple-seven bonus when the rules pay it.

#include <cstdint>

#include "CBlackJackRules.h"
#include "common/cards/CDeck.h"

// What a strategy sees of the hand it plays.
struct TQjView {
    long high; // totals as CalcHandTotals gives them
    long low;
    long cards;
    long pairPoints; // the points of a two-card pair, else 0
    bool mayDouble;
    bool maySplit;
    long dealerUp; // points of the dealer's up card, the ace 1
};

// A strategy answers with kQjActionHit, kQjActionStand, kQjActionDouble or
// kQjActionSplit; a double or split it may not make counts as a stand.
using TQjStrategy = long (*)(const TQjView& view);

// Hits below 17, stands from 17 on; never doubles or splits.
long xQjSimpleStrategy(const TQjView& view);
// The basic strategy for six decks, the dealer standing on soft 17 and
// peeking, doubling on any two cards and after a split, one split: a table
// of hard totals, soft totals and pairs against the up card.
long xQjBasicStrategy(const TQjView& view);

class CBlackJackSimulation {
public:
    // rules: the table's; copied.
    CBlackJackSimulation(const CBlackJackRules& rules, TQjStrategy strategy);

    // One round; the seat's net result in bets, the bonus included.
    double PlayRound();
    void Play(long rounds);

    long Rounds() const { return m_rounds; }
    // 1 plus the mean net result a round.
    double Return() const;
    double StandardError() const;

private:
    long Draw();
    // Plays hand `index` (0 or 1) until it stands, busts or doubles; adds
    // the bonus paid on its way.
    void PlayHand(int index);
    double SettleHand(int index) const;

    CBlackJackRules m_rules;
    TQjStrategy m_strategy;
    CDeck m_shoe;
    CBlackJackHand m_hands[2];
    CBlackJackHand m_dealer;
    double m_bets[2] = {};
    bool m_bust[2] = {};
    bool m_split = false;
    double m_bonus = 0;
    long m_rounds = 0;
    double m_sum = 0;
    double m_sumSquares = 0;
};
