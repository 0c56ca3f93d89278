#pragma once
// Test support of pai gow that its tests and tools share: hands written as
// text, a five-card classifier of its own (none of the game's code) to hold
// the game's against, and the checks of one hand through the house way.

#include <cstdint>
#include <string>
#include <vector>

// Card ids from text such as "As Kh Td 2c Jk": a value of A23456789TJQK
// and a suit of cdhs (clubs, diamonds, hearts, spades as the card sheet
// draws them) per card, "Jk" the joker; anything else is skipped.
std::vector<long> xQvCards(const std::string& text);
// The same text back, cards separated by blanks.
std::string xQvCardText(const long* cards, long count);

// The class of five cards (kQv... of GameTables.h) by a route of its own:
// groups by counting, straights by trying the joker in every window of
// five ranks, flushes by the naturals' suits; a wheel in one suit with a
// natural ace counts as a flush. *straightRank gets the rank of a straight
// or straight flush (ace-high 15, wheel 14; the joker raises a plain
// straight where it can, never a straight flush), else 0.
long xQvReferenceClass(const long* five, long* straightRank);

// What the house way did with a number of hands.
struct TQvHouseWayTally {
    uint64_t hands = 0;
    uint64_t ruleSpoilt = 0; // the rules named no two cards
    uint64_t ruleFouls = 0; // the rules named a split that fouls
    uint64_t failures = 0; // a split that fouls, lost a card, or (against the rules) is not the rules' sound one
    uint64_t fallbacksByKind[4] = {}; // spoilt or fouling rule splits by straight-and-flush kind
    long firstFailure[7] = {};
    long firstFallback[7] = {};

    void Add(const TQvHouseWayTally& other);
};

// Sets a copy of the dealt hand by the house way and checks it: SetHouseWay
// succeeds, the split is valid and holds the dealt cards; with
// againstRules also that it is the rules' own split (HouseWayRulePositions)
// whenever that one is sound, and the careful one otherwise. false on a
// failure.
bool xQvCheckHouseWay(const long* dealt, TQvHouseWayTally* tally, bool againstRules = false);
