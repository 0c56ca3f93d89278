#pragma once
// The server half of one poker reel machine: credits inserted, a bet raised
// coin by coin (or at once to five coins or to the last bet), a first spin,
// holds, a second spin that moves every reel not held, the hand valued and
// its win booked.
//
// Money: the stake is booked when the first spin is made, so that nothing a
// player does between the spins can free it; the win is booked after the
// second spin, before its result is sent. A player who goes between the
// spins has his second spin made with the holds he set and its win booked
// (only a hand stored for a crashed player's restore stays open). A win that
// cannot be booked voids the hand: the stake is booked back, the player is
// told and handed on as crashed, and the hand is never spun again.

#include "CMLSlotReelHandler.h"
#include "GameTables.h"
#include "common/game/machine/CMachineServerBase.h"

class CMLSlotServer;

class CMLSlotServerPlayer : public CMachineServerBase {
public:
    CMLSlotServerPlayer(CMLSlotServer& table, long seat);

    // Also sets up the reels afresh.
    long Clear() override;
    void Leave() override;
    // Booked at the first spin: a bet placed before it is still the
    // player's (UnstakedCoins), never money at stake.
    long OpenStake() const override { return state == kQ7StateSpun ? bet : 0; }
    bool MayCashOut() const override { return state != kQ7StateSpun; }
    // A bet placed but not yet spun is still the player's money.
    long UnstakedCoins() const override { return state == kQ7StateReady ? bet : 0; }

    // The requests; the reason of a refusal is in the current error.
    EMachineAct AddCredits(long credits, long chip);
    EMachineAct AddBet(long coins);
    EMachineAct Spin(long handlePull);
    EMachineAct BetMax();
    EMachineAct OldBet();
    EMachineAct DoCashOut();
    EMachineAct ToggleHold(long reel);

    CMLSlotReelHandler& Reels() { return m_reels; }
    const CMLSlotReelHandler& Reels() const { return m_reels; }

    long oldBet = 0;
    long winId = 0;
    long winAmount = 0;

protected:
    long LastState() const override { return kQ7StateSpun; }
    long MaxBet() const override { return kQ7MaxBet; }
    long StoreGame() override;
    long ReadGame() override;
    void TakeGame() override;
    const char* Name() const override { return "CMLSlotServerPlayer"; }

private:
    // The bet in force becomes the old bet, and no bet is left.
    void ClearBet();
    // The bet changed by `coins` (5 + 1 turns it to 1); false with the
    // reason when the state or the credits do not allow it.
    bool ChangeBet(long coins);
    // Books the stake and makes the first spin; `broadcast` is one of the
    // three first-spin broadcasts.
    EMachineAct FirstSpin(const char* broadcast, long handlePull);
    // The second spin: the reels not held move, the hand is valued and its
    // win booked. Done with the result broadcast when `broadcast`.
    EMachineAct SecondSpin(long handlePull, bool broadcast);
    // The hand of a win that could not be booked: the stake booked back.
    void VoidHand();

    CMLSlotServer& m_q7;
    CMLSlotReelHandler m_reels;
    // The restore's pending copy.
    long m_readOldBet = 0;
    long m_readWinId = 0;
    long m_readWinAmount = 0;
    long m_readStops[kQ7Reels] = {};
    long m_readHolds[kQ7Reels] = {};
};
