#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The flags word that the client hands a game plug-in's xMain, decoded. The
// bits: 0 real money (the server table runs on the casino's servers; clear:
// the plug-in builds its own from its limits script), 1 the player created
// the table, 2 log the table's packets, 3 restore a game after a crash, 4-5
// the player's VIP level.

constexpr long kGameFlagRealMoney = 1 << 0;
constexpr long kGameFlagCreated = 1 << 1;
constexpr long kGameFlagLog = 1 << 2;
constexpr long kGameFlagRestore = 1 << 3;
constexpr int kGameFlagVipShift = 4;
constexpr long kGameFlagVipMask = 3;

// What xMain returns to the client.
constexpr long kGameResultFailed = 0;
constexpr long kGameResultLeft = 1;
constexpr long kGameResultRestart = 2;
constexpr long kGameResultCashier = 3;

struct TGameFlags {
    long realMoney;
    long created;
    long log;
    long restore;
    long vipLevel;
};

constexpr TGameFlags xDecodeGameFlags(long flags)
{
    return TGameFlags { (flags & kGameFlagRealMoney) ? 1L : 0L, (flags & kGameFlagCreated) ? 1L : 0L,
        (flags & kGameFlagLog) ? 1L : 0L, (flags & kGameFlagRestore) ? 1L : 0L,
        (flags >> kGameFlagVipShift) & kGameFlagVipMask };
}

COMMON_PUBLIC_END
