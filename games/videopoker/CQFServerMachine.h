#pragma once
// The server half of one video poker machine: a hand of jacks or better in
// two steps. The deal takes the stake (booked at once) and deals five cards
// from the machine's own deck, shuffled for every hand; the draw replaces
// the cards not held with the next cards of the same deck, values the hand
// and books the win. A player who goes between the two has his hand drawn
// with the holds he last sent (none: five new cards) and its win booked: his
// stake never comes back by leaving. Only a hand whose client crashed and
// whose round was stored for a restore stays open, for the restore.

#include <memory>

#include "GameTables.h"
#include "common/game/machine/CMachineServerBase.h"

class CDeck;
class CPokerCalc;
class CQFServerTable;

class CQFServerMachine : public CMachineServerBase {
public:
    CQFServerMachine(CQFServerTable& table, long seat, CPokerCalc& calc);
    ~CQFServerMachine() override;

    // Also makes the deck on the first call ("CQFServerMachine::Clear(),
    // unable to create deck!" and 0 when it cannot be made).
    long Clear() override;
    void Leave() override;
    long OpenStake() const override { return state == kQfStateDealt ? bet : 0; }
    bool MayCashOut() const override { return state != kQfStateDealt; }

    EMachineAct DealFirst(long coins);
    // The holds last sent; with `draw` the hand's draw.
    EMachineAct Hold(long flags, long draw);
    EMachineAct DealFinal(long flags);

    // The win id of five card ids; the coins a win id pays for a bet (0 with
    // an error text for an id or a bet outside the table).
    long EvaluateHand(const long* cards) const;
    static long GetWonCoins(long winId, long coins);

    long cards[kQfHandCards];
    long holds = 0;
    // Set while the hand is drawn but its win not yet booked: the next draw
    // books these cards again instead of drawing new ones.
    long drawn = 0;

protected:
    long LastState() const override { return kQfStateDealt; }
    long MaxBet() const override { return kQfMaxBet; }
    long StoreGame() override;
    long ReadGame() override;
    void TakeGame() override;
    const char* Name() const override { return "CQFServerMachine"; }

private:
    // Replaces the cards not held (once per hand).
    void Draw(long flags);
    // Books the drawn hand's win; 1 booked (the machine ready again).
    long SettleDraw(long* winId, long* won);

    CQFServerTable& m_qf;
    CPokerCalc& m_calc;
    std::unique_ptr<CDeck> m_deck;
    // The restore's pending copy.
    std::unique_ptr<CDeck> m_readDeck;
    long m_readCards[kQfHandCards] = {};
    long m_readHolds = 0;
    long m_readDrawn = 0;
};
