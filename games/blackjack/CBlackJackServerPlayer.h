#pragma once
// The blackjack server table's record of one seat (0 to 4) or of the dealer
// (5): two hands, the bets, the split and insurance state, the rules that
// belong to one seat, the intake of a bet, insurance, and the booking of the
// seat's hands into the player's account. The table owns six of them and
// calls them; the items they write go on the table's table node.
//
// Money: a hand's stake is booked exactly once, when the hand is settled,
// when it goes bust, or (by the table) when its player leaves the round:
// until then it is open. A booking the database refuses stops the hand: it is never
// booked or paid after that, and its player is told.

#include "CBlackJackHand.h"
#include "CBlackJackRules.h"

class CBlackJackServerTable;
class CCommNode;

// Where a hand's stake stands.
enum class EQjStake : long {
    Open = 0, // at stake in the round
    Booked = 1, // taken or settled
    Stopped = 2, // its booking was refused; it neither costs nor pays
};

class CBlackJackServerPlayer {
public:
    // table: the owning table (not owned); seat 0 to 4, 5 the dealer.
    CBlackJackServerPlayer(CBlackJackServerTable* table, long seat);

    // Zeroes bets, cards, flags, insurance, bust marks and stakes; the
    // current hand becomes 2.
    void ResetSeat();
    // Appends to the current hand; 0 (current error) when it holds 20 cards.
    long AddCard(long card);
    // The value (id % 13) of the n-th card (from 1) of hand 1 or 2; -1 when
    // the hand has fewer cards.
    long GetCardValue(long n, long handNo) const;
    void GetTotals(long* high, long* low) const { Current().Totals(high, low); }
    long GetCardCount() const { return Current().Count(); }
    TQjFinal FinalTotal() const;
    bool IsBlackjack() const;
    bool IsTripleSeven() const { return Current().IsTripleSeven(); }
    bool MayDouble() const;
    bool MaySplit() const { return CBlackJackRules::MaySplit(hand[0], split != 0); }
    // Splits the pair: hand 2 gets the second card, both keep one. 1 when
    // both were aces.
    long SplitHand();
    void MarkBust();
    bool AllHandsBust() const;
    // Bet hand 1 + bet hand 2, plus half of bet hand 1 when insured; kept in
    // totalBet.
    double TotalBet();
    // What the seat still has at stake: the open hands' bets and an
    // insurance stake not yet booked or won.
    double OutstandingBet() const;

    // The current hand: hand 2 when split and current, else hand 1.
    long CurrentHandNo() const { return split && currentHand == 2 ? 2 : 1; }
    CBlackJackHand& Current() { return hand[CurrentHandNo() - 1]; }
    const CBlackJackHand& Current() const { return hand[CurrentHandNo() - 1]; }
    double& CurrentBet() { return CurrentHandNo() == 2 ? betHand2 : betHand1; }
    bool CurrentBust() const { return bust[CurrentHandNo() - 1] != 0; }
    // A hand that still plays: not bust.
    bool HasLiveHand() const { return !bust[0] || (split && !bust[1]); }

    // A "QjPlayerBet" chunk of this seat, entered in the table node's
    // received packet.
    long GetIncomingBets();
    // The seat's "QjPlayerTableInfo" chunk; with packetFlag in a packet of
    // its own.
    long SendTableToPlayers(long packetFlag, long success);
    long SetInsurance(long answer);
    // The seat's "QjInsuranceWin" chunk in the packet being built.
    long SendInsurance(long pays);
    // Settles the current hand against the dealer's values: its booking and
    // its "QjPlayerWin" chunk in the packet being built.
    long SendWin(long dealerHigh, long dealerLow, long dealerCards);
    // The triple-seven bonus of the current hand: booked, and its
    // "QjPlayerWin" chunk in the packet being built.
    long SendWin();
    // The current hand went bust: its stake (and an insurance lost) is
    // booked now. 1 also when the booking was refused (the hand stops).
    long BookBust();

    // The record in the table's variable store, and back (0 when the stored
    // values do not make a record; nothing changes then).
    long Store();
    long Restore();

    // Fields, in order.
    double betHand1;
    double betHand2; // a copy of bet hand 1 made at the split
    double totalBet; // the last TotalBet
    long split;
    long currentHand; // 1 or 2; meaningful only with split
    long seatIndex;
    long finalFlag; // the "finalFlag" of the accepted bet
    CBlackJackHand hand[2];
    long insured;
    long answered; // the insurance offer was answered
    // The hand-1 bet when the insurance paid, minus half of it when lost,
    // else 0; booked with the seat's next booking and cleared then.
    double insuranceResult;
    long bust[2];
    EQjStake stake[2];
    // What the insurance cost (half the hand-1 bet when taken), until booked.
    double insuranceStake;

private:
    unsigned long PlayerId() const;
    // One settlement booking (cash - bet + win) of the current hand; on a
    // refusal the hand stops and the player is told. 1 when booked.
    long Book(double bet, double win, long winCode, const char* who);
    // The insurance part of the next booking: what it costs and what it pays.
    double InsuranceLoss() const { return insuranceResult < 0 ? -insuranceResult : 0.0; }
    double InsuranceWin() const { return insuranceResult > 0 ? insuranceResult : 0.0; }
    long AddWinChunk(double winAmount, long winCondition, long splitNo, bool full);
    // "Bet" and "BetHand2" in the chunk being built; the errors begin with who.
    long AddBetItems(CCommNode* node, const char* who) const;

    CBlackJackServerTable* m_table;
};
