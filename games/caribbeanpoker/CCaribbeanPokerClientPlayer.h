#pragma once
// The client's record of one caribbean stud seat (0 to 4) or of the dealer
// (record 5): the seat's bets and wins of the round as the player places them
// and the server reports them, the rebet of the last round, and the seat's
// cards (its pocket: up to five card ids, the top card last). Once bound to
// the card table's pocket of the same number, every change of the cards is
// made on that pocket too, which draws them; the pocket stays the card
// table's.

#include "GameTables.h"
#include "common/cards/CPokerCalc.h"

class CCaribbeanPokerClientTable;
class CPocket;

// Jackpot states of a seat (the "Bonus" of its bet).
constexpr long kVqJackpotNone = -1; // no jackpot bet
constexpr long kVqJackpotSkipped = 1; // no jackpot bet this round (bets over)
constexpr long kVqJackpotPlaced = 2;
constexpr long kVqJackpotDropped = 3; // the coin went into its slot

class CCaribbeanPokerClientPlayer {
public:
    void Bind(CCaribbeanPokerClientTable* table, long pocket, long dealer);
    void ResetSeat();

    // The table's jackpot bet while the seat holds one, else 0.
    double SeatJackpotBet() const;
    // The ante, three antes once called, plus the jackpot bet when asked;
    // kept in total.
    double SeatTotalBet(long withJackpot);
    double SeatWinTotal() const { return anteWin + callWin; }
    void SaveOldBet();

    // The pocket's five cards evaluated (category out; 0 with fewer cards):
    // sorted gets the cards in the evaluator's order (the best card first),
    // qualifies whether the hand qualifies the dealer.
    long EvaluateHand(long* score, long* kicker, long* sorted, long* qualifies);
    // The pocket's cards in the evaluator's order, the best card last.
    long SortHandCards();

    // The pocket. Card numbers count from 1.
    long AddCard(long id);
    long ChangeCard(long number, long id);
    long GetCard(long number) const;
    long GetTopCard() const { return cardCount ? cards[cardCount - 1] : -1; }
    long GetNumCards() const { return cardCount; }
    void RemoveCard();
    void RemoveCards();
    void BindPocket(CPocket* cardPocket) { m_pocket = cardPocket; }
    CPocket* GetPocket() const { return m_pocket; }

    double ante = 0;
    double confirmedAnte = 0;
    double anteWin = 0;
    double callWin = 0;
    long winCondition = 0;
    double oldAnte = 0;
    long oldJackpotState = kVqJackpotNone;
    long liveMoney = 1;
    long jackpotState = kVqJackpotNone;
    long called = 0;
    long status = 0;
    long folded = 0;
    double total = 0;
    long dealer = 0;
    long pocket = 0;
    long cards[kVqHandCards] = {};
    long cardCount = 0;

private:
    CCaribbeanPokerClientTable* m_table = nullptr;
    CPokerCalc m_calc;
    CPocket* m_pocket = nullptr;
};
