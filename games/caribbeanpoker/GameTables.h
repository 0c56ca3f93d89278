#pragma once
// The caribbean stud table's fixed numbers and tables, shared by its server
// and client halves: the game states, the player's decisions, the pay table
// of the call, the jackpot's wins, the booking codes, the table options of a
// private table, the table's limits and the pauses of the round.

#include <cstdint>

#include "common/game/xTableOptions.h"

// The table type code (names the table's nodes) and its seats. Records are
// indexed 0 to 4 for the seats and 5 for the dealer.
inline constexpr const char* kVqTableType = "MCRP";
constexpr long kVqSeats = 5;
constexpr long kVqDealer = 5;

// One deck of the 52 card ids, reshuffled for every round; five cards a hand.
constexpr long kVqDeckCards = 52;
constexpr long kVqHandCards = 5;
// What a hidden card reads on the table node.
constexpr long kVqHiddenCard = 100;

// Table states (gameState).
constexpr long kVqStateDeal = 1;
constexpr long kVqStateEndRound = 2;
constexpr long kVqStateDealerCards = 3;
constexpr long kVqStateOpenDecisions = 6;
constexpr long kVqStateDecisions = 7;
constexpr long kVqStateEvaluate = 8;
constexpr long kVqStateSettle = 9;

// Game states, sent with "ChangeGameState".
constexpr long VQSTARTPLAY = 1;
constexpr long VQGETCARD = 2;
constexpr long VQGETDEALERCARDS = 3;
constexpr long VQOPENDECISION = 4;
constexpr long VQDECIDE = 5;
constexpr long VQGETWIN = 6;
constexpr long VQGETTIMEOUTTIME = 7;
constexpr long VQALLDECIDED = 8;
constexpr long VQPLAYERSTATUS = 9;
constexpr long VQNOPLAYERSCLEARDEALER = 10;

// "Action" of "VqPlayerAction", and a seat's decision (0: none yet).
constexpr long kVqActionNone = 0;
constexpr long kVqActionCall = 1;
constexpr long kVqActionFold = 2;

// "WinCondition" of "VqPlayerWin".
constexpr long kVqWinLost = 0;
constexpr long kVqWinWon = 1;
constexpr long kVqWinTie = 2;

// Hand categories of the poker evaluator, as this game names them.
constexpr long WIN_NONE = 0;
constexpr long WIN_HIGHCARD = 1;
constexpr long WIN_PAIR = 2;
constexpr long WIN_TWOPAIR = 3;
constexpr long WIN_THREEOFAKIND = 4;
constexpr long WIN_STRAIGHT = 5;
constexpr long WIN_FLUSH = 6;
constexpr long WIN_FULLHOUSE = 7;
constexpr long WIN_FOUROFAKIND = 8;
constexpr long WIN_STRAIGHTFLUSH = 9;
constexpr long WIN_ROYALSTRAIGHTFLUSH = 10;
constexpr long kVqCategories = 11;

// What the call pays against a qualified dealer, to 1, by the seat's
// category (nothing: the call only comes back).
static const long kVqCallPays[kVqCategories] = { 0, 1, 1, 2, 3, 4, 5, 7, 20, 50, 100 };

// The jackpot side bet's win by the seat's category: a fixed amount from the
// limits script, a share of the jackpot, or the whole jackpot.
enum class EVqJackpotWin { None, Flush, FullHouse, FourOfAKind, Tenth, Whole };
static const EVqJackpotWin kVqJackpotWins[kVqCategories] = { EVqJackpotWin::None, EVqJackpotWin::None,
    EVqJackpotWin::None, EVqJackpotWin::None, EVqJackpotWin::None, EVqJackpotWin::None, EVqJackpotWin::Flush,
    EVqJackpotWin::FullHouse, EVqJackpotWin::FourOfAKind, EVqJackpotWin::Tenth, EVqJackpotWin::Whole };
constexpr double kVqJackpotShare = 0.1; // of a straight flush

// "Bonus" of a bet: these values place the jackpot side bet.
constexpr long kVqBonusJackpot = 2;
constexpr long kVqBonusJackpotToo = 3;
inline bool xVqHasJackpotBet(long bonus)
{
    return bonus == kVqBonusJackpot || bonus == kVqBonusJackpotToo;
}

// Booking codes of the cash log: the stakes (ante, call, jackpot bet), the
// wins paid as cash (a jackpot win of play for fun too), a payout from the
// casino's jackpot; the casino's jackpot number.
constexpr long kVqCodeBet = 70;
constexpr long kVqCodeWin = 71;
constexpr long kVqCodeJackpot = 72;
constexpr long kVqJackpotId = 30;

// Antes are whole units of the table's money (the chips are whole amounts).
constexpr double kVqBetUnit = 1.0;

// The table's defaults until its options or limits say otherwise.
constexpr double kVqMinTable = 5.0;
constexpr double kVqMaxTable = 500.0;
constexpr long kVqDecisionSeconds = 30;
constexpr long kVqBetSeconds = 20;
constexpr long kVqOptionsBetSeconds = 30;
constexpr long kVqOptionsTimeOutMs = 30000;
constexpr long kVqMaxTimeOuts = 5;

// The jackpot values of the limits script and their defaults.
struct TVqJackpotValues {
    double startValue = 5000; // JACKPOT_STARTVALUE: the local jackpot's size
    double payoutLimit = 25000; // PAYOUTLIMIT: largest net win of ante and call; 0 or less: none
    double winFlush = 50; // WIN_FLUSH
    double winFullHouse = 100; // WIN_FULLHOUSE
    double winFourOfAKind = 500; // WIN_FOUROFAKIND
    double jackpotBet = 1; // JACKPOTBET: the side bet's price
};

// Pauses and time-outs of the round.
constexpr unsigned long kVqDealPauseMs = 1100; // per final bet, and one more
constexpr unsigned long kVqSettlePauseMs = 1000; // per final bet and fold, and two more
constexpr long kVqDecisionGraceSeconds = 10; // the server waits this much longer than the client is told

// The options of a private table: each answered (group, choice) pair and
// what it sets. A group answered with a choice not listed changes nothing;
// group 119 sets the bet time whatever its choice.
constexpr long kVqGroupOwner = 114;
constexpr long kVqGroupBetLevel = 118;
constexpr long kVqGroupTime = 119;
static const TTableOptionRow kVqOptionTable[] = {
    { kVqGroupOwner, 111, ETableOption::Owner, 0, 2, 3 },
    { kVqGroupOwner, 112, ETableOption::Owner, 0, 0, 1 },
    { kVqGroupOwner, 113, ETableOption::Owner, 1, 1, 2 },
    { kVqGroupBetLevel, 115, ETableOption::BetLevel, 1, 0, 1 },
    { kVqGroupBetLevel, 116, ETableOption::BetLevel, 2, 2, 3 },
    { kVqGroupTime, 120, ETableOption::Time, 1, 0, 0 },
    { kVqGroupTime, 121, ETableOption::Time, 2, 1, 0 },
};

// The table's resource script.
inline constexpr const char* kVqMainScript = "xrs/vq_main.xrs";
inline constexpr const char* kVqOptionsScript = "xrs/vq_options.xrs";

// The limits script of play for fun.
inline constexpr const char* kVqLimitsScript = "Xrs/vq_limits.xrs";
inline constexpr const char* kVqDebugOptions = "vqserver_debugoptions.cfg";
constexpr long kVqBetLimits = 4;
constexpr long kVqTimeLimits = 2;
