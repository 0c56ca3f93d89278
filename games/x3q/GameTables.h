#pragma once
// The four-reel slot's fixed numbers and tables: the four reel strips, the
// pay table, the table's requests and broadcasts, its booking codes and its
// limits script.

#include <iterator>

#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/CReelServerTable.h"
#include "common/game/machine/xReelPays.h"

inline constexpr const char* kX3qTableType = "MX3Q";
constexpr long kX3qReels = 4;
constexpr long kX3qStops = 20;
constexpr long kX3qMaxBet = 5;

// Symbol numbers from stop 0: every reel shows symbol 0 at stop 0 only, and
// reel 4 has no symbol 1.
static const long kX3qStrip1[kX3qStops] = { 0, 4, 5, 3, 1, 4, 3, 2, 1, 4, 2, 5, 1, 4, 3, 2, 5, 4, 3, 4 };
static const long kX3qStrip2[kX3qStops] = { 0, 2, 5, 3, 2, 5, 2, 1, 5, 4, 3, 2, 5, 2, 1, 5, 4, 2, 5, 2 };
static const long kX3qStrip3[kX3qStops] = { 0, 4, 5, 3, 4, 3, 4, 3, 5, 3, 1, 4, 2, 3, 5, 3, 4, 3, 4, 3 };
static const long kX3qStrip4[kX3qStops] = { 0, 5, 2, 3, 3, 5, 3, 4, 3, 5, 4, 2, 3, 5, 3, 4, 3, 5, 3, 2 };

// Win ids and pays in coins for 1 to 5 coins, in the order they are tried:
// four alike, three alike on reels 1 to 3, then symbol 5 on reels 1 and 2
// or on reel 1.
static const TReelPayRow kX3qPays[] = {
    { 13, EReelRule::Line, 0, 4, { 1500, 3000, 4000, 5000, 10000 } },
    { 10, EReelRule::Line, 2, 4, { 60, 120, 180, 240, 300 } },
    { 8, EReelRule::Line, 3, 4, { 30, 60, 90, 120, 150 } },
    { 6, EReelRule::Line, 4, 4, { 20, 40, 60, 80, 100 } },
    { 4, EReelRule::Line, 5, 4, { 5, 10, 15, 20, 25 } },
    { 12, EReelRule::Line, 0, 3, { 500, 1000, 1500, 2000, 2500 } },
    { 11, EReelRule::Line, 1, 3, { 100, 200, 300, 400, 500 } },
    { 9, EReelRule::Line, 2, 3, { 40, 80, 120, 160, 200 } },
    { 7, EReelRule::Line, 3, 3, { 25, 50, 75, 100, 125 } },
    { 5, EReelRule::Line, 4, 3, { 15, 30, 45, 60, 75 } },
    { 3, EReelRule::Line, 5, 3, { 4, 8, 12, 16, 20 } },
    { 2, EReelRule::Line, 5, 2, { 3, 6, 9, 12, 15 } },
    { 1, EReelRule::Line, 5, 1, { 2, 4, 6, 8, 10 } },
};
constexpr long kX3qWinIds = 14; // 0 (no win) to 13

// Samples of every machine's set (strings 10000 to 10006 of the main
// script): 0 the buttons, another player's spin and cash-out, 1 a cash-out
// coin, 2 and 3 the coins in, 4 a win, 5 a reel stopping, 6 the running
// reels (looped).
constexpr long kX3qSamples = 7;
constexpr long kX3qClickSample = 0;
constexpr long kX3qWinSample = 4;
constexpr long kX3qReelsSample = 6;

static const TReelGame kX3qGame = { kX3qReels, kX3qStops, { kX3qStrip1, kX3qStrip2, kX3qStrip3, kX3qStrip4 }, kX3qPays,
    static_cast<long>(std::size(kX3qPays)), kX3qMaxBet };

// Requests after the money insert: the spin, then the bet set on the
// machine (sent at every press of bet one or repeat bet).
constexpr long kX3qMessageBet = 1;
static const TMachineMessage kX3qMessages[] = {
    { "x3q_prv_spin", 3, { "x3q_data_spin_bet", "x3q_data_spin_credits", "x3q_data_spin_handlepull" } },
    { "x3q_prv_bet", 1, { "x3q_data_co_bet" } },
};
inline constexpr const char* kX3qBrcBet = "x3q_brc_bet";
inline constexpr const char* kX3qItemBet = "x3q_data_co_bet";

// Booking codes of the stakes and the wins.
constexpr long kX3qBetLogId = 254;
constexpr long kX3qWinLogId = 255;

static const TMachineTableSpec kX3qTableSpec = {
    kX3qTableType,
    "CX3QServerTable",
    kX3qBetLogId,
    kX3qWinLogId,
    119, // "Cntrl" 119 with 115 to 118 picks the coin value
    115,
    false,
    { "x3q_prv_moneyinsert", 2, { "x3q_data_mi_credits", "x3q_data_mi_isbill" } },
    { "x3q_prv_cashout", 1, { "x3q_data_co_credits" } },
    4,
    "x3q_brc_moneyinsert",
    "x3q_brc_cashout",
    "x3q_data_special_virtualmoney",
    "x3q_gamespec_coinval",
    nullptr,
    "x3q_gamespec_betlimits",
    false,
};

static const TReelTableSpec kX3qReelSpec = {
    kX3qMessages,
    static_cast<long>(std::size(kX3qMessages)),
    "x3q_bcast_spin",
    "x3q_data_spin_bet",
    "x3q_data_spin_credits",
    "x3q_data_spin_winid",
    "x3q_data_spin_winamount",
    "x3q_data_spin_handlepull",
    "x3q_data_spin_reel_positions",
    "CX3QServerMachine",
    &kX3qGame,
};

// The limits script of play for fun; its options time-out is not read.
inline constexpr const char* kX3qLimitsScript = "./xrs/x3q_limits.xrs";
