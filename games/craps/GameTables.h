#pragma once
// The craps table's fixed numbers and tables, shared by its server and
// client halves: the 66 bet positions with their names, the amounts of the
// bet book, the pay tables, the 17 table limits with their messages, the roll
// codes, the table and game states, the booking codes, the options of a
// private table and the pauses of a roll.

#include <cstdint>

#include "common/game/xTableOptions.h"

// The table type code (names the table's nodes) and its seats.
inline constexpr const char* kJzTableType = "MJZ";
constexpr long kJzSeats = 4;

// --- amounts ---------------------------------------------------------------------------

// The bet book counts money in whole tenths of the table's unit: the table
// texts carry tenths, and a win "rounded down to the tenth" is then exact for
// every stake. A win table holds tenths (0 and up) or one of the codes below.
using TJzTenths = int64_t;
constexpr TJzTenths kJzTenthsPerUnit = 10;
constexpr TJzTenths kJzNoDecision = -1; // the bet stays (a Come bet may move)
constexpr TJzTenths kJzLost = -2;
constexpr TJzTenths kJzReturned = -3; // leaves the table with neither win nor loss
// The largest amount a table text carries: 16383 units.
constexpr TJzTenths kJzMaxTravelTenths = 163830;

// A factor as a fraction (whole numbers, den > 0).
struct TJzRatio {
    int64_t num;
    int64_t den;
    double Value() const { return static_cast<double>(num) / static_cast<double>(den); }
};

// --- bet positions ---------------------------------------------------------------------

constexpr long kJzPositions = 66;
// The six point numbers, in the order of the offsets 0-5 of every group of
// six positions.
constexpr long kJzPointCount = 6;
static const long kJzPointNumbers[kJzPointCount] = { 4, 5, 6, 8, 9, 10 };

constexpr long kJzPassLine = 0;
constexpr long kJzPassOdds = 1;
constexpr long kJzDontPass = 2;
constexpr long kJzDontPassOdds = 3;
constexpr long kJzCome = 4;
constexpr long kJzComePoint = 5; // to 10
constexpr long kJzComeOdds = 11; // to 16
constexpr long kJzDontCome = 17;
constexpr long kJzDontComePoint = 18; // to 23
constexpr long kJzDontComeOdds = 24; // to 29
constexpr long kJzBig6 = 30;
constexpr long kJzBig8 = 31;
constexpr long kJzField = 32;
constexpr long kJzPlace = 33; // to 38
constexpr long kJzBuy = 39; // to 44
constexpr long kJzLay = 45; // to 50
constexpr long kJzAny7 = 51;
constexpr long kJzHard6 = 52;
constexpr long kJzHard8 = 53;
constexpr long kJzHard10 = 54;
constexpr long kJzHard4 = 55;
constexpr long kJzHorn2 = 56;
constexpr long kJzHorn12 = 57;
constexpr long kJzHorn3 = 58;
constexpr long kJzHorn11 = 59;
constexpr long kJzAnyCraps = 60;
constexpr long kJzHorn = 61;
constexpr long kJzC = 62;
constexpr long kJzE = 63;
constexpr long kJzCESplit = 64;
constexpr long kJz711Split = 65;
constexpr long kJzPropositions = kJzAny7; // 51 to 65

// The names that messages and logs print for a position.
static const char* const kJzPositionNames[kJzPositions] = { "Passline", "Passline odds", "Dont pass", "Dont pass odds",
    "Come", "Come point 4", "Come point 5", "Come point 6", "Come point 8", "Come point 9", "Come point 10",
    "Come point odds 4", "Come point odds 5", "Come point odds 6", "Come point odds 8", "Come point odds 9",
    "Come point odds 10", "Dont come", "Dont come 4", "Dont come 5", "Dont come 6", "Dont come 8", "Dont come 9",
    "Dont come 10", "Dont come odds 4", "Dont come odds 5", "Dont come odds 6", "Dont come odds 8", "Dont come odds 9",
    "Dont come odds 10", "Big 6", "Big 8", "Field", "Place win 4", "Place win 5", "Place win 6", "Place win 8",
    "Place win 9", "Place win 10", "Buy 4", "Buy 5", "Buy 6", "Buy 8", "Buy 9", "Buy 10", "Lay 4", "Lay 5", "Lay 6",
    "Lay 8", "Lay 9", "Lay 10", "Any 7", "Hard 6", "Hard 8", "Hard 10", "Hard 4", "Horn 2", "Horn 12", "Horn 3",
    "Horn 11", "Any craps", "Horn", "C", "E", "C&E Split", "7/11 Split" };

inline bool xJzIsOdds(long position)
{
    return position == kJzPassOdds || position == kJzDontPassOdds
        || (position >= kJzComeOdds && position < kJzComeOdds + kJzPointCount)
        || (position >= kJzDontComeOdds && position < kJzDontComeOdds + kJzPointCount);
}
inline bool xJzIsLay(long position)
{
    return position >= kJzLay && position < kJzLay + kJzPointCount;
}
// The first position of a group of six holding it (5, 11, 18, 24, 33, 39,
// 45), or -1.
inline long xJzGroupStart(long position)
{
    for (long start : { kJzComePoint, kJzComeOdds, kJzDontComePoint, kJzDontComeOdds, kJzPlace, kJzBuy, kJzLay })
        if (position >= start && position < start + kJzPointCount)
            return start;
    return -1;
}

// --- pay tables ------------------------------------------------------------------------
// Every pay is a fraction of the stake B (tenths) and is rounded down to the
// tenth: what goes back to the player (the stake included), or the winnings
// alone where the stake is added after. By point offset 0-5 (4, 5, 6, 8, 9, 10).

// What a line's odds give back (passline and come point odds): 3B, 2.5B, 2.2B.
static const TJzRatio kJzTrueOddsReturn[kJzPointCount]
    = { { 3, 1 }, { 5, 2 }, { 11, 5 }, { 11, 5 }, { 5, 2 }, { 3, 1 } };
// The winnings of laid odds (don't pass and don't come odds): 1 to 2, 2 to 3, 5 to 6.
static const TJzRatio kJzLaidOddsWin[kJzPointCount] = { { 1, 2 }, { 2, 3 }, { 5, 6 }, { 5, 6 }, { 2, 3 }, { 1, 2 } };
// What a place bet gives back: 9 to 5, 7 to 5, 7 to 6 with the stake.
static const TJzRatio kJzPlaceReturn[kJzPointCount]
    = { { 14, 5 }, { 12, 5 }, { 13, 6 }, { 13, 6 }, { 12, 5 }, { 14, 5 } };
// The winnings of buy and lay bets: true odds less 5 per cent of the win.
static const TJzRatio kJzBuyWin[kJzPointCount]
    = { { 19, 10 }, { 57, 40 }, { 57, 50 }, { 57, 50 }, { 57, 40 }, { 19, 10 } };
static const TJzRatio kJzLayWin[kJzPointCount]
    = { { 19, 40 }, { 19, 30 }, { 19, 24 }, { 19, 24 }, { 19, 30 }, { 19, 40 } };
// The true odds factor of a number (the laid odds' limit): 2, 1.5, 1.2.
static const TJzRatio kJzTrueOddsFactor[kJzPointCount] = { { 2, 1 }, { 3, 2 }, { 6, 5 }, { 6, 5 }, { 3, 2 }, { 2, 1 } };

// Even money: pass and don't pass, come and don't come and their points,
// big 6 and 8.
constexpr TJzRatio kJzEvenMoney = { 2, 1 };

// The hard ways: the number made with both dice equal, and what it gives back.
struct TJzHardWay {
    long position;
    long number;
    TJzRatio pays;
};
static const TJzHardWay kJzHardWays[] = {
    { kJzHard6, 6, { 10, 1 } },
    { kJzHard8, 8, { 10, 1 } },
    { kJzHard10, 10, { 8, 1 } },
    { kJzHard4, 4, { 8, 1 } },
};

// The bets that one roll decides: the sums that win and what each gives back;
// every other sum loses.
struct TJzSumPay {
    long sum; // 0: no more
    TJzRatio pays;
};
struct TJzOneRoll {
    long position;
    TJzSumPay wins[7];
};
static const TJzOneRoll kJzOneRolls[] = {
    { kJzField,
        { { 2, { 3, 1 } }, { 3, { 2, 1 } }, { 4, { 2, 1 } }, { 9, { 2, 1 } }, { 10, { 2, 1 } }, { 11, { 2, 1 } },
            { 12, { 3, 1 } } } },
    { kJzAny7, { { 7, { 5, 1 } } } },
    { kJzHorn2, { { 2, { 31, 1 } } } },
    { kJzHorn12, { { 12, { 31, 1 } } } },
    { kJzHorn3, { { 3, { 16, 1 } } } },
    { kJzHorn11, { { 11, { 16, 1 } } } },
    { kJzAnyCraps, { { 2, { 8, 1 } }, { 3, { 8, 1 } }, { 12, { 8, 1 } } } },
    // 2 and 12: 8B less a quarter of B.
    { kJzHorn, { { 2, { 31, 4 } }, { 3, { 4, 1 } }, { 11, { 4, 1 } }, { 12, { 31, 4 } } } },
    { kJzC, { { 2, { 8, 1 } }, { 3, { 8, 1 } }, { 12, { 8, 1 } } } },
    { kJzE, { { 11, { 16, 1 } } } },
    { kJzCESplit, { { 2, { 4, 1 } }, { 3, { 4, 1 } }, { 12, { 4, 1 } }, { 11, { 8, 1 } } } },
    { kJz711Split, { { 7, { 5, 2 } }, { 11, { 8, 1 } } } },
};

// --- limits ----------------------------------------------------------------------------
// The 17 limits, in the order in which they travel (limits script, the
// table's game data sent to a joining client, stored table).
constexpr long kJzLimits = 17;
constexpr long kJzMinBet = 0;
constexpr long kJzMaxBet = 1;
constexpr long kJzMinOdds = 2;
constexpr long kJzOddsMultiple = 3;
constexpr long kJzMaxLay4And10 = 4;
constexpr long kJzMaxLay5And9 = 5;
constexpr long kJzMaxLay6And8 = 6;
constexpr long kJzMinProposition = 7;
constexpr long kJzMaxAny7 = 8;
constexpr long kJzMaxAnyCrapsAndC = 9;
constexpr long kJzMaxHorn3And11AndE = 10;
constexpr long kJzMaxHorn2And12 = 11;
constexpr long kJzMaxHorn = 12;
constexpr long kJzMaxHard6And8 = 13;
constexpr long kJzMaxHard10And4 = 14;
constexpr long kJzMax711Split = 15;
constexpr long kJzMaxCESplit = 16;
static const double kJzDefaultLimits[kJzLimits] = { 0, 100000, 0, 100000, 100000, 100000, 100000, 0, 100000, 100000,
    100000, 100000, 100000, 100000, 100000, 100000, 100000 };

// Messages of the check (each formatted with the limit it names; a "%ld"
// form gets the position's number first).
inline constexpr const char* kJzMinBetText = "The minimum bet is $%.0lf";
inline constexpr const char* kJzMaxBetText = "The maximum bet is $%.0lf";
inline constexpr const char* kJzMinOddsText = "The minimum bet on odds is $%.0lf";
inline constexpr const char* kJzMaxPassOddsText = "The maximum bet on Passline odds is $%.0lf";
inline constexpr const char* kJzMaxDontPassOddsText = "The maximum bet on Dont pass odds is $%.0lf";
inline constexpr const char* kJzMaxComeOddsText = "The maximum bet on Come odds is $%.0lf";
inline constexpr const char* kJzMaxDontComeOddsText = "The maximum bet on Dont come odds is $%.0lf";
inline constexpr const char* kJzMaxLayText = "The maximum bet on Lay %ld is $%.0lf";
inline constexpr const char* kJzMinPropositionText = "The minimum proposition bet is $%.0lf";
inline constexpr const char* kJzNotAllowedText = "Placing $%.0lf on the %s is not allowed";
inline constexpr const char* kJzNoMoneyText = "Not enough money to bet $%.0lf";

// The maximum of each proposition (51-65): its limit, its message and the
// number the message names (0: none).
struct TJzPropositionLimit {
    long position;
    long limit;
    const char* text;
    long number;
};
static const TJzPropositionLimit kJzPropositionLimits[] = {
    { kJzAny7, kJzMaxAny7, "The maximum bet on Any 7 is $%.0lf", 0 },
    { kJzHard6, kJzMaxHard6And8, "The maximum bet on Hard way %ld is $%.0lf", 6 },
    { kJzHard8, kJzMaxHard6And8, "The maximum bet on Hard way %ld is $%.0lf", 8 },
    { kJzHard10, kJzMaxHard10And4, "The maximum bet on Hard way %ld is $%.0lf", 10 },
    { kJzHard4, kJzMaxHard10And4, "The maximum bet on Hard way %ld is $%.0lf", 4 },
    { kJzHorn2, kJzMaxHorn2And12, "The maximum bet on Horn %ld is $%.0lf", 2 },
    { kJzHorn12, kJzMaxHorn2And12, "The maximum bet on Horn %ld is $%.0lf", 12 },
    { kJzHorn3, kJzMaxHorn3And11AndE, "The maximum bet on Horn %ld is $%.0lf", 3 },
    { kJzHorn11, kJzMaxHorn3And11AndE, "The maximum bet on Horn %ld is $%.0lf", 11 },
    { kJzAnyCraps, kJzMaxAnyCrapsAndC, "The maximum bet on Any Craps $%.0lf", 0 },
    { kJzHorn, kJzMaxHorn, "The maximum bet on Horn is $%.0lf", 0 },
    { kJzC, kJzMaxAnyCrapsAndC, "The maximum bet on C is $%.0lf", 0 },
    { kJzE, kJzMaxHorn3And11AndE, "The maximum bet on E is $%.0lf", 0 },
    { kJzCESplit, kJzMaxCESplit, "The maximum bet on C & E split is $%.0lf", 0 },
    { kJz711Split, kJzMax711Split, "The maximum bet on 7/11 split is $%.0lf", 0 },
};
// The lay maxima by point offset.
static const long kJzLayLimit[kJzPointCount]
    = { kJzMaxLay4And10, kJzMaxLay5And9, kJzMaxLay6And8, kJzMaxLay6And8, kJzMaxLay5And9, kJzMaxLay4And10 };

// --- the table -------------------------------------------------------------------------

// Table states (gameState).
constexpr long kJzStateNewGame = 1;
constexpr long kJzStateShooter = 3;
constexpr long kJzStateShootAnswer = 4;
constexpr long kJzStateShootStyle = 5;
constexpr long kJzStateRoll = 6;
constexpr long kJzStateSettle = 11;
constexpr long kJzStateSettled = 10;
constexpr long kJzStateSendDice = 8;
constexpr long kJzStateSendWin = 9;
constexpr long kJzStateEndRound = 7;

// Game states, sent with "ChangeGameState".
constexpr long kJzGameShooter = 2;
constexpr long kJzGameTimeOut = 3;
constexpr long kJzGameStart = 4;
constexpr long kJzGameShootRequest = 5;
constexpr long kJzGameDice = 6;
constexpr long kJzGameWin = 7;
constexpr long kJzGameShootAnswer = 9;
constexpr long kJzGameShootStyle = 10;
constexpr long kJzGameAnswerDone = 11;
constexpr long kJzGameStyleDone = 12;

// Waits for the shooter: the time the clients are told (seconds) and the
// table's own timer.
constexpr long kJzShooterSeconds = 10;
constexpr long kJzShooterWaitMs = 20000;
// After a roll the clients animate: this per chip moved, and this more.
constexpr unsigned long kJzPausePerChipMs = 210;
constexpr unsigned long kJzPauseMs = 6000;
// Throw styles and dice paths.
constexpr long kJzShootStyles = 3;
constexpr long kJzDicePaths = 12;

// Booking codes of the cash log: the stakes that leave the table, the wins.
constexpr long kJzCodeBet = 120;
constexpr long kJzCodeWin = 121;

// The options of a private table (groups 114, 118, 119).
constexpr long kJzGroupOwner = 114;
constexpr long kJzGroupBetLevel = 118;
constexpr long kJzGroupTime = 119;
static const TTableOptionRow kJzOptionTable[] = {
    { kJzGroupOwner, 111, ETableOption::Owner, 0, 2, 3 },
    { kJzGroupOwner, 112, ETableOption::Owner, 0, 0, 1 },
    { kJzGroupOwner, 113, ETableOption::Owner, 1, 1, 2 },
    { kJzGroupBetLevel, 115, ETableOption::BetLevel, 1, 0, 0 },
    { kJzGroupBetLevel, 116, ETableOption::BetLevel, 2, 0, 0 },
    { kJzGroupBetLevel, 117, ETableOption::BetLevel, 3, 0, 0 },
    { kJzGroupTime, 120, ETableOption::Time, 1, 0, 0 },
    { kJzGroupTime, 121, ETableOption::Time, 2, 1, 0 },
    { kJzGroupTime, 122, ETableOption::Time, 3, 2, 0 },
};

// The limits script of play for fun: three levels of the 17 limits, and the
// three bet times (seconds).
inline constexpr const char* kJzLimitsScript = "Xrs/jz_limits.xrs";
// The options window of a table the player opens.
inline constexpr const char* kJzOptionsScript = "xrs/jz_options.xrs";
inline constexpr const char* kJzDebugOptions = "jzserver_debugoptions.cfg";
constexpr long kJzBetLevels = 3;
constexpr long kJzBetLimits = kJzBetLevels * kJzLimits;
constexpr long kJzTimeLimits = 3;
constexpr long kJzMaxTimeOuts = 2;
