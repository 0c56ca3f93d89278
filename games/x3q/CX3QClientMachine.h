#pragma once
// One four-reel slot machine as a client sees it: the shared reel machine
// with bets of one to five coins, where every press of bet one or repeat
// bet tells the server the machine's bet, which it relays to the other
// players; a relayed bet shows on a machine the player watches (every
// machine in view for a spectator, only the machine left of his own for a
// player) without changing that machine's own figures.

#include "GameTables.h"
#include "common/game/machine/CMachineClientMachine.h"

class CX3QClientTable;

class CX3QClientMachine : public CMachineClientMachine {
public:
    CX3QClientMachine(CX3QClientTable* table, long index);

    // Bet one: a coin more, or from five back to one; the bet is sent.
    long BetOne();
    // The last bet staked again from the credits and the bet on the
    // machine; 0 when they cannot cover it.
    long RepeatBet();
    long ProcessMessage(CCommNode* node) override;

    // What the machine shows of another player's bet (0 until one comes).
    long GetShownBet() const { return m_shownBet; }
    long GetShownCredits() const { return m_shownCredits; }

protected:
    std::unique_ptr<CMachineScreen> NewScreen(CSampleContainer* samples) override;
    void ShowResult() override;
    long ClickSample() const override { return kX3qClickSample; }
    long HandleSample() const override { return -1; }

private:
    long SendBet();
    long ReadBet(CCommNode* node);

    long m_shownBet = 0;
    long m_shownCredits = 0;
};
