#pragma once
// The pirate slot's fixed numbers and tables: the reel strip, the win ids
// with their odds and pays, the bonus ids, the mega jackpot, the table's
// requests and broadcasts, its booking codes and its limits script.

#include <algorithm>
#include <iterator>

#include "common/core/xMoney.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/CReelServerTable.h"

inline constexpr const char* kZw2TableType = "MZW";
constexpr long kZw2Reels = 3;
constexpr long kZw2Stops = 22;
constexpr long kZw2MaxBet = 4;

// The strip of all three reels: the symbols sit on even stops, every odd
// stop is blank.
constexpr long kZw2StopA1 = 0;
constexpr long kZw2StopA2 = 14;
constexpr long kZw2StopB1 = 2;
constexpr long kZw2StopB2 = 12;
constexpr long kZw2StopC1 = 6;
constexpr long kZw2StopC2 = 16;
constexpr long kZw2StopD1 = 8;
constexpr long kZw2StopD2 = 20;
constexpr long kZw2StopX = 10; // sets its reel's bonus flag
constexpr long kZw2StopY = 18; // clears its reel's bonus flag
constexpr long kZw2StopJ = 4; // the jackpot

// The symbols a stop shows.
enum class EZw2Symbol { None, A, B, C, D, X, Y, J };
inline EZw2Symbol xZw2Symbol(long stop)
{
    switch (stop) {
    case kZw2StopA1:
    case kZw2StopA2:
        return EZw2Symbol::A;
    case kZw2StopB1:
    case kZw2StopB2:
        return EZw2Symbol::B;
    case kZw2StopC1:
    case kZw2StopC2:
        return EZw2Symbol::C;
    case kZw2StopD1:
    case kZw2StopD2:
        return EZw2Symbol::D;
    case kZw2StopX:
        return EZw2Symbol::X;
    case kZw2StopY:
        return EZw2Symbol::Y;
    case kZw2StopJ:
        return EZw2Symbol::J;
    default:
        return EZw2Symbol::None;
    }
}

// Win ids: every spin draws one number from 0 to kZw2DrawBound - 1 and takes
// the id whose range holds it. The ranges follow one another from 1 upward
// in the order of kZw2WinIds, each kZw2DrawScale / odds wide; the draw 0 and
// every draw above the last range are no win.
constexpr long kZw2WinNone = 100;
constexpr long kZw2WinJackpot = 123;
constexpr long kZw2DrawScale = 100000000;
constexpr long kZw2DrawBound = kZw2DrawScale + 1;
constexpr long kZw2PayingIds = 14;
inline constexpr long kZw2WinIds[kZw2PayingIds]
    = { 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, kZw2WinJackpot };
// One in how many spins.
inline constexpr long kZw2WinOdds[kZw2PayingIds]
    = { 7, 35, 150, 35, 150, 750, 1500, 20, 220, 2000, 100, 1000, 10000, 250000 };
// Coins paid for 1 to 4 coins bet. Three J at four coins pay the mega
// jackpot instead (kZw2MegaJackpot), and nothing in coins.
inline constexpr long kZw2WinPays[kZw2PayingIds][kZw2MaxBet] = {
    { 2, 4, 6, 8 },
    { 5, 10, 15, 20 },
    { 10, 20, 30, 40 },
    { 5, 10, 15, 20 },
    { 10, 20, 30, 40 },
    { 25, 50, 75, 100 },
    { 50, 100, 150, 200 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 250, 500, 750, 1000 },
    { 1000, 2000, 3000, 0 },
};

// Bonus ids 1 to 4 (0: no bonus), drawn when all three bonus flags are set.
// Their ranges are built from the top of the draw: bonus 4 ends at
// kZw2DrawScale and each range going down is kZw2DrawScale / odds wide;
// bonus 1 takes the rest from 0.
constexpr long kZw2BonusIds = 4;
inline constexpr double kZw2BonusOdds[kZw2BonusIds] = { 0, 1.5, 50, 120 }; // bonus 1 has the rest
inline constexpr long kZw2BonusCoins[kZw2BonusIds][kZw2MaxBet] = {
    { 5, 10, 15, 20 },
    { 10, 20, 30, 40 },
    { 50, 100, 150, 200 },
    { 100, 200, 300, 400 },
};

// The mega jackpot of three J at four coins, money: 5000, but never less
// than the 4000 coins that continue the line pays of one to three coins
// (1000, 2000, 3000), so that the fourth coin always raises the top prize.
// 0 without a coin value.
inline double xZw2MegaJackpot(double coinValue)
{
    if (coinValue <= 0)
        return 0;
    return xCents(std::max(5000.0, 4000.0 * coinValue));
}

// Cash-log codes: the stake, the coins won, a spin that won the mega jackpot.
constexpr long kZw2BetLogId = 150;
constexpr long kZw2WinLogId = 151;
constexpr long kZw2MegaLogId = 152;

// The mega jackpot's size goes to the table every this many ms when it changed.
constexpr long kZw2JackpotSizeEveryMs = 7000;

// Requests after the money insert.
static const TMachineMessage kZw2Messages[] = {
    { "SpinStart", 3, { "CoinsBetted", "Credits", "HandlePull" } },
};

// Broadcasts of the game's own and their items.
inline constexpr const char* kZw2BrcSpin = "SpinnResult";
inline constexpr const char* kZw2BrcMega = "MegaJackPot";
inline constexpr const char* kZw2BrcJackpotSize = "MegaJackpotSize";
inline constexpr const char* kZw2ItemVirtualMoney = "qfdata_special_virtualmoney";

static const TMachineTableSpec kZw2TableSpec = {
    kZw2TableType,
    "CVzMachineServerTable",
    kZw2BetLogId,
    kZw2WinLogId,
    119, // "Cntrl" 119 with 115 to 118 picks the coin value
    115,
    true, // the creator's VIP level is asked for (only level 0 plays)
    { "MoneyInsert", 2, { "credits", "isBill" } },
    { "CashOutPress", 1, { "NumCredits" } },
    2, // a coin (0) or a bill (1)
    "BrCastMoneyInsert",
    "CashOut",
    kZw2ItemVirtualMoney,
    "CoinValue",
    "VipLevel",
    "BetLimits",
    true,
};

// The spin request and its broadcast as the shared machine client names
// them (the pirate slot's client reads the broadcast's bonus items itself).
static const TReelTableSpec kZw2ReelSpec = {
    kZw2Messages,
    static_cast<long>(std::size(kZw2Messages)),
    kZw2BrcSpin,
    "CoinsBetted",
    "Credits",
    "WinID",
    "WinAmount",
    "HandlePull",
    "ReelPos",
    "CServerMachine",
    nullptr,
};

// The limits script of play for fun.
inline constexpr const char* kZw2LimitsScript = "xrs/zw2_limits.xrs";
