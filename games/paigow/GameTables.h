#pragma once
// The pai gow table's fixed numbers and tables: the deck with its joker,
// the parts of a set hand, the hand classes, the tables of the house way
// (two pairs, full houses, four of a kind, the ace rule of a flush), and the
// table's seats, states, messages, money codes, pauses and options.

#include <iterator>

#include "common/cards/CDeck.h"
#include "common/game/xTableOptions.h"

// One deck of 52 cards and the joker. A card id is suit * 13 + value
// (value 0 the ace up to 12 the king); the joker is id 52 with the suit 4.
constexpr long kQvDeckCards = kDeckStandardCards + 1;
constexpr long kQvJoker = kDeckJoker;
constexpr long kQvJokerSuit = 4;

// A set hand: positions 0-1 the two-card hand, 2-6 the five-card hand.
constexpr long kQvHandCards = 7;
constexpr long kQvLowCards = 2;
constexpr long kQvHighCards = 5;
constexpr long kQvHighFirst = 2;

// Rank values: 2 to 13 by the card's value, the ace 14. Where straights and
// flushes are looked for, the joker has the rank 1; everywhere else it
// counts as an ace.
constexpr long kQvJokerRank = 1;
constexpr long kQvTen = 10;
constexpr long kQvJack = 11;
constexpr long kQvQueen = 12;
constexpr long kQvKing = 13;
constexpr long kQvAce = 14;
// Straight ranks above the cards: the wheel (A-2-3-4-5) ranks second of
// the straights, the ace-high straight first.
constexpr long kQvWheelRank = 14;
constexpr long kQvAceHighRank = 15;

// Classes of a five-card hand, lowest first.
constexpr long kQvHighCard = 0;
constexpr long kQvOnePair = 1;
constexpr long kQvTwoPairs = 2;
constexpr long kQvThreeOfAKind = 3;
constexpr long kQvStraight = 4;
constexpr long kQvFlush = 5;
constexpr long kQvFullHouse = 6;
constexpr long kQvFourOfAKind = 7;
constexpr long kQvStraightFlush = 8;
constexpr long kQvFiveAces = 9;
constexpr long kQvHighClasses = 10;

// Groups of equal rank among seven cards (the joker as an ace).
constexpr long kQvGroupNone = 0;
constexpr long kQvGroupPair = 1;
constexpr long kQvGroupTwoPairs = 2;
constexpr long kQvGroupThreePairs = 3;
constexpr long kQvGroupThree = 4;
constexpr long kQvGroupTwoThrees = 5;
constexpr long kQvGroupFullHouse = 6;
constexpr long kQvGroupFour = 7;
constexpr long kQvGroupFourAndPair = 8;
constexpr long kQvGroupFourAndThree = 9;
constexpr long kQvGroupThreeAndTwoPairs = 10;
constexpr long kQvGroupFiveAces = 11;
constexpr long kQvGroupFiveAcesAndPair = 12;
constexpr long kQvGroupCodes = 13;

// Kinds of the straight-and-flush record of seven cards.
constexpr long kQvRunNone = 0;
constexpr long kQvRunStraight = 1;
constexpr long kQvRunFlush = 2;
constexpr long kQvRunStraightAndFlush = 3;
constexpr long kQvRunValues = 8;

// Two pairs with singles x >= y: the house keeps both pairs in the five-card
// hand (and plays the singles) only where a row lists (x, lowest y) for the
// pairs; every other combination splits them. The joker as a single counts
// as an ace, and an ace as second single reaches every lowest y.
struct TQvKeepTwoPairs {
    long high;
    long low;
    struct {
        long x;
        long lowestY;
    } singles[4];
};
static const TQvKeepTwoPairs kQvKeepTwoPairs[] = {
    { 3, 2, { { kQvJack, 10 }, { kQvQueen, 0 }, { kQvKing, 0 }, { kQvAce, 0 } } },
    { 4, 2, { { kQvQueen, 5 }, { kQvKing, 0 }, { kQvAce, 0 } } },
    { 4, 3, { { kQvQueen, 6 }, { kQvKing, 0 }, { kQvAce, 0 } } },
    { 5, 2, { { kQvQueen, 10 }, { kQvKing, 0 }, { kQvAce, 0 } } },
    { 5, 3, { { kQvQueen, 10 }, { kQvKing, 0 }, { kQvAce, 0 } } },
    { 5, 4, { { kQvQueen, kQvJack }, { kQvKing, 0 }, { kQvAce, 0 } } },
    { 6, 2, { { kQvQueen, kQvJack }, { kQvKing, 0 }, { kQvAce, 0 } } },
    { 6, 3, { { kQvKing, 4 }, { kQvAce, 0 } } },
    { 6, 4, { { kQvKing, 3 }, { kQvAce, 0 } } },
    { 6, 5, { { kQvKing, 3 }, { kQvAce, 0 } } },
    { 7, 2, { { kQvKing, 4 }, { kQvAce, 0 } } },
    { 7, 3, { { kQvKing, 4 }, { kQvAce, 0 } } },
    { 7, 4, { { kQvKing, 3 }, { kQvAce, 0 } } },
    { 7, 5, { { kQvKing, 10 }, { kQvAce, 0 } } },
    { 7, 6, { { kQvKing, kQvJack }, { kQvAce, 0 } } },
    { 8, 2, { { kQvKing, 4 }, { kQvAce, 0 } } },
    { 8, 3, { { kQvKing, 5 }, { kQvAce, 0 } } },
    { 8, 4, { { kQvKing, kQvJack }, { kQvAce, 0 } } },
    { 8, 5, { { kQvKing, kQvJack }, { kQvAce, 0 } } },
    { 8, 6, { { kQvKing, kQvQueen }, { kQvAce, 0 } } },
    { 8, 7, { { kQvKing, kQvQueen }, { kQvAce, 0 } } },
    { 9, 2, { { kQvKing, 10 }, { kQvAce, 0 } } },
    { 9, 3, { { kQvKing, kQvJack }, { kQvAce, 0 } } },
    { 9, 4, { { kQvKing, kQvQueen }, { kQvAce, 0 } } },
    { 9, 5, { { kQvKing, kQvQueen }, { kQvAce, 0 } } },
    { 9, 6, { { kQvKing, kQvQueen }, { kQvAce, 0 } } },
    { 9, 7, { { kQvAce, 3 } } },
    { 9, 8, { { kQvAce, 3 } } },
    { 10, 2, { { kQvKing, kQvQueen }, { kQvAce, 0 } } },
    { 10, 3, { { kQvKing, kQvQueen }, { kQvAce, 0 } } },
    { 10, 4, { { kQvKing, kQvQueen }, { kQvAce, 0 } } },
    { 10, 5, { { kQvAce, 3 } } },
    { 10, 6, { { kQvAce, 3 } } },
    { 10, 7, { { kQvAce, 6 } } },
    { 10, 8, { { kQvAce, kQvJack } } },
    { 10, 9, { { kQvAce, kQvJack } } },
    { kQvJack, 2, { { kQvAce, 4 } } },
    { kQvJack, 3, { { kQvAce, 4 } } },
    { kQvJack, 4, { { kQvAce, 3 } } },
    { kQvJack, 5, { { kQvAce, 8 } } },
    { kQvJack, 6, { { kQvAce, 10 } } },
    { kQvJack, 7, { { kQvAce, kQvQueen } } },
    { kQvJack, 8, { { kQvAce, kQvQueen } } },
    { kQvJack, 9, { { kQvAce, kQvQueen } } },
    { kQvJack, 10, { { kQvAce, kQvKing } } },
    { kQvQueen, 2, { { kQvAce, 8 } } },
    { kQvQueen, 3, { { kQvAce, 9 } } },
    { kQvQueen, 4, { { kQvAce, 10 } } },
    { kQvQueen, 5, { { kQvAce, kQvJack } } },
    { kQvQueen, 6, { { kQvAce, kQvKing } } },
    { kQvQueen, 7, { { kQvAce, kQvKing } } },
    { kQvQueen, 8, { { kQvAce, kQvKing } } },
    { kQvQueen, 9, { { kQvAce, kQvKing } } },
    { kQvKing, 5, { { kQvAce, kQvQueen } } },
};

// A full house of three T and a pair P (T not aces) with an ace among the
// singles: the house plays the ace and the second single y, keeping the
// full house, when y reaches the row's value for the pair; otherwise, and
// for any pair not listed, the pair goes to the two-card hand.
struct TQvFullHouseThreshold {
    long three;
    long pair;
    long lowestY;
};
static const TQvFullHouseThreshold kQvFullHouseThresholds[] = {
    { 2, 3, 10 }, { 2, 4, kQvJack }, { 2, 5, kQvQueen }, { 2, 6, kQvQueen }, { 2, 7, kQvKing }, { 2, 8, kQvKing },
    { 3, 2, 10 }, { 3, 4, kQvJack }, { 3, 5, kQvQueen }, { 3, 6, kQvQueen }, { 3, 7, kQvKing }, { 3, 8, kQvKing },
    { 4, 2, kQvJack }, { 4, 3, kQvQueen }, { 4, 5, kQvQueen }, { 4, 6, kQvKing }, { 4, 7, kQvKing },
    { 4, 8, kQvKing },
    { 5, 2, kQvJack }, { 5, 3, kQvQueen }, { 5, 4, kQvQueen }, { 5, 6, kQvKing }, { 5, 7, kQvKing },
    { 6, 2, kQvJack }, { 6, 3, kQvQueen }, { 6, 4, kQvQueen }, { 6, 5, kQvKing }, { 6, 7, kQvKing },
    { 7, 2, kQvQueen }, { 7, 3, kQvQueen }, { 7, 4, kQvKing }, { 7, 5, kQvKing }, { 7, 6, kQvKing },
    { 8, 2, kQvQueen }, { 8, 3, kQvQueen }, { 8, 4, kQvKing }, { 8, 5, kQvKing }, { 8, 6, kQvKing },
    { 9, 2, kQvQueen }, { 9, 3, kQvQueen }, { 9, 4, kQvKing }, { 9, 5, kQvKing }, { 9, 6, kQvKing },
    { 10, 2, kQvQueen }, { 10, 3, kQvQueen }, { 10, 4, kQvKing }, { 10, 5, kQvKing },
    { kQvJack, 2, kQvQueen }, { kQvJack, 3, kQvKing }, { kQvJack, 4, kQvKing }, { kQvJack, 5, kQvKing },
    { kQvQueen, 2, kQvJack }, { kQvQueen, 3, kQvKing }, { kQvQueen, 4, kQvKing }, { kQvQueen, 5, kQvKing },
    { kQvKing, 2, kQvJack }, { kQvKing, 3, kQvQueen }, { kQvKing, 4, kQvQueen },
};

// Four of a kind Q with singles x >= y: the house plays the singles when a
// row for Q holds (x at least lowestX, or x exactly pairedX with y at least
// lowestY; 0 leaves that way out), else it splits the four.
struct TQvPlayFourSingles {
    long four;
    long lowestX;
    long pairedX;
    long lowestY;
};
static const TQvPlayFourSingles kQvPlayFourSingles[] = {
    { 2, 2, 0, 0 }, { 3, 2, 0, 0 }, { 4, 2, 0, 0 }, { 5, 2, 0, 0 }, { 6, 2, 0, 0 },
    { 7, kQvQueen, 0, 0 },
    { 8, kQvKing, kQvQueen, kQvJack },
    { 9, kQvKing, 0, 0 },
    { 10, kQvAce, kQvKing, kQvQueen },
    { kQvJack, kQvAce, 0, 0 },
    { kQvQueen, 0, kQvAce, 10 },
    { kQvKing, 0, kQvAce, kQvQueen },
};

// Four of a kind Q with a pair P: the house keeps the four together and
// plays the pair, except that it splits the four when P is at most the
// row's value.
struct TQvSplitFourOverPair {
    long four;
    long highestPair;
};
static const TQvSplitFourOverPair kQvSplitFourOverPair[] = {
    { kQvJack, 3 }, { kQvQueen, 4 }, { kQvKing, 4 }, { kQvAce, 5 },
};

// The ace rule of a flush with one pair P: with an ace on top, the house
// breaks the flush (ace and x1 to the two-card hand, the pair behind) when
// the next-highest x1 and the highest off-suit single e fit a row.
struct TQvAceOverFlush {
    long x1;
    long pair;
    long highestE;
};
static const TQvAceOverFlush kQvAceOverFlush[] = {
    { kQvJack, 9, 7 }, { kQvJack, 10, 9 },
    { kQvQueen, 8, 9 }, { kQvQueen, 9, 10 }, { kQvQueen, 10, 9 }, { kQvQueen, kQvJack, 10 },
    { kQvKing, 7, 10 }, { kQvKing, 8, 10 }, { kQvKing, 9, kQvJack }, { kQvKing, 10, kQvJack },
    { kQvKing, kQvJack, 10 }, { kQvKing, kQvQueen, kQvAce },
};

// --- the table --------------------------------------------------------------------

// The table type code (names the table's nodes) and its seats. Hands 0 to 4
// are the seats', hand 5 the dealer's; a banker seat of 5 is the dealer.
inline constexpr const char* kQvTableType = "MQV";
constexpr long kQvSeats = 5;
constexpr long kQvDealer = 5;
constexpr long kQvHands = kQvSeats + 1;

// Table states (gameState), one step of the round each.
constexpr long kQvStateStart = 2;
constexpr long kQvStateBankerChoice = 3;
constexpr long kQvStateBankOffer = 4;
constexpr long kQvStateCannotBank = 5;
constexpr long kQvStateDealerBanks = 6;
constexpr long kQvStateDeal = 7;
constexpr long kQvStateOpenHands = 8;
constexpr long kQvStateCollectHands = 9;
constexpr long kQvStateSettle = 10;
constexpr long kQvStateCleanUp = 11;
constexpr long kQvStateEndRound = 12;

// Game states, sent with "ChangeGameState"; the client follows them in the
// order the round sends them.
constexpr long QVSTARTPLAY = 1;
constexpr long QVNEXT = 2; // the client finishes what it shows before the next state
constexpr long QVGETTIMEOUT = 3; // a "PlayerTimeOut" follows
constexpr long QVBANKER = 4; // "qvBanker" follows
constexpr long QVBANKOFFER = 6;
constexpr long QVCANNOTBANK = 7;
constexpr long QVCANNOTBANKOK = 8;
constexpr long QVSHUFFLE = 9;
constexpr long QVDEAL = 10;
constexpr long QVSETHANDS = 11;
constexpr long QVSETTIMER = 12;
constexpr long QVWAITHANDS = 13;
constexpr long QVGETCARDS = 14;
constexpr long QVREVEALHANDS = 15;
constexpr long QVREVEALDEALER = 16;
constexpr long QVPAYOUT = 17;
constexpr long QVCOLLECT = 18;
constexpr long QVCLEARCHIPS = 19;
constexpr long QVOUTCOMES = 20;
constexpr long QVDEALEROUTCOME = 21;
constexpr long QVSHOWWINS = 22;
constexpr long QVCLEARCARDS = 24;
constexpr long QVROUNDDONE = 25;
constexpr long QVNEWROUND = 26;

// The answers "CompareHands" gives about a hand against the banker's.
constexpr long kQvPush = 0;
constexpr long kQvBankerWins = 1;
constexpr long kQvOtherWins = 2;

// Booking codes of the cash log: the stake taken, the result paid.
constexpr long kQvCodeBet = 230;
constexpr long kQvCodeWin = 231;
// What a winning hand keeps of its win, per cent (the house's commission
// is 5%).
constexpr long long kQvCommissionKeptPerCent = 95;

// The table's defaults until its options or limits say otherwise.
constexpr double kQvMinTable = 5.0;
constexpr double kQvMaxTable = 500.0;
constexpr long kQvBetSeconds = 20;
constexpr long kQvMaxTimeOuts = 5;
// Bets are whole cents (the chips are whole amounts, but a bank's share
// need not be).
constexpr double kQvBetUnit = 0.01;

// Waits and pauses of the round (ms, and the seconds the client is told).
constexpr unsigned long kQvBankWaitMs = 30000;
constexpr long kQvBankWaitSeconds = 30;
constexpr unsigned long kQvHandWaitMs = 35000;
constexpr long kQvHandWaitSeconds = 31;
// The table waits for the set hands a little longer than it announces, so
// that a hand sent in the last second still arrives in time.
constexpr unsigned long kQvHandGraceMs = kQvHandWaitMs - kQvHandWaitSeconds * 1000;
// The longest hand-setting time a table's limits may choose.
constexpr long kQvMaxHandSeconds = 600;
constexpr unsigned long kQvDealPauseMs = 4000;
constexpr unsigned long kQvSettlePauseMs = 10000; // and 6000 for each active seat
constexpr unsigned long kQvSettlePausePerSeatMs = 6000;
// The room a crashed player's round store starts with.
constexpr long kQvCrashStoreBytes = 20000;

// The options of a private table: each answered (group, choice) pair and
// what it sets. The hand-setting time is chosen but the bet time stays.
constexpr long kQvGroupOwner = 114;
constexpr long kQvGroupBetLevel = 118;
constexpr long kQvGroupTime = 119;
static const TTableOptionRow kQvOptionTable[] = {
    { kQvGroupOwner, 111, ETableOption::Owner, 0, 2, 3 },
    { kQvGroupOwner, 112, ETableOption::Owner, 0, 0, 1 },
    { kQvGroupOwner, 113, ETableOption::Owner, 1, 1, 2 },
    { kQvGroupBetLevel, 115, ETableOption::BetLevel, 1, 0, 1 },
    { kQvGroupBetLevel, 116, ETableOption::BetLevel, 2, 2, 3 },
    { kQvGroupBetLevel, 117, ETableOption::BetLevel, 3, 4, 5 },
    { kQvGroupTime, 120, ETableOption::Time, 1, 0, 0 },
    { kQvGroupTime, 121, ETableOption::Time, 2, 1, 0 },
};
constexpr size_t kQvOptionRows = std::size(kQvOptionTable);

// The scripts.
inline constexpr const char* kQvOptionsScript = "xrs/qv_options.xrs";
inline constexpr const char* kQvMainScript = "xrs/qv_main.xrs";
inline constexpr const char* kQvLimitsScript = "xrs/qv_limits.xrs";
constexpr long kQvBetLimits = 6;
constexpr long kQvTimeLimits = 2;
