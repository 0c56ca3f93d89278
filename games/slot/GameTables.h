#pragma once
// The three-reel slot's fixed numbers and tables: the reel strip, the pay
// table, the table's requests and broadcasts, and the twenty variants of the
// game, which differ in their coin values (their limits scripts) and their
// booking codes.

#include <iterator>

#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/CReelServerTable.h"
#include "common/game/machine/xReelPays.h"

inline constexpr const char* kVzTableType = "MVZ";
constexpr long kVzReels = 3;
constexpr long kVzStops = 22;
constexpr long kVzMaxBet = 3;

// One strip for all three reels, symbol numbers from stop 0: eleven blanks
// (0), three of symbol 2, two each of 1, 3 and 4, one each of 5 and 6.
static const long kVzStrip[kVzStops] = { 0, 3, 0, 2, 0, 1, 0, 4, 0, 3, 0, 5, 0, 2, 0, 4, 0, 1, 0, 2, 0, 6 };

// Win ids and pays in coins for 1, 2 and 3 coins, in the order they are
// tried: three alike, a mixed line of 2, 3 and 4, then symbol 1 on two reels
// or on one (anywhere on the line).
static const TReelPayRow kVzPays[] = {
    { 9, EReelRule::Line, 6, 3, { 1000, 2000, 5000 } },
    { 8, EReelRule::Line, 5, 3, { 250, 500, 750 } },
    { 7, EReelRule::Line, 4, 3, { 50, 100, 150 } },
    { 6, EReelRule::Line, 3, 3, { 25, 50, 75 } },
    { 5, EReelRule::Line, 2, 3, { 10, 20, 30 } },
    { 4, EReelRule::Line, 1, 3, { 10, 20, 30 } },
    { 3, EReelRule::AllInSet, (1 << 2) | (1 << 3) | (1 << 4), 3, { 4, 8, 12 } },
    { 2, EReelRule::Count, 1, 2, { 4, 8, 12 } },
    { 1, EReelRule::Count, 1, 1, { 2, 4, 6 } },
};
constexpr long kVzWinIds = 10; // 0 (no win) to 9

static const TReelGame kVzGame = { kVzReels, kVzStops, { kVzStrip, kVzStrip, kVzStrip }, kVzPays,
    static_cast<long>(std::size(kVzPays)), kVzMaxBet };

// Requests after the money insert, and the shared ones.
static const TMachineMessage kVzMessages[] = {
    { "vzprv_spin", 3, { "vzdata_spin_bet", "vzdata_spin_credits", "vzdata_spin_handlepull" } },
};

static const TMachineTableSpec kVzTableSpec = {
    kVzTableType,
    "CVZServerTable",
    0, // the booking codes are the variant's
    0,
    119, // "Cntrl" 119 with 115 to 118 picks the coin value
    115,
    false,
    { "vzprv_moneyinsert", 2, { "vzdata_mi_credits", "vzdata_mi_isbill" } },
    { "vzprv_cashout", 1, { "vzdata_co_credits" } },
    4,
    "vzbrc_moneyinsert",
    "vzbrc_cashout",
    "vzdata_special_virtualmoney",
    "vzgamespec_coinval",
    nullptr,
    "vzgamespec_betlimits",
    false,
};

static const TReelTableSpec kVzReelSpec = {
    kVzMessages,
    static_cast<long>(std::size(kVzMessages)),
    "vzbrc_spin",
    "vzdata_spin_bet",
    "vzdata_spin_credits",
    "vzdata_spin_winid",
    "vzdata_spin_winamount",
    "vzdata_spin_handlepull",
    "vzdata_spin_reel_positions",
    "CVZServerMachine",
    &kVzGame,
};

// The variants, by the table id rounded down to a thousand: the limits
// script (in "./xrs/") and the booking codes of the stakes and the wins.
struct TVzVariant {
    long tableBase;
    const char* limits;
    long betLogId;
    long winLogId;
};
static const TVzVariant kVzVariants[] = {
    { 1080000, "vz_limits.xrs", 250, 251 },
    { 1081000, "vz3_limits.xrs", 72, 73 },
    { 1082000, "vz4_limits.xrs", 74, 75 },
    { 1083000, "vz5_limits.xrs", 76, 77 },
    { 1084000, "vz6_limits.xrs", 78, 79 },
    { 1085000, "vz7_limits.xrs", 82, 83 },
    { 1086000, "vz8_limits.xrs", 84, 85 },
    { 1087000, "vz9_limits.xrs", 86, 87 },
    { 1088000, "vz10_limits.xrs", 88, 89 },
    { 1089000, "vz11_limits.xrs", 112, 113 },
    { 2120000, "vz2_limits.xrs", 252, 253 },
    { 2121000, "vz12_limits.xrs", 114, 115 },
    { 2122000, "vz13_limits.xrs", 116, 117 },
    { 2123000, "vz14_limits.xrs", 118, 119 },
    { 2124000, "vz15_limits.xrs", 122, 123 },
    { 2125000, "vz16_limits.xrs", 124, 125 },
    { 2126000, "vz17_limits.xrs", 126, 127 },
    { 2127000, "vz18_limits.xrs", 128, 129 },
    { 2128000, "vz19_limits.xrs", 130, 131 },
    { 2129000, "vz20_limits.xrs", 132, 133 },
};

// The folder of the limits scripts in play for fun.
inline constexpr const char* kVzLimitsFolder = "./xrs/";
