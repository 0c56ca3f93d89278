#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The poker evaluator of up to seven cards. The best hand is expressed as a
// category and a score so that hands compare as plain integers: a higher
// score is the better hand, and of two equal scores the higher kicker score
// (GetRestValue) wins; equal score and kicker score is a tie.

#include <cstdint>

// One card: suit 0 to 3 and value 0 to 12 (0 the ace, 1 the two, ..., 9 the
// ten, 10 the jack, 11 the queen, 12 the king), as in a card id
// (suit = id / 13, value = id % 13).
struct cardarray {
    int32_t suit;
    int32_t value;
};

// Categories, worst to best. "Nothing" holds no card of jack or better.
constexpr long kPokerNothing = 0;
constexpr long kPokerHighCard = 1;
constexpr long kPokerPair = 2;
constexpr long kPokerTwoPairs = 3;
constexpr long kPokerThreeOfAKind = 4;
constexpr long kPokerStraight = 5;
constexpr long kPokerFlush = 6;
constexpr long kPokerFullHouse = 7;
constexpr long kPokerFourOfAKind = 8;
constexpr long kPokerStraightFlush = 9;
constexpr long kPokerRoyalFlush = 10;

// Inside an evaluation the ace has the value 13 (0 again once BestHand
// returns, and 0 while it is the low card of the five-high straight). A card's
// bit is 1 << value. Scores are the category value (GetHandValue) plus the
// bits of the cards that make the hand, except the full house, which adds
// (value of its three << 4) + value of its pair: bit sums cannot order a
// three before a pair within the room one category leaves.
//
// Two ways reach the same results: an evaluator of this class itself finds
// them from the cards as bit masks (xPokerMasks.h; seven cards through the
// tables of xPokerTables.h, filled from those masks) and sorts the cards for
// GetSortedCards only when asked; a derived evaluator, which may replace
// HandCompare, always gets the list and the steps below.
class CPokerCalc {
public:
    static constexpr long kMaxCards = 7;

    CPokerCalc();
    virtual ~CPokerCalc() = default;

    // Evaluates count (0 to 7) cards and returns the score; the category goes
    // to *category when given. A nonzero flag evaluates only the cards at
    // positions 2 to 5 that exist. A bad count or card is refused through the
    // current error: category 0, score 0, nothing evaluated.
    long BestHand(const cardarray* cards, long count, long* category, long flag);
    // Copies the evaluated cards, ranking cards first, aces as 0, into out
    // (room for kMaxCards); returns their number.
    long GetSortedCards(cardarray* out) const;
    // Kicker score of the last evaluation.
    long GetRestValue() const { return m_restValue; }
    // The card bit of a value 0 to 13 (0 outside); the suit plays no part.
    static long GetCardValue(long value, long suit);
    // No names are kept: always null.
    const char* HandName(long category) const;
    // Whether the tables of the seven-card evaluation exist. The first
    // evaluation of seven cards without the flag builds them, which takes
    // longer than a frame; other evaluations never read them and leave
    // them unbuilt.
    static bool SevenCardTablesBuilt();

protected:
    // Evaluates the list set up by BestHand, sets the score and the kicker
    // score and returns the category. A derived evaluator may replace it with
    // its own sequence of the steps below, on the same list and score.
    virtual long HandCompare();

    // By suit, then by value, both descending (stable).
    void SortByType();
    // Positions from `from` to the end by value, descending (stable).
    void SortByValue(long from);
    long CardSameValue(long i, long j) const;
    // The category value: 0x80000 << (category - 1) for 1 to 10, else 0.
    static long GetHandValue(long category);
    long GetSortedCardValue(long position) const;
    // Turns the seven entries of list left by n (1 to 5), then closes up.
    static void PlaceFirst(cardarray** list, long n);
    // Moves the filled entries of a seven-entry list to its front, in order.
    static void RemoveNull(cardarray** list);

    // The tests, each on the list as the step before left it (see HandCompare).
    long IsFlush();
    long IsStraight(cardarray** list, long count);
    long IsRoyal();
    long IsFourOfAKind();
    long IsThreeOfAKindOrHouse(long& house);
    long GetHighestPair(long& bits, long& position, long three) const;
    long IsPairs();
    long IsHighCard();

    // Straight test over the distinct values, the ace also tried low; on
    // success the list becomes the distinct values (straight first) followed
    // by the other cards.
    long IsStraightOfValues();
    // Closes up the list and sets the kicker score for the category.
    void SetRestValue(long category);

    long m_score = 0;
    long m_restValue = 0;
    // The evaluated copy of the cards and the working order of references to
    // them; entries from m_listCount on are null.
    cardarray m_cards[kMaxCards] = {};
    cardarray* m_list[kMaxCards] = {};
    long m_listCount = 0;
    long m_cardCount = 0;
    // Set when the bit masks found the score: the list is not sorted then,
    // and GetSortedCards works the order out from the cards (the list's
    // cards start at position m_listFirst of them).
    bool m_orderPending = false;
    long m_listFirst = 0;

private:
    // BestHand beyond seven cards for this class itself.
    [[gnu::noinline]] long BestHandOfAnyKind(const cardarray* cards, long count, long* category, long flag);
    // The step-by-step evaluation: copies the cards with aces as 13, sets up
    // the list (all cards, or with the flag those at positions 2 to 5), calls
    // HandCompare and gives the aces back their 0; the category.
    long EvaluateList(const cardarray* cards, long count, long flag);
    // Refuses the first bad card through the current error.
    bool CardsValid(const cardarray* cards, long count);
    long FlushCategory(long flushCount);
    void SetAces(int32_t from, int32_t to);
    // Moves the listed positions to the front in the given order; the other
    // cards follow in their order.
    void BringFirst(const long* positions, long n);
};

COMMON_PUBLIC_END
