#pragma once
// The server table of video poker: four machines (CQFServerMachine), each
// playing its own hands, one shared poker evaluator.

#include <functional>
#include <memory>

#include "GameTables.h"
#include "common/game/machine/CMachineServerTable.h"

class CDeck;
class CPokerCalc;

class CQFServerTable : public CMachineServerTable {
public:
    CQFServerTable();
    ~CQFServerTable() override;

    // The machines' decks come from `make` instead of one 52-card CDeck each
    // (tests deal a known order this way); the machine owns what it makes.
    // Before InitTable.
    void SetDeckMaker(std::function<CDeck*()> make) { m_deckMaker = std::move(make); }
    // A new deck for a machine (null: no memory).
    CDeck* MakeDeck() const;

    long ServerInit() override;
    long ServerExit() override;

    long BrCastDealFirst(long seat, long bet, long credits, long winId, const long* cards);
    long BrCastHold(long seat, long flags);
    long BrCastDealFinal(long seat, long credits, long winId, long won, const long* cards);

protected:
    CMachineServerBase* CreateMachine(long seat) override;
    const TMachineMessage* Messages(long* count) const override;
    EMachineAct Act(long message, long seat, const long* values) override;

private:
    std::unique_ptr<CPokerCalc> m_calc;
    std::function<CDeck*()> m_deckMaker;
};
