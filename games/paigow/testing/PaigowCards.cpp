// Test support of pai gow: card texts, a reference classifier and the
// house-way checks.
#include "PaigowCards.h"

#include <algorithm>

#include "GameTables.h"
#include "xPaigowHand.h"
#include "xPaigowHouseWay.h"

// Turns card text into ids and back, classifies five cards by plain counting, and runs a dealt
// hand through the house way while keeping a tally. An id is suit * 13 + value with the ace as
// value 0, and kQvJoker stands apart; the text functions and the classifier all rest on this
// layout. xQvCheckHouseWay sets copies of the dealt hand and writes what it finds to the caller's
// tally. Add joins two tallies and keeps the receiver's own sample hands where it has them.
std::vector<long> xQvCards(const std::string& text)
{
    static const std::string kValues = "A23456789TJQK";
    // The card sheet's rows: clubs, diamonds, hearts, spades.
    static const std::string kSuits = "cdhs";
    std::vector<long> ids;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // Tested before the tables, because J is a value but k is no suit, so the joker would
        // otherwise be skipped. Unknown characters move the scan on by one, a card by two: "As Kh"
        // gives 39 and 38.
        if (text.compare(i, 2, "Jk") == 0) {
            ids.push_back(kQvJoker);
            ++i;
            continue;
        }
        const size_t value = kValues.find(text[i]);
        const size_t suit = kSuits.find(text[i + 1]);
        if (value == std::string::npos || suit == std::string::npos)
            continue;
        ids.push_back(static_cast<long>(suit * 13 + value));
        ++i;
    }
    return ids;
}

std::string xQvCardText(const long* cards, long count)
{
    static const char kValues[] = "A23456789TJQK";
    static const char kSuits[] = "cdhs";
    std::string text;
    for (long i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        if (cards[i] == kQvJoker) {
            text += "Jk";
        } else if (cards[i] >= 0 && cards[i] < kQvJoker) {
            text += kValues[cards[i] % 13];
            text += kSuits[cards[i] / 13];
        } else {
            // A negative id or one above the joker is marked here instead of indexing the tables;
            // xQvCards skips the mark when it reads the text back.
            text += "??";
        }
    }
    return text;
}

long xQvReferenceClass(const long* five, long* straightRank)
{
    // Natural ranks 2-14 and suits; the joker apart.
    int count[15] = {};
    bool rankSeen[15] = {};
    int suitSeen = -1;
    bool oneSuit = true;
    bool joker = false;
    int naturals = 0;
    for (long i = 0; i < 5; ++i) {
        if (five[i] == kQvJoker) {
            joker = true;
            continue;
        }
        const int value = static_cast<int>(five[i] % 13);
        // The ace has value 0 and becomes 14; a two has value 1 and becomes 2, a king 12 and
        // becomes 13.
        const int rank = value == 0 ? 14 : value + 1;
        const int suit = static_cast<int>(five[i] / 13);
        ++count[rank];
        rankSeen[rank] = true;
        ++naturals;
        if (suitSeen < 0)
            suitSeen = suit;
        else if (suit != suitSeen)
            oneSuit = false;
    }
    // The joker completes straights and flushes, otherwise it is an ace.
    int groups[15];
    // The straight test needs the naturals alone, so count stays without the joker and groups gets
    // it as an ace: A A K K Jk gives three aces and two kings, a full house.
    std::copy(count, count + 15, groups);
    if (joker)
        ++groups[14];
    int largest = 0, pairs = 0, threes = 0;
    for (int rank = 2; rank <= 14; ++rank) {
        largest = std::max(largest, groups[rank]);
        pairs += groups[rank] == 2;
        threes += groups[rank] == 3;
    }
    // Straights: of the windows of five ranks (the ace also as 1) that hold
    // every natural, the joker filling what is missing, the one that ranks
    // highest (the wheel ranks above every straight but the ace-high one).
    auto rankOf = [](int top) { return top == 14 ? 15L : top == 5 ? 14L : static_cast<long>(top); };
    int windowTop = 0;
    bool distinct = true;
    for (int rank = 2; rank <= 14; ++rank)
        distinct = distinct && count[rank] <= 1;
    if (distinct) {
        // 5 6 7 8 Jk fits the windows up to 8 and up to 9, and 9 wins. 2 3 4 5 Jk fits those up to
        // 5 and up to 6, and the wheel wins with 14 against 6.
        for (int low = 1; low <= 10; ++low) {
            int inside = 0;
            for (int r = low; r < low + 5; ++r)
                inside += rankSeen[r == 1 ? 14 : r];
            if (inside == naturals && (!windowTop || rankOf(low + 4) > rankOf(windowTop)))
                windowTop = low + 4;
        }
    }
    const bool flush = oneSuit;
    const bool straight = windowTop > 0;
    const bool naturalAce = rankSeen[14];
    const bool wheelOnly = windowTop == 5;
    if (straightRank)
        *straightRank = 0;
    if (largest == 5)
        return kQvFiveAces;
    // A 2 3 4 5 in one suit fails this test and falls through to the flush with rank 0. 2 3 4 5 Jk
    // has no natural ace and passes; its highest natural, 5, gives 14.
    if (flush && straight && !(wheelOnly && naturalAce)) {
        // A straight flush ranks by its highest natural card.
        int highest = 0;
        for (int rank = 14; rank >= 2 && !highest; --rank)
            if (rankSeen[rank])
                highest = rank;
        if (straightRank)
            *straightRank = rankOf(highest);
        return kQvStraightFlush;
    }
    if (largest == 4)
        return kQvFourOfAKind;
    if (threes && pairs)
        return kQvFullHouse;
    if (flush)
        return kQvFlush;
    if (straight) {
        if (straightRank)
            *straightRank = rankOf(windowTop);
        return kQvStraight;
    }
    if (threes)
        return kQvThreeOfAKind;
    if (pairs >= 2)
        return kQvTwoPairs;
    return pairs ? kQvOnePair : kQvHighCard;
}

void TQvHouseWayTally::Add(const TQvHouseWayTally& other)
{
    // The samples go first: a zero counter is the sign that this tally has no sample yet, so
    // adding the counters earlier would lose the other's hand.
    if (!failures && other.failures)
        std::copy(other.firstFailure, other.firstFailure + 7, firstFailure);
    if (!ruleSpoilt && !ruleFouls && (other.ruleSpoilt || other.ruleFouls))
        std::copy(other.firstFallback, other.firstFallback + 7, firstFallback);
    hands += other.hands;
    ruleSpoilt += other.ruleSpoilt;
    ruleFouls += other.ruleFouls;
    failures += other.failures;
    for (int i = 0; i < 4; ++i)
        fallbacksByKind[i] += other.fallbacksByKind[i];
}

bool xQvCheckHouseWay(const long* dealt, TQvHouseWayTally* tally, bool againstRules)
{
    ++tally->hands;
    long hand[kQvHandCards];
    std::copy(dealt, dealt + kQvHandCards, hand);
    EQvHouseWaySplit how = EQvHouseWaySplit::Rules;
    // The split is looked at only after SetHouseWay has succeeded. how starts as Rules, so a
    // fallback is counted only when the call reports one.
    bool ok = SetHouseWay(hand, &how) && IsValidSplit(hand) && IsSameCards(hand, dealt);
    if (how != EQvHouseWaySplit::Rules) {
        if (!tally->ruleSpoilt && !tally->ruleFouls)
            std::copy(dealt, dealt + kQvHandCards, tally->firstFallback);
        ++(how == EQvHouseWaySplit::RulesFouled ? tally->ruleFouls : tally->ruleSpoilt);
        long ranks[kQvHandCards];
        long suits[kQvHandCards];
        for (long i = 0; i < kQvHandCards; ++i) {
            ranks[i] = xQvRank(dealt[i]);
            suits[i] = xQvSuit(dealt[i]);
        }
        TQvRunRecord run;
        AnalyseSevenStraightFlush(ranks, suits, &run);
        // The kind comes from the dealt cards, not from the split, and indexes four counters, so
        // it has to stay within 0 to 3.
        ++tally->fallbacksByKind[run.kind];
    }
    if (againstRules) {
        long first = -1;
        long second = -1;
        long ruled[kQvHandCards];
        std::copy(dealt, dealt + kQvHandCards, ruled);
        // The rules' split is worked out a second time, apart from SetHouseWay. Positions that
        // SetHandOrder refuses count as none named.
        const bool named = HouseWayRulePositions(dealt, &first, &second) && SetHandOrder(first, second, ruled);
        const bool sound = named && IsValidSplit(ruled);
        const EQvHouseWaySplit expected = !named ? EQvHouseWaySplit::RulesNamedNone
            : sound                            ? EQvHouseWaySplit::Rules
                                               : EQvHouseWaySplit::RulesFouled;
        // The cards are compared in order, and only for a sound split; after a fallback the
        // reported reason is what has to match.
        ok = ok && how == expected && (!sound || std::equal(hand, hand + kQvHandCards, ruled));
    }
    if (!ok) {
        if (!tally->failures)
            std::copy(dealt, dealt + kQvHandCards, tally->firstFailure);
        ++tally->failures;
    }
    return ok;
}
