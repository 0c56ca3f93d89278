#pragma once
// One seven-card hand on its way through the rules of the house way: its
// ranks and suits, the two classifications, and the two cards the rules
// name. Used only by SetHouseWay and HouseWayRulePositions.
//
// The rules name cards by rank or kind; the picks turn them into positions
// in dealt order: "a card of rank x" is the first position of that rank not
// named yet (so a second card of one rank is the next one). The joker is no
// card of rank 14 unless a rule lets it count, and in the hands without a
// straight or flush a card of rank 14 may always be the joker, unless the
// rule asks for natural cards. A pick that finds no card spoils the choice.

#include "GameTables.h"
#include "xPaigowHouseWay.h"

// Two positions named for the two-card hand.
struct TQvChoice {
    long positions[kQvLowCards] = { -1, -1 };
    long count = 0;
    bool spoilt = false;

    void Add(long position);
    bool Complete() const { return !spoilt && count == kQvLowCards; }
};

class CPaigowHouseWayHand {
public:
    explicit CPaigowHouseWayHand(const long* cards);

    // Runs the rules; true with the two positions when they name two
    // different cards of the hand.
    bool Choose(long* first, long* second);
    // The straight-and-flush kind of the seven cards (kQvRun...).
    long RunKind() const { return m_run.kind; }

private:
    // The rules of each kind of hand.
    void ChooseByKind();
    void ChooseGroups(); // no straight, no flush
    void ChooseStraight(); // a straight, no flush
    void ChooseFlush(); // a flush, no straight
    void ChooseStraightAndFlush(); // both

    // Shared steps of the straight rules.
    void StraightAndPair(long pair, bool flushKind);
    void TwoPairsBySingles(long high, long low, bool naturalLowPair);
    void StraightOrFlush(bool onePair);
    void OnePairStraightFlush(long pair);
    void AcesOverStraightFlush();
    // The two cards whose absence keeps the flush (the flush count decides).
    void FlushFront(TQvChoice& c) const;

    // Picks into a choice (the committed one unless given).
    void Rank(TQvChoice& c, long rank) const;
    void Natural(TQvChoice& c, long rank) const;
    void AceOrJoker(TQvChoice& c) const;
    void Pair(TQvChoice& c, long rank) const;
    void NaturalPair(TQvChoice& c, long rank) const;
    void Joker(TQvChoice& c) const;
    void OffSuit(TQvChoice& c, long count, bool jokerIncluded) const;
    void OffSuitOfRank(TQvChoice& c, long rank, long count) const;
    void LastOffSuitOfRank(TQvChoice& c, long rank) const;
    void Rank(long rank) { Rank(m_choice, rank); }
    void Natural(long rank) { Natural(m_choice, rank); }
    void Pair(long rank) { Pair(m_choice, rank); }
    void NaturalPair(long rank) { NaturalPair(m_choice, rank); }
    void Joker() { Joker(m_choice); }
    void OffSuit(bool jokerIncluded) { OffSuit(m_choice, 2, jokerIncluded); }

    // The ace rule of a flush with one pair (GameTables.h).
    static bool AceOverFlush(long x1, long pair, long e);

    // Questions about the hand.
    bool Named(const TQvChoice& c, long position) const;
    // The five cards outside a complete choice make a straight / are all of
    // the flush suit or the joker.
    bool RestIsStraight(const TQvChoice& c) const;
    bool RestIsSuited(const TQvChoice& c) const;
    bool IsFlushSuit(long position) const { return m_suit[position] == m_flushSuit; }
    long FirstOfRank(long rank) const;
    long CountOfRank(long rank) const;
    bool HasNaturalAceOfFlushSuit() const;
    // The second-highest rank a king of the flush suit, or a queen of it
    // with a ten or jack of it third.
    bool FlushSuitedHighCards() const;
    // The rank of the first (last) card that is neither of rank `notRank`,
    // nor of the flush suit, nor the joker; 0 when there is none.
    long FirstLooseRank(long notRank) const;
    long LastLooseRank(long notRank) const;
    // Ranks of the sorted hand (the joker as 1) that are neither of the two
    // ranks given nor the joker, from high to low: the n-th, or 0.
    long RankOutside(long a, long b, long n) const;
    // The singles of the group classification (ranks held once, the joker
    // as an ace), from high to low: the n-th, or 0.
    long Single(long n) const;
    long HighRankAt(long position) const;

    const long* m_cards;
    long m_rank[kQvHandCards]; // the joker 1
    long m_suit[kQvHandCards];
    long m_s[kQvHandCards]; // sorted, the joker 1 and last
    long m_t[kQvHandCards]; // sorted, the joker an ace
    long m_count[kQvAce + 1] = {}; // cards of each rank, the joker an ace
    long m_jokerAt = -1;
    bool m_joker = false;
    // In the hands without straight or flush a card of rank 14 may be the
    // joker.
    bool m_jokerIsAce = false;
    long m_flushSuit = -1;
    long m_flushCount = 0;
    TQvGroups m_groups;
    TQvRunRecord m_run;
    TQvChoice m_choice;
};
