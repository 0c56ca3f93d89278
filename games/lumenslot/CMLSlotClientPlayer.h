#pragma once
// One machine of the poker reel table as the client sees it: the player
// model (CMLSlotPlayer: credits, bet, old bet, result) with the holds, the
// five reels with the stops
// and delays the server sent and the cards they show, and the spin motion
// of each reel. On the player's own machine it also makes the requests
// (money insert, bets, spins, holds, cash-out), changing what the player
// sees at once; the server's broadcasts then confirm or correct it.
//
// Money: credits are whole coins in the machine; cash is the player's money
// outside it in dollars, -1 while unknown. The server decides every result.
//
// Ownership: the table is lent and outlives the player; the reel data
// (strip) is the table's.

#include <functional>

#include "CMLSlotPlayer.h"
#include "CMLSlotReelHandler.h"
#include "CMLSlotReelSpin.h"
#include "GameTables.h"

class CMLSlotClient;

class CMLSlotClientPlayer : public CMLSlotPlayer, public CMLSlotReelSpin::Listener {
public:
    long Init(long seat, CMLSlotClient* table, const TQ7ReelData* data);
    // Back to an empty machine: no credits, no bet, no result, cash unknown.
    void Reset();
    void SetStrip(const TQ7ReelData* data);

    // The own player's actions; each sends its request after the local
    // change. 0 with the error text when the request could not be sent.
    long Spin(long handlePull);
    long BetOne();
    long BetMax();
    long OldBet();
    long CashOut();
    long ToggleHold(long reel);
    long InsertMoney();
    void ClearHolds();

    long IsSpinning() const;
    long AllHeld() const;
    // Each reel's shown card from its stop, none spinning.
    void ResetShownCards();
    // Each reel at rest on a stop of `draw` (0 to 32767, a cosmetic
    // generator's: what a machine shows before anyone plays it).
    void ShowAnyStops(const std::function<long()>& draw);

    // The server's result for the reels: stops and stop delays, checked
    // (a stop outside the strip or a negative delay refuses all five).
    bool SetResult(const long* stops, const long* delays);
    // The reels start; those not held turn until StopReels.
    void StartReels();
    void StopReels(long replaying);
    void TickReels();
    // The hand class the machine shows as won: none for a hand that pays
    // nothing (the pay table gives two pairs no coins), which would
    // otherwise light WINNER and the pay table over an empty win counter.
    long ShownWin() const { return winAmount > 0 ? winId : 0; }

    // The seat, money, bet, result and round are the player model's
    // (CMLSlotPlayer); the client adds what it shows and waits for.
    long cashPending = 0;
    long holds[kQ7Reels] = {};
    long stops[kQ7Reels] = {};
    long delays[kQ7Reels] = {};
    long shownCards[kQ7Reels] = { -1, -1, -1, -1, -1 };
    CMLSlotReelSpin reels[kQ7Reels];

    // CMLSlotReelSpin::Listener: counts the five reels of the spin.
    void ReelSlowdown(long reel) override;
    void ReelEnded(long reel, long quiet) override;

private:
    // A request without items; "MlSpin" with its handle flag.
    long SendPlayerMessage(const char* name);
    long SendShowPlayer(long handlePull);
    long SendHold(long reel, long hold);
    long SendMoneyInsert(long added, long chip);
    // The chunk opened on the table node, or 0 with the error text.
    long OpenRequest(const char* name, const char* enterText);
    long CloseRequest();

    CMLSlotClient* m_table = nullptr;
    const TQ7ReelData* m_data = nullptr;
    long m_slowed = 0;
    long m_ended = 0;
    long m_allQuiet = 1;
};
