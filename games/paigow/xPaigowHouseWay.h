#pragma once
// The house way: the fixed strategy by which the pai gow server sets a
// seven-card hand (the dealer's, and any hand whose player left it to the
// house). It does not search the 21 splits: it classifies the seven cards
// by groups of equal rank and by straights and flushes, and a rule for
// each combination names the two cards of the two-card hand. A split that
// would foul (a two-card hand above the five-card hand), or rules that name
// no two cards, never reach the table: the house then keeps the straight or
// flush the cards hold behind and puts the best two cards that allows in
// front. None of the functions keeps state.
//
// Ranks here are 2 to 14 with the joker as 1 (xQvRank), suits 0 to 4.

#include "GameTables.h"

// The group classification of seven ranks (the joker as an ace): code
// kQvGroup... and two ranks (see GameTables.h and ClassifySevenPairs).
struct TQvGroups {
    long code = kQvGroupNone;
    long first = 0;
    long second = 0;
};

// The straight-and-flush record of seven cards: a kind (kQvRun...) and up
// to seven values whose meaning depends on it:
//   straight:          run length L, run top T, joker role J (0 none, 1 not
//                      filling a gap, 2 filling one), outside ranks O1, O2
//   flush:             flush count C (the joker included), flush suit F,
//                      joker present (0, 1)
//   straight and flush: F, T, mark M (0 no joker and no straight flush, 1
//                      the joker and none, 2 a straight flush without the
//                      joker, 3 one with it), C, L, O1, O2 (O2 reads 1 when
//                      L is not 5 and the joker fills a gap)
// O1 and O2 are ranks the run does not use, 0 when there is none.
struct TQvRunRecord {
    long kind = kQvRunNone;
    long values[kQvRunValues - 1] = {};
};

// Where a house-way split came from.
enum class EQvHouseWaySplit {
    Rules, // the rules' own split
    RulesNamedNone, // the careful split: the rules named no two cards
    RulesFouled, // the careful split: the rules' split fouls
};

// Sets the hand (seven distinct card ids, at most one joker) by the house
// way: positions 0 and 1 then hold the two-card hand (its higher card
// first), the other five follow in their dealt order. *how (when given)
// says where the split came from. A hand that is not seven such cards is
// left as it is: 0 with the reason in the current error.
long SetHouseWay(long* cards, EQvHouseWaySplit* how = nullptr);
// The two positions the rules of the house way name for the two-card hand,
// before any check: 1, or 0 when they name no two different cards of the
// hand. For the tools that hold the rules against their safety net.
long HouseWayRulePositions(const long* cards, long* first, long* second);

// Groups of equal rank among seven ranks (the joker as an ace): the
// largest group decides, ties to the higher rank.
void ClassifySevenPairs(const long* ranks, TQvGroups* groups);
// Straights and flushes among seven cards (ranks with the joker as 1).
void AnalyseSevenStraightFlush(const long* ranks, const long* suits, TQvRunRecord* record);
// Five ranks sorted from high to low, the joker last: 1 when they make a
// straight (the ace high or low; the joker fills one place), else 0.
long IsFiveStraight(const long* ranks);
// Seven ranks sorted from high to low: the first of s1 ... s6 whose removal
// leaves the other five of them a straight, else 0.
long FindStraightLeftover(const long* sorted);
// Two pairs high > low with singles x >= y (the joker as an ace): 1 to play
// the low pair as the two-card hand, 0 to keep both pairs together and
// play the singles.
long SplitTwoPairs(long high, long low, long x, long y);
