#pragma once
// The poker reel machine's broadcasts as the client reads them: the items of
// one message out of its entered "PlayerData" chunk, and the check that its
// figures are ones a machine can show. The client table acts on what reads
// and checks; the fuzz target feeds the reader arbitrary packets.

#include "GameTables.h"

class CKCBL;

enum class EQ7Broadcast {
    MoneyInsert,
    Bet,
    SpinFirst,
    SpinAgain,
    OldBet,
    BetMax,
    CashOut,
    Hold,
};

// The messages in the order the client looks for them in a packet.
inline constexpr EQ7Broadcast kQ7BroadcastOrder[]
    = { EQ7Broadcast::MoneyInsert, EQ7Broadcast::Bet, EQ7Broadcast::SpinFirst, EQ7Broadcast::SpinAgain,
          EQ7Broadcast::OldBet, EQ7Broadcast::BetMax, EQ7Broadcast::CashOut, EQ7Broadcast::Hold };

struct TQ7Broadcast {
    long added = 0; // credits inserted
    long total = 0; // the machine's credits now
    long chip = 0; // denomination - 1
    double cash = 0; // the player's money outside the machine
    long stops[kQ7Reels] = {};
    long delays[kQ7Reels] = {};
    long handlePull = 0;
    long spinBet = 0;
    long winId = 0;
    long winAmount = 0;
    long reel = 0;
    long hold = 0;
};

const char* xQ7BroadcastName(EQ7Broadcast message);

// Reads the message's items from the chunk the packet stands in. 1, or 0
// with the missing item's text in the current error.
long xReadQ7Broadcast(CKCBL& chunk, EQ7Broadcast message, TQ7Broadcast* out);

// 1 when every figure the message carries can be shown: credits and wins
// within a machine's bounds, cash finite and not negative, stops within a
// strip of `stripSize` stops, delays within the reels' bound, a bet of one
// to five coins, a hand class and a reel that exist. Otherwise 0 with the
// reason in the current error.
long xCheckQ7Broadcast(EQ7Broadcast message, const TQ7Broadcast& broadcast, long stripSize);
