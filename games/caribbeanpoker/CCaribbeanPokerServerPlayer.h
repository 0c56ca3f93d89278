#pragma once
// The caribbean stud server table's record of one seat (0 to 4) or of the
// dealer (5): the ante, the jackpot side bet, the call-or-fold decision,
// five cards and the wins of the round. It holds the rules that belong to
// one seat: the intake of a bet, the evaluation against the dealer, the pay
// table of the call, the payout limit, the jackpot side bet, the booking
// into the player's account and the seat's settlement item. The table owns
// six of them and calls them; the items they write go on the table node.
//
// Money: a seat's round is settled by exactly one booking (the ante, the
// call and the jackpot bet against everything won, the jackpot's win
// included). A booking the database refuses pays nothing: the seat is then
// reported as lost with no win, and its player is told.

#include "CBetLimitTexts.h"
#include "CCaribbeanPokerRules.h"

class CCaribbeanPokerServerTable;
class CPokerCalc;

class CCaribbeanPokerServerPlayer {
public:
    // table: the owning table, calc: its evaluator (neither owned); seat 0
    // to 4, 5 the dealer.
    CCaribbeanPokerServerPlayer(CCaribbeanPokerServerTable* table, CPokerCalc* calc, long seat);

    // Zeroes the bets, decision, marks, wins, cards and the fold.
    void ResetSeat();
    // Appends a card; 0 (current error) when the record holds five.
    long AddCard(long card);
    // The ante, plus the jackpot bet when placed (the call not counted);
    // kept in totalBet.
    double TotalBet();
    // What the seat has at stake in the round: the ante (three antes once
    // called) and the jackpot bet; 0 once settled or without a final bet.
    double Stake() const;
    bool HasJackpotBet() const { return xVqHasJackpotBet(bonus); }

    // Evaluates the five cards: the category; with sorted the cards in the
    // evaluator's order (most significant last), with qualifies the
    // dealer's qualification. -1 with the current error when the cards do
    // not make a hand.
    long EvaluateHand(long* score, long* kicker, long* sorted, long* qualifies);
    // Writes the cards back in the evaluator's order.
    long SortHand();

    // A "VqPlayerBet" chunk of this seat, entered in the table node's
    // received packet.
    long GetIncomingBets();
    // The seat's "VqPlayerTableInfo" chunk; with packetFlag in a packet of
    // its own.
    long SendTableToPlayers(long packetFlag, long success);
    // Evaluates a called seat against the dealer and books it.
    long CalcWin(CCaribbeanPokerServerPlayer& dealer);
    // Books a folded seat: the ante and the jackpot bet are lost.
    long SetBust();
    // The seat's "VqPlayerWin" chunk in the packet being built.
    long SendWin();
    // The jackpot side bet's win for the category (0 for none).
    double PayJackpot(long category) const;

    // The record in the table's variable store, and back (0 when the stored
    // values do not make a record; nothing changes then).
    long Store();
    long Restore();

    // Fields, in order.
    double ante;
    long bonus; // 2 or 3: the jackpot side bet is placed
    long decision; // kVqActionNone, kVqActionCall or kVqActionFold
    long settlementMark; // set for the seats in the round when it is evaluated
    long winCondition;
    double anteWin; // net amounts once settled
    double betWin;
    double jackpotWin;
    double totalBet; // the last TotalBet
    long seatIndex;
    long finalFlag; // the "finalFlag" of the accepted bet
    long cards[kVqHandCards];
    long cardCount;
    long folded;
    long settled; // the round's booking is done (or was refused)

private:
    unsigned long PlayerId() const;
    // The one booking of the seat's round: stake against win; 1 when booked.
    long Book(double stake, double win, const char* who);

    CCaribbeanPokerServerTable* m_table;
    CPokerCalc* m_calc;
    CBetLimitTexts m_limits;
};
