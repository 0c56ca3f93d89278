#pragma once
// The mini baccarat table's fixed numbers and tables, shared by its server
// and client halves: the shoe and its cut, the game states, the outcomes and
// what each bet pays, the booking codes, the layout of the bet limits, the
// table options of a private table and the pauses of the game cycle.

#include <cstdint>

#include "common/game/xTableOptions.h"

// The table type code (names the table's nodes) and its seats; the server
// keeps one spare seat record after them.
inline constexpr const char* kZqtTableType = "MZQT";
constexpr long kZqtSeats = 6;

// The shoe: six decks of the 52 card ids, dealt down to a cut position drawn
// anew for every shoe (225 to 274 cards), then cut again before the next
// round. A round takes at most six cards, so a shoe never runs dry.
constexpr long kZqtShoeDecks = 6;
constexpr long kZqtDeckCards = 52;
constexpr long kZqtShoeCards = kZqtShoeDecks * kZqtDeckCards;
constexpr long kZqtCutFirst = 225;
constexpr long kZqtCutSpread = 50;
constexpr long kZqtNoCard = -1;
// Where a player may place the cut card: 0 to the shoe's size.
constexpr long kZqtCutIndexMax = kZqtShoeCards;

// Game states, sent with "ChangeGameState".
constexpr long BACCARATNEWGAME = 1;
constexpr long BACCARATDEAL = 2;
constexpr long BACCARATRESULT = 3;
constexpr long CLIENT_WAITONCUTCARD = 4;
constexpr long BACCARATGETTIMEOUTTIME = 5;

// The server's game cycle (the framework's gameState while it runs the game).
constexpr long kZqtStateNewGame = 1; // players? a new game, with a cut when the shoe is spent
constexpr long kZqtStateCut = 2; // ask the next cutter
constexpr long kZqtStateCutWait = 3; // wait for his cut
constexpr long kZqtStateDeal = 4; // after the bets: deal, book, show
constexpr long kZqtStateResult = 5; // tell every seat its result, then pause
constexpr long kZqtStateEnd = 6;
constexpr long kZqtStateRound = 7; // hand the table to the framework's round
constexpr long kZqtStateStart = 8; // the first pass of a new table

// Bet spots: "Bet1" is the tie, "Bet2" the banker, "Bet3" the player, in
// every message of the game.
constexpr long kZqtSpots = 3;
constexpr long kZqtSpotTie = 0;
constexpr long kZqtSpotBanker = 1;
constexpr long kZqtSpotPlayer = 2;

// "WinCondition": which hand won.
constexpr long kZqtWinPlayer = 1;
constexpr long kZqtWinBanker = 2;
constexpr long kZqtWinTie = 3;

// What a winning bet returns, its stake included: the player bet even money,
// the banker bet 0.95 to 1, the tie 8 to 1. On a tie the banker and player
// bets stay with the player.
constexpr double kZqtPlayerReturns = 2.0;
constexpr double kZqtBankerReturns = 1.95;
constexpr double kZqtTieReturns = 9.0;

// A card's baccarat value counts its pips; ten and the faces count this.
constexpr long kZqtTenValue = 10;
// Totals count modulo this; a two-card 8 or 9 is a natural.
constexpr long kZqtTotalModulo = 10;
constexpr long kZqtNaturalFrom = 8;
// The player stands from this total on.
constexpr long kZqtPlayerStandsFrom = 6;

// Booking codes of the cash log: what a seat stakes, what it gets back.
constexpr long kZqtCodeBet = 62;
constexpr long kZqtCodeWin = 63;

// Bets are whole units of the table's money (the chips are whole amounts).
constexpr double kZqtBetUnit = 1.0;

// "BETLIMITS" of the limits script: three bet levels of nine whole numbers,
// in this order within a level.
constexpr long kZqtMinTable = 0;
constexpr long kZqtMaxTable = 1;
constexpr long kZqtMinPlayer = 2;
constexpr long kZqtMaxPlayer = 3;
constexpr long kZqtMinBanker = 4;
constexpr long kZqtMaxBanker = 5;
constexpr long kZqtMinLoneTie = 6;
constexpr long kZqtMinTie = 7;
constexpr long kZqtMaxTie = 8;
constexpr long kZqtLimitsPerLevel = 9;
constexpr long kZqtBetLevels = 3;
constexpr long kZqtBetLimits = kZqtBetLevels * kZqtLimitsPerLevel;
// "TIMELIMITS": the three bet times (seconds) the creator chooses from.
constexpr long kZqtTimeLimits = 3;
// The limits of a table before any are handed to it: those of the first bet
// level of the play-for-fun script.
static const long kZqtDefaultLimits[kZqtLimitsPerLevel] = { 5, 500, 5, 500, 5, 500, 5, 1, 100 };

// The table's defaults until its options say otherwise.
constexpr long kZqtBetSeconds = 15;
constexpr long kZqtOptionsBetSeconds = 15;
constexpr long kZqtOptionsTimeOutMs = 30000;
constexpr long kZqtMaxTimeOuts = 2;

// The cut: the cutting player is given this long, the server waits longer.
constexpr long kZqtCutSeconds = 15;
constexpr unsigned long kZqtCutWaitMs = 19000;
// Pauses of the cycle: after the cut; after the result, the base, per third
// card and per seat whose bet was final.
constexpr unsigned long kZqtCutPauseMs = 3000;
constexpr unsigned long kZqtResultPauseMs = 18000;
constexpr unsigned long kZqtThirdCardPauseMs = 2000;
constexpr unsigned long kZqtSeatPauseMs = 1000;

// The options of a private table: each answered (group, choice) pair and
// what it sets. A bet level's row names where its MinTable and MaxTable
// stand in BETLIMITS (the level's other seven limits follow them). Group 119
// sets the bet time to 15 seconds whatever its choice; a listed choice then
// takes a TIMELIMITS value.
constexpr long kZqtGroupOwner = 114;
constexpr long kZqtGroupBetLevel = 118;
constexpr long kZqtGroupTime = 119;
static const TTableOptionRow kZqtOptionTable[] = {
    { kZqtGroupOwner, 111, ETableOption::Owner, 0, 2, 3 },
    { kZqtGroupOwner, 112, ETableOption::Owner, 0, 0, 1 },
    { kZqtGroupOwner, 113, ETableOption::Owner, 1, 1, 2 },
    { kZqtGroupBetLevel, 115, ETableOption::BetLevel, 1, 0 * kZqtLimitsPerLevel + kZqtMinTable,
        0 * kZqtLimitsPerLevel + kZqtMaxTable },
    { kZqtGroupBetLevel, 116, ETableOption::BetLevel, 2, 1 * kZqtLimitsPerLevel + kZqtMinTable,
        1 * kZqtLimitsPerLevel + kZqtMaxTable },
    { kZqtGroupBetLevel, 117, ETableOption::BetLevel, 3, 2 * kZqtLimitsPerLevel + kZqtMinTable,
        2 * kZqtLimitsPerLevel + kZqtMaxTable },
    { kZqtGroupTime, 120, ETableOption::Time, 1, 0, 0 },
    { kZqtGroupTime, 121, ETableOption::Time, 2, 1, 0 },
    { kZqtGroupTime, 122, ETableOption::Time, 3, 2, 0 },
};

// Scripts: the limits of play for fun, the options of a private table.
inline constexpr const char* kZqtLimitsScript = "xrs/zqt_limits.xrs";
inline constexpr const char* kZqtOptionsScript = "xrs/zqt_options.xrs";
inline constexpr const char* kZqtMainScript = "xrs/zqt_main.xrs";
