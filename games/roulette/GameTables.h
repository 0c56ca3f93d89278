#pragma once
// The roulette tables' fixed numbers and tables, shared by the server and
// client halves of all three variants: the variants and what tells them
// apart, the bet positions of the layout with the numbers they cover, their
// odds and bet groups, the limits' defaults, the booking codes, the table
// options of a private table, the French call bets and the wheel order.
//
// Numbers: 0 to 36 on every wheel; the American wheel's 00 is number 37.

#include <cstdint>

#include "common/game/xTableOptions.h"

// --- the variants --------------------------------------------------------------------

enum class EWqVariant { American, European, French };

// What tells the three tables apart; every table of one plug-in run is of one
// variant, chosen by the table id.
struct TWqVariant {
    EWqVariant variant;
    long code; // the table id divided by 10000
    long baseTableId;
    long pockets; // numbers on the wheel
    const char* tableType; // names the table's nodes
    const char* mainScript;
    const char* optionsScript;
    const char* limitsScript; // read in play for fun
    const char* limitsFile;
    const char* debugOptionsFile; // of the server table
    const char* gameName;
    long betLogId; // cash-log codes of the stakes and of the wins
    long winLogId;
    long sampleCount;
    long spinFrames; // of the little ball
    long dropFrames[2]; // by wheel direction
    long laPartageStart; // first position whose stake comes half back on a zero; 0: none
    long flipsWheel; // the wheel changes direction before every spin
};

constexpr long kWqVariantDivisor = 10000;

static const TWqVariant kWqVariants[] = {
    { EWqVariant::American, 101, 1010000, 38, "MWQ", "xrs/wq_main.xrs", "Xrs/wq_options.xrs", "Xrs/wq_limits.xrs",
        "wq_limits.xrs", "wqserver_debugoptions.cfg", "Roulette", 100, 101, 52, 19, { 36, 36 }, 0, 0 },
    { EWqVariant::European, 201, 2010000, 37, "MEURO", "xrs/euro_main.xrs", "Xrs/euro_options.xrs",
        "Xrs/euro_limits.xrs", "euro_limits.xrs", "euroserver_debugoptions.cfg", "EuroRoulette", 210, 211, 52, 19,
        { 36, 36 }, 170, 0 },
    { EWqVariant::French, 110, 1100000, 37, "MFWQ", "xrs/fwq_main.xrs", "Xrs/fwq_options.xrs", "Xrs/fwq_limits.xrs",
        "fwq_limits.xrs", "fwqserver_debugoptions.cfg", "French Roulette", 110, 111, 52, 31, { 40, 60 }, 176, 1 },
};

// --- seats, numbers and the round ---------------------------------------------------

constexpr long kWqSeats = 4;
constexpr long kWqMaxTimeOuts = 5;
constexpr long kWqAmericanPockets = 38;
constexpr long kWqDoubleZero = 37; // the American 00
constexpr long kWqNoNumber = 38; // an empty entry of the history
constexpr long kWqHistoryLength = 17;

// The round step of the server's game handler (its gameState): the spin
// comes next, or the next round after the spin's pause.
constexpr long kWqStepSpin = 1;
constexpr long kWqStepNextRound = 2;
constexpr unsigned long kWqSpinPauseMs = 17000;
// The game state the clients are sent right before the spin packet.
constexpr long kWqGameStateSpin = 1;

// --- bet positions -------------------------------------------------------------------

// A bet table holds one stake per entry; entries 0 to 31 belong to no
// position and stay 0, the positions are 32 to 192.
constexpr long kWqTableEntries = 193;
constexpr long kWqFirstPosition = 32;
constexpr long kWqLastPosition = 192;
constexpr long kWqPositionCount = kWqLastPosition - kWqFirstPosition + 1;
// The outside bets: columns and dozens (2 to 1), then the even chances.
constexpr long kWqFirstColumnDozen = 170;
constexpr long kWqLastColumnDozen = 175;
constexpr long kWqFirstEvenChance = 176;
constexpr long kWqLastEvenChance = 181;
// The zero area, whose positions differ by variant.
constexpr long kWqFirstZeroArea = 182;
constexpr long kWqZeroAreaCount = kWqLastPosition - kWqFirstZeroArea + 1;
constexpr long kWqStraightZero = 182;
constexpr long kWqStraightDoubleZero = 184;

// Bet groups, by which a table with extended limits checks its stakes:
// 1 straight, 2 split, 3 street, 4 corner, 5 (no position), 6 six line, 7
// column or dozen, 8 even chance; 0 a position the variant does not have.
constexpr long kWqGroupNone = 0;
constexpr long kWqGroupStraight = 1;
constexpr long kWqGroupSixLine = 6;
constexpr long kWqGroupColumnDozen = 7;
constexpr long kWqGroupEvenChance = 8;
constexpr long kWqGroups = 9;

// One bet position: what it pays to 1, its bet group and the numbers it
// covers (a position that covers none is one the variant does not have).
constexpr long kWqMaxCovered = 18;
struct TWqPosition {
    long odds;
    long group;
    long count;
    long numbers[kWqMaxCovered];
};

// The positions 32 to 192 of the American layout. The number grid holds the
// numbers 1 to 36 in twelve rows of three (x, y, z); the positions of row r
// start at 32 + 12r: straight x, split x/y, straight y, split y/z, straight
// z, street, split x/x+3, corner, split y/y+3, corner, split z/z+3, six line
// (the last row ends after its street). Every position pays 36 div (numbers
// covered) - 1.
static const TWqPosition kWqAmericanPositions[kWqPositionCount] = {
    { 35, 1, 1, { 1 } }, // 32
    { 17, 2, 2, { 1, 2 } }, // 33
    { 35, 1, 1, { 2 } }, // 34
    { 17, 2, 2, { 2, 3 } }, // 35
    { 35, 1, 1, { 3 } }, // 36
    { 11, 3, 3, { 1, 2, 3 } }, // 37
    { 17, 2, 2, { 1, 4 } }, // 38
    { 8, 4, 4, { 1, 2, 4, 5 } }, // 39
    { 17, 2, 2, { 2, 5 } }, // 40
    { 8, 4, 4, { 2, 3, 5, 6 } }, // 41
    { 17, 2, 2, { 3, 6 } }, // 42
    { 5, 6, 6, { 1, 2, 3, 4, 5, 6 } }, // 43
    { 35, 1, 1, { 4 } }, // 44
    { 17, 2, 2, { 4, 5 } }, // 45
    { 35, 1, 1, { 5 } }, // 46
    { 17, 2, 2, { 5, 6 } }, // 47
    { 35, 1, 1, { 6 } }, // 48
    { 11, 3, 3, { 4, 5, 6 } }, // 49
    { 17, 2, 2, { 4, 7 } }, // 50
    { 8, 4, 4, { 4, 5, 7, 8 } }, // 51
    { 17, 2, 2, { 5, 8 } }, // 52
    { 8, 4, 4, { 5, 6, 8, 9 } }, // 53
    { 17, 2, 2, { 6, 9 } }, // 54
    { 5, 6, 6, { 4, 5, 6, 7, 8, 9 } }, // 55
    { 35, 1, 1, { 7 } }, // 56
    { 17, 2, 2, { 7, 8 } }, // 57
    { 35, 1, 1, { 8 } }, // 58
    { 17, 2, 2, { 8, 9 } }, // 59
    { 35, 1, 1, { 9 } }, // 60
    { 11, 3, 3, { 7, 8, 9 } }, // 61
    { 17, 2, 2, { 7, 10 } }, // 62
    { 8, 4, 4, { 7, 8, 10, 11 } }, // 63
    { 17, 2, 2, { 8, 11 } }, // 64
    { 8, 4, 4, { 8, 9, 11, 12 } }, // 65
    { 17, 2, 2, { 9, 12 } }, // 66
    { 5, 6, 6, { 7, 8, 9, 10, 11, 12 } }, // 67
    { 35, 1, 1, { 10 } }, // 68
    { 17, 2, 2, { 10, 11 } }, // 69
    { 35, 1, 1, { 11 } }, // 70
    { 17, 2, 2, { 11, 12 } }, // 71
    { 35, 1, 1, { 12 } }, // 72
    { 11, 3, 3, { 10, 11, 12 } }, // 73
    { 17, 2, 2, { 10, 13 } }, // 74
    { 8, 4, 4, { 10, 11, 13, 14 } }, // 75
    { 17, 2, 2, { 11, 14 } }, // 76
    { 8, 4, 4, { 11, 12, 14, 15 } }, // 77
    { 17, 2, 2, { 12, 15 } }, // 78
    { 5, 6, 6, { 10, 11, 12, 13, 14, 15 } }, // 79
    { 35, 1, 1, { 13 } }, // 80
    { 17, 2, 2, { 13, 14 } }, // 81
    { 35, 1, 1, { 14 } }, // 82
    { 17, 2, 2, { 14, 15 } }, // 83
    { 35, 1, 1, { 15 } }, // 84
    { 11, 3, 3, { 13, 14, 15 } }, // 85
    { 17, 2, 2, { 13, 16 } }, // 86
    { 8, 4, 4, { 13, 14, 16, 17 } }, // 87
    { 17, 2, 2, { 14, 17 } }, // 88
    { 8, 4, 4, { 14, 15, 17, 18 } }, // 89
    { 17, 2, 2, { 15, 18 } }, // 90
    { 5, 6, 6, { 13, 14, 15, 16, 17, 18 } }, // 91
    { 35, 1, 1, { 16 } }, // 92
    { 17, 2, 2, { 16, 17 } }, // 93
    { 35, 1, 1, { 17 } }, // 94
    { 17, 2, 2, { 17, 18 } }, // 95
    { 35, 1, 1, { 18 } }, // 96
    { 11, 3, 3, { 16, 17, 18 } }, // 97
    { 17, 2, 2, { 16, 19 } }, // 98
    { 8, 4, 4, { 16, 17, 19, 20 } }, // 99
    { 17, 2, 2, { 17, 20 } }, // 100
    { 8, 4, 4, { 17, 18, 20, 21 } }, // 101
    { 17, 2, 2, { 18, 21 } }, // 102
    { 5, 6, 6, { 16, 17, 18, 19, 20, 21 } }, // 103
    { 35, 1, 1, { 19 } }, // 104
    { 17, 2, 2, { 19, 20 } }, // 105
    { 35, 1, 1, { 20 } }, // 106
    { 17, 2, 2, { 20, 21 } }, // 107
    { 35, 1, 1, { 21 } }, // 108
    { 11, 3, 3, { 19, 20, 21 } }, // 109
    { 17, 2, 2, { 19, 22 } }, // 110
    { 8, 4, 4, { 19, 20, 22, 23 } }, // 111
    { 17, 2, 2, { 20, 23 } }, // 112
    { 8, 4, 4, { 20, 21, 23, 24 } }, // 113
    { 17, 2, 2, { 21, 24 } }, // 114
    { 5, 6, 6, { 19, 20, 21, 22, 23, 24 } }, // 115
    { 35, 1, 1, { 22 } }, // 116
    { 17, 2, 2, { 22, 23 } }, // 117
    { 35, 1, 1, { 23 } }, // 118
    { 17, 2, 2, { 23, 24 } }, // 119
    { 35, 1, 1, { 24 } }, // 120
    { 11, 3, 3, { 22, 23, 24 } }, // 121
    { 17, 2, 2, { 22, 25 } }, // 122
    { 8, 4, 4, { 22, 23, 25, 26 } }, // 123
    { 17, 2, 2, { 23, 26 } }, // 124
    { 8, 4, 4, { 23, 24, 26, 27 } }, // 125
    { 17, 2, 2, { 24, 27 } }, // 126
    { 5, 6, 6, { 22, 23, 24, 25, 26, 27 } }, // 127
    { 35, 1, 1, { 25 } }, // 128
    { 17, 2, 2, { 25, 26 } }, // 129
    { 35, 1, 1, { 26 } }, // 130
    { 17, 2, 2, { 26, 27 } }, // 131
    { 35, 1, 1, { 27 } }, // 132
    { 11, 3, 3, { 25, 26, 27 } }, // 133
    { 17, 2, 2, { 25, 28 } }, // 134
    { 8, 4, 4, { 25, 26, 28, 29 } }, // 135
    { 17, 2, 2, { 26, 29 } }, // 136
    { 8, 4, 4, { 26, 27, 29, 30 } }, // 137
    { 17, 2, 2, { 27, 30 } }, // 138
    { 5, 6, 6, { 25, 26, 27, 28, 29, 30 } }, // 139
    { 35, 1, 1, { 28 } }, // 140
    { 17, 2, 2, { 28, 29 } }, // 141
    { 35, 1, 1, { 29 } }, // 142
    { 17, 2, 2, { 29, 30 } }, // 143
    { 35, 1, 1, { 30 } }, // 144
    { 11, 3, 3, { 28, 29, 30 } }, // 145
    { 17, 2, 2, { 28, 31 } }, // 146
    { 8, 4, 4, { 28, 29, 31, 32 } }, // 147
    { 17, 2, 2, { 29, 32 } }, // 148
    { 8, 4, 4, { 29, 30, 32, 33 } }, // 149
    { 17, 2, 2, { 30, 33 } }, // 150
    { 5, 6, 6, { 28, 29, 30, 31, 32, 33 } }, // 151
    { 35, 1, 1, { 31 } }, // 152
    { 17, 2, 2, { 31, 32 } }, // 153
    { 35, 1, 1, { 32 } }, // 154
    { 17, 2, 2, { 32, 33 } }, // 155
    { 35, 1, 1, { 33 } }, // 156
    { 11, 3, 3, { 31, 32, 33 } }, // 157
    { 17, 2, 2, { 31, 34 } }, // 158
    { 8, 4, 4, { 31, 32, 34, 35 } }, // 159
    { 17, 2, 2, { 32, 35 } }, // 160
    { 8, 4, 4, { 32, 33, 35, 36 } }, // 161
    { 17, 2, 2, { 33, 36 } }, // 162
    { 5, 6, 6, { 31, 32, 33, 34, 35, 36 } }, // 163
    { 35, 1, 1, { 34 } }, // 164
    { 17, 2, 2, { 34, 35 } }, // 165
    { 35, 1, 1, { 35 } }, // 166
    { 17, 2, 2, { 35, 36 } }, // 167
    { 35, 1, 1, { 36 } }, // 168
    { 11, 3, 3, { 34, 35, 36 } }, // 169
    // the columns and dozens
    { 2, 7, 12, { 1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34 } }, // 170
    { 2, 7, 12, { 2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35 } }, // 171
    { 2, 7, 12, { 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36 } }, // 172
    { 2, 7, 12, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } }, // 173
    { 2, 7, 12, { 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 } }, // 174
    { 2, 7, 12, { 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36 } }, // 175
    // the even chances: low, even, red, black, odd, high
    { 1, 8, 18, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 } }, // 176
    { 1, 8, 18, { 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36 } }, // 177
    { 1, 8, 18, { 1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36 } }, // 178
    { 1, 8, 18, { 2, 4, 6, 8, 10, 11, 13, 15, 17, 20, 22, 24, 26, 28, 29, 31, 33, 35 } }, // 179
    { 1, 8, 18, { 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35 } }, // 180
    { 1, 8, 18, { 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36 } }, // 181
    // the zero area (37 is 00); each position in the bet group of what it
    // covers, so that every stake on it has a maximum
    { 35, 1, 1, { 0 } }, // 182
    { 17, 2, 2, { 0, 37 } }, // 183
    { 35, 1, 1, { 37 } }, // 184
    { 6, 4, 5, { 0, 37, 1, 2, 3 } }, // 185
    { 17, 2, 2, { 0, 1 } }, // 186
    { 11, 3, 3, { 0, 1, 2 } }, // 187
    { 17, 2, 2, { 0, 2 } }, // 188
    { 11, 3, 3, { 0, 37, 2 } }, // 189
    { 17, 2, 2, { 37, 2 } }, // 190
    { 11, 3, 3, { 37, 2, 3 } }, // 191
    { 17, 2, 2, { 37, 3 } }, // 192
};

// The zero area of the European and French layouts (positions 182 to 192);
// the other positions are the American ones. 183, 184, 188 and 190 are
// no bets of these tables.
static const TWqPosition kWqEuropeanZeroArea[kWqZeroAreaCount] = {
    { 35, 1, 1, { 0 } }, // 182
    { 0, 0, 0, {} }, // 183
    { 0, 0, 0, {} }, // 184
    { 8, 4, 4, { 0, 1, 2, 3 } }, // 185
    { 17, 2, 2, { 0, 1 } }, // 186
    { 11, 3, 3, { 0, 1, 2 } }, // 187
    { 0, 0, 0, {} }, // 188
    { 17, 2, 2, { 0, 2 } }, // 189
    { 0, 0, 0, {} }, // 190
    { 11, 3, 3, { 0, 2, 3 } }, // 191
    { 17, 2, 2, { 0, 3 } }, // 192
};

// --- stakes and limits ---------------------------------------------------------------

// Stakes travel in quarter units in 14-bit fields: 0 to 4095.75 in steps of
// 0.25. No limit may allow a stake of kWqStakeCeiling or more.
constexpr double kWqStakeUnit = 0.25;
constexpr long kWqStakeFieldBits = 14;
constexpr long kWqStakeFractionBits = 2;
constexpr double kWqStakeCeiling = 4096.0;
// The text of a bet table: the letter, the uu lines and a terminating zero.
constexpr long kWqBetTextSize = 2124;

// The limits until the table's options choose a level.
constexpr double kWqDefaultMinTable = 5.0;
constexpr double kWqDefaultMaxTable = 500.0;
constexpr double kWqDefaultMinExtern = 1.0;
constexpr double kWqDefaultMinNr = 1.0;
constexpr double kWqDefaultMaxNr = 100.0;
constexpr double kWqDefaultMax2to1 = 100.0;
constexpr double kWqDefaultMaxEven = 100.0;
constexpr long kWqExtLimits = 5;
static const double kWqDefaultExtLimits[kWqExtLimits] = { 100.0, 100.0, 100.0, 100.0, 0.0 };

// The limits script: three levels of seven bet limits (MinTable, MaxTable,
// MinNr, MaxNr, MinExtern, MaxEven, Max2to1), three of five extended limits,
// three bet times.
constexpr long kWqLevels = 3;
constexpr long kWqLevelLimits = 7;
constexpr long kWqBetLimits = kWqLevels * kWqLevelLimits;
constexpr long kWqExtBetLimits = kWqLevels * kWqExtLimits;
constexpr long kWqTimeLimits = 3;
constexpr long kWqOptionsTimeOutMs = 30000;
constexpr long kWqBetSeconds = 20;

// The limits' messages (CRouletteLimits::CheckBets); each has a prefix and a
// suffix text around its amount, the last one a text of its own.
enum class EWqLimitMessage {
    None = 0,
    OutsideBelowMinimum = 1,
    OutsideAboveMaximum = 2,
    InsideBelowMinimum = 3,
    InsideAboveMaximum = 4,
    BelowTableMinimum = 5,
    AboveTableMaximum = 6,
    NotEnoughMoney = 7,
};
constexpr long kWqLimitTexts = 13;
constexpr long kWqLimitMessageSize = 300;

// --- the table options of a private table --------------------------------------------

constexpr long kWqGroupAccess = 114;
constexpr long kWqGroupLimitLevel = 118;
constexpr long kWqGroupBetTime = 119;
static const TTableOptionRow kWqOptionTable[] = {
    { kWqGroupAccess, 111, ETableOption::Owner, 0, 2, 3 },
    { kWqGroupAccess, 112, ETableOption::Owner, 0, 0, 1 },
    { kWqGroupAccess, 113, ETableOption::Owner, 1, 1, 2 },
    // level: the limit level plus 1, as the table's record keeps it
    { kWqGroupLimitLevel, 115, ETableOption::BetLevel, 1, 0, 0 },
    { kWqGroupLimitLevel, 116, ETableOption::BetLevel, 2, 0, 0 },
    { kWqGroupLimitLevel, 117, ETableOption::BetLevel, 3, 0, 0 },
    // level: the bet time's number 1 to 3
    { kWqGroupBetTime, 120, ETableOption::Time, 1, 0, 0 },
    { kWqGroupBetTime, 121, ETableOption::Time, 2, 0, 0 },
    { kWqGroupBetTime, 122, ETableOption::Time, 3, 0, 0 },
};

// --- the French call bets and neighbours --------------------------------------------

// One call bet: a chip of its amount on each position listed (a position
// listed twice gets two).
constexpr long kWqMaxCallChips = 9;
struct TWqCallBet {
    const char* name;
    long chips;
    long positions[kWqMaxCallChips];
    const char* description;
};

constexpr long kWqCallBets = 36;
static const TWqCallBet kWqCallBetTable[kWqCallBets] = {
    { "Voisins du zero", 9, { 191, 191, 50, 78, 102, 110, 135, 135, 160 },
        "0/2/3 (2 chips)\n4/7\n12/15\n18/21\n19/22\n25+28+26+29(2 chips)\n32/35" },
    { "Tiers du cylindre", 6, { 52, 69, 86, 119, 138, 162 }, "5/8\n10/11\n13/16\n23/24\n27/30\n33/36" },
    { "Orphelins en plein", 8, { 32, 48, 60, 82, 94, 106, 152, 164 }, "1\n6\n9\n14\n17\n20\n31\n34" },
    { "Orphelins a cheval", 5, { 32, 54, 88, 100, 158 }, "1\n6/9\n14/17\n17/20\n31/34" },
    { "Jeu\t7/9", 6, { 57, 59, 95, 104, 132, 141 }, "7/8\n8/9\n17/18\n19\n27\n28/29" },
    { "Jeu\t0", 4, { 192, 78, 130, 160 }, "0/3\n12/15\n26\n32/35" },
    { "Finales en plein 0", 4, { 182, 68, 106, 144 }, "0\n10\n20\n30" },
    { "Finales en plein 1", 4, { 32, 70, 108, 152 }, "1\n11\n21\n31" },
    { "Finales en plein 2", 4, { 34, 72, 116, 154 }, "2\n12\n22\n32" },
    { "Finales en plein 3", 4, { 36, 80, 118, 156 }, "3\n13\n23\n33" },
    { "Finales en plein 4", 4, { 44, 82, 120, 164 }, "4\n14\n24\n34" },
    { "Finales en plein 5", 4, { 46, 84, 128, 166 }, "5\n15\n25\n35" },
    { "Finales en plein 6", 4, { 48, 92, 130, 168 }, "6\n16\n26\n36" },
    { "Finales en plein 7", 3, { 56, 94, 132 }, "7\n17\n27" },
    { "Finales en plein 8", 3, { 58, 96, 140 }, "8\n18\n28" },
    { "Finales en plein 9", 3, { 60, 104, 142 }, "9\n19\n29" },
    { "Finales a cheval: 0/1", 5, { 186, 69, 107, 144, 152 }, "0/1\n10/11\n20/21\n30\n31" },
    { "Finales a cheval: 1/2", 5, { 33, 71, 108, 116, 153 }, "1/2\n11/12\n21\n22\n31/32" },
    { "Finales a cheval: 2/3", 5, { 35, 72, 80, 117, 155 }, "2/3\n12\n13\n22/23\n32/33" },
    { "Finales a cheval: 3/4", 6, { 36, 44, 81, 119, 156, 164 }, "3\n4\n13/14\n23/24\n33\n34" },
    { "Finales a cheval: 4/5", 5, { 45, 83, 120, 128, 165 }, "4/5\n14/15\n24\n25\n34/35" },
    { "Finales a cheval: 5/6", 5, { 47, 84, 92, 129, 167 }, "5/6\n15\n16\n25/26\n35/36" },
    { "Finales a cheval: 6/7", 5, { 48, 56, 93, 131, 168 }, "6\n7\n16/17\n26/27\n36" },
    { "Finales a cheval: 7/8", 4, { 57, 95, 132, 140 }, "7/8\n17/18\n27\n28" },
    { "Finales a cheval: 8/9", 4, { 59, 96, 104, 141 }, "8/9\n18\n19\n28/29" },
    { "Finales a cheval: 9/10", 4, { 60, 68, 105, 143 }, "9\n10\n19/20\n29/30" },
    { "Finales a cheval: 0/3", 4, { 192, 74, 112, 150 }, "0/3\n10/13\n20/23\n30/33" },
    { "Finales a cheval: 1/4", 4, { 38, 76, 114, 158 }, "1/4\n11/14\n21/24\n31/34" },
    { "Finales a cheval: 2/5", 4, { 40, 78, 122, 160 }, "2/5\n12/15\n22/25\n32/35" },
    { "Finales a cheval: 3/6", 4, { 42, 86, 124, 162 }, "3/6\n13/16\n23/26\n33/36" },
    { "Finales a cheval: 4/7", 4, { 50, 88, 126, 164 }, "4/7\n14/17\n24/27\n34" },
    { "Finales a cheval: 5/8", 4, { 52, 90, 134, 166 }, "5/8\n15/18\n25/28\n35" },
    { "Finales a cheval: 6/9", 4, { 54, 98, 136, 168 }, "6/9\n16/19\n26/29\n36" },
    { "Finales a cheval: 7/10", 3, { 62, 100, 138 }, "7/10\n17/20\n27/30" },
    { "Finales a cheval: 8/11", 3, { 64, 102, 146 }, "8/11\n18/21\n28/31" },
    { "Finales a cheval: 9/12", 3, { 66, 110, 148 }, "9/12\n19/22\n29/32" },
};

// The European and French wheel, clockwise from 0.
constexpr long kWqEuropeanPockets = 37;
static const long kWqWheelOrder[kWqEuropeanPockets] = { 0, 32, 15, 19, 4, 21, 2, 25, 17, 34, 6, 27, 13, 36, 11, 30, 8,
    23, 10, 5, 24, 16, 33, 1, 20, 14, 31, 9, 22, 18, 29, 7, 28, 12, 35, 3, 26 };
// The centres whose neighbour list runs the other way round the wheel.
static const long kWqReversedCentres[] = { 5, 8, 10, 11, 13, 16, 23, 24, 30, 33, 36 };
constexpr long kWqMaxNeighbours = 4;
