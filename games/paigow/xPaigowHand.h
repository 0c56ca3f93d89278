#pragma once
// Pai gow poker's hand rules, without a table: the cards with the joker,
// the form a hand takes in table messages, the ranking of two-card and
// five-card hands, the comparison of two set hands (ties go to the
// banker), the validity of a split, the check that a returned hand holds
// the dealt cards, the rearranging of a hand and the order in which a
// revealed five-card hand is laid out. None of them keeps state.
//
// Cards are ids 0 to 52 (GameTables.h); a set hand is 7 ids, positions 0-1
// the two-card hand and 2-6 the five-card hand. Functions that take cards
// expect ids of that range; ReadHandCards refuses anything else.

#include "GameTables.h"

class CCommNode;
class CKCBL;

// The rank value where straights and flushes are looked for: 2 to 13, the
// ace 14 and the joker 1.
inline long xQvRank(long card)
{
    if (card == kQvJoker)
        return kQvJokerRank;
    const long value = card % 13;
    return value == 0 ? kQvAce : value + 1;
}
// The rank value wherever pairs, high cards and tie-breaks count: the
// joker is an ace.
inline long xQvHighRank(long card)
{
    return card == kQvJoker ? kQvAce : xQvRank(card);
}
inline long xQvSuit(long card)
{
    return card == kQvJoker ? kQvJokerSuit : card / 13;
}
inline bool xQvIsCard(long id)
{
    return id >= 0 && id < kQvDeckCards;
}

// The value of a five-card hand: its class, two ranks that order hands of
// one class (see ClassifyHighHand), and for the tie-break the five ranks
// with the joker as an ace, highest first.
struct TQvHighValue {
    long code = kQvHighCard;
    long first = 0;
    long second = 0;
    long ranks[kQvHighCards] = {};
};

// Appends seven items "qvCard", one card id each, in hand order; 0 when an
// item cannot be added.
long WriteHandCards(CKCBL* packet, const long* cards);
// Reads seven items "qvCard" into cards: each is the next "qvCard" item from
// the current position on (never wrapping round to items before it), and
// the position moves past it. 0 when one is missing, holds no number or
// holds no card id, with the reason in the current error; cards may then
// be partly written.
long ReadHandCards(CKCBL* packet, long* cards);
// The same on the packet the node received last.
long ReadHandCards(CCommNode* node, long* cards);

// 1 when the returned cards are the dealt ones in any order (each dealt
// card used once), else 0.
long IsSameCards(const long* returned, const long* dealt);
// Moves the cards at positions first and second (0-6, different) to
// positions 0 and 1 in that order; the other five follow in their former
// order. Positions out of range or equal leave the hand as it is: 0.
long SetHandOrder(long first, long second, long* cards);
// Sorts count values from high to low in place; equal values keep their
// order.
void SortDescending(long count, long* values);

// 1 when the second two-card hand ranks strictly above the first (any pair
// above any two different cards; the joker is an ace), else 0.
long CompareLowHands(const long* first, const long* second);

// The five-card value from five rank values (the joker as 1) and suits.
// Straights and flushes: the joker completes a straight or a flush. The
// first rank of a straight is its highest card, one higher where the
// joker does not fill a gap (K-Q-J-10 and the joker is ace-high); of a
// straight flush the highest natural card. The ace-high straight ranks 15,
// the wheel 14, between ace-high and king-high; a wheel in one suit with a
// natural ace is a flush. 1 for a straight, flush or straight flush.
long ClassifyStraightFlush(const long* ranks, const long* suits, TQvHighValue* value);
// Groups of equal rank, the joker as an ace: five aces, four of a kind
// (first: its rank), full house (three, pair), three of a kind, two pairs
// (higher, lower), one pair, high card. Always 1.
long ClassifyPairs(const long* ranks, TQvHighValue* value);
// Straights and flushes first, then groups; 1 when the class is above a
// high card.
long ClassifyHighHand(const long* ranks, const long* suits, TQvHighValue* value);
// The same from five card ids.
long ClassifyHighCards(const long* cards, TQvHighValue* value);

// 1 when the second five-card hand ranks strictly above the first: the
// class, then the first and the second rank; straights of one rank tie;
// everything else by the five ranks with the joker as an ace.
long CompareHighHands(const long* first, const long* second);
// Compares another set hand with the banker's: 2 when it is strictly better
// in both parts, 1 when in neither (copies go to the banker), 0 otherwise.
// *highResult and *lowResult (either may be null) are 1 when its five-card
// or its two-card hand ranks strictly above the banker's.
long CompareHands(const long* banker, const long* other, long* highResult, long* lowResult);
// 1 when the five-card hand of a set hand ranks at least as high as its
// two-card hand, else 0.
long IsValidSplit(const long* hand);

// Lays out the five-card hand of a set hand (positions 2-6) in the order a
// revealed hand shows: the cards that make the hand first (the group of the
// first rank, then of the second, then the joker, then the rest from high
// to low; a straight from its top, the wheel's ace last and the joker in
// the place it fills). Cards of equal standing keep their order.
void SetDisplayOrder(long* hand);
