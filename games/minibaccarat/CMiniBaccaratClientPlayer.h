#pragma once
// A seat of the mini baccarat client table: its three bets as shown, what
// the last result paid on each spot, the result itself, and the bets of the
// last finished bet for the rebet.

#include "CMiniBaccaratRules.h"

struct CMiniBaccaratClientPlayer {
    TZqtBets bets; // tie, banker, player ("Bet1", "Bet2", "Bet3")
    TZqtBets paid; // what the last "zqt_windata" paid on each spot
    double winAmount = 0;
    long winCondition = 0; // kZqtWinPlayer, kZqtWinBanker, kZqtWinTie; 0 none
    TZqtBets lastBets; // the last finished bet
    long seatIndex = 0;

    double Total() const { return bets.Total(); }
    // The bets, the payments and the result go; the last bet stays.
    void Clear()
    {
        bets = {};
        paid = {};
        winAmount = 0;
        winCondition = 0;
    }
};
