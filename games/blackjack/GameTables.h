#pragma once
// The blackjack table's fixed numbers and tables, shared by its server and
// client halves: the game states, the player's actions, the pay table of a
// settled hand, the booking codes, the table options of a private table, the
// table's limits and the pauses of the round.

#include <cstdint>

#include "common/game/xTableOptions.h"

// The table type code (names the table's nodes) and its seats. Records are
// indexed 0 to 4 for the seats and 5 for the dealer.
inline constexpr const char* kQjTableType = "MQJ";
constexpr long kQjSeats = 5;
constexpr long kQjDealer = 5;
constexpr long kQjNoSeat = kQjDealer; // "current seat" when no seat's turn runs

// The shoe: six decks of the 52 card ids, filled again for every round.
constexpr long kQjShoeDecks = 6;
constexpr long kQjDeckCards = 52;
// A hand holds at most this many cards.
constexpr long kQjMaxCards = 20;

// Game states, sent with "ChangeGameState".
constexpr long QJSTARTPLAY = 1;
constexpr long QJGETCARD = 2;
constexpr long QJHOLECARD = 3;
constexpr long QJTURN = 4;
constexpr long QJDECIDE = 5;
constexpr long QJGETWIN = 6;
constexpr long QJPLAYERBLACKJACK = 7;
constexpr long QJSPLIT = 8;
constexpr long QJDOUBLE = 9;
constexpr long QJGETTIMEOUTTIME = 10;
constexpr long QJCLIENTINSURANCE = 11;
constexpr long QJRECVINSURANCE = 12;
constexpr long QJRECV10SCAN = 13;
constexpr long QJBUST = 14;
constexpr long QJNOPLAYERSCLEARDEALER = 15;
constexpr long QJCLIENTPREPAREINSURANCE = 16;
constexpr long QJPLAYERTRIPLESEVEN = 17;

// "Action" of "QjPlayerAction".
constexpr long kQjActionHit = 1;
constexpr long kQjActionStand = 2;
constexpr long kQjActionBust = 3;
constexpr long kQjActionDouble = 4;
constexpr long kQjActionSplit = 5;

// "WinCondition" of "QjPlayerWin".
constexpr long kQjWinLost = 0;
constexpr long kQjWinWon = 1;
constexpr long kQjWinPush = 2;
constexpr long kQjWinBlackjack = 3;

// The pay table of one settled hand: the payout as a multiple of the hand's
// stake (the stake included) and the "WinCondition", row by row in the order
// in which the outcome is decided.
enum class EQjOutcome {
    BothBlackjack, // player and dealer blackjack
    PlayerBlackjack,
    DealerBlackjack,
    PlayerBust, // player total above 21
    PlayerAhead, // dealer below the player, or dealer above 21
    Equal,
    DealerAhead,
};
struct TQjPayRow {
    EQjOutcome outcome;
    double payout; // times the stake
    long winCondition;
};
static const TQjPayRow kQjPayTable[] = {
    { EQjOutcome::BothBlackjack, 1.0, kQjWinPush },
    { EQjOutcome::PlayerBlackjack, 2.5, kQjWinBlackjack },
    { EQjOutcome::DealerBlackjack, 0.0, kQjWinLost },
    { EQjOutcome::PlayerBust, 0.0, kQjWinLost },
    { EQjOutcome::PlayerAhead, 2.0, kQjWinWon },
    { EQjOutcome::Equal, 1.0, kQjWinPush },
    { EQjOutcome::DealerAhead, 0.0, kQjWinLost },
};

// Blackjack points of a card by its value (id modulo 13): the ace 1 (it may
// count 11 once in a hand), two to nine their face, ten to king 10.
static const long kQjCardPoints[13] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10 };
constexpr long kQjAceValue = 0;
constexpr long kQjSevenValue = 6;
constexpr long kQjBlackjack = 21;
constexpr long kQjDealerStands = 17;

// Booking codes of the cash log: a hand's stake, a hand's win (and the
// triple-seven bonus of an unsplit hand or of hand 1), the triple-seven
// bonus of hand 2.
constexpr long kQjCodeBet = 50;
constexpr long kQjCodeWin = 54;
constexpr long kQjCodeSevensHand2 = 55;

// Bets are whole units of the table's money (the chips are whole amounts).
constexpr double kQjBetUnit = 1.0;

// The table's defaults until its options or limits say otherwise.
constexpr double kQjMinTable = 5.0;
constexpr double kQjMaxTable = 500.0;
constexpr long kQjDecisionSeconds = 30;
constexpr long kQjBetSeconds = 20;
constexpr long kQjOptionsBetSeconds = 30;
constexpr long kQjOptionsTimeOutMs = 30000;
constexpr long kQjMaxTimeOuts = 5;

// Pauses and time-outs of the round.
constexpr unsigned long kQjMsPerCard = 1000; // after the deal, per card dealt
constexpr unsigned long kQjMsPerSettledCard = 200; // after the settlement, per card settled
constexpr unsigned long kQjBlackjackPauseMs = 2000; // after a blackjack paid at once
constexpr unsigned long kQjTenScanPauseMs = 2000;
constexpr long kQjTurnGraceSeconds = 17; // the server waits this much longer than the client is told
constexpr long kQjInsuranceExtraSeconds = 2; // the insurance offer's time beyond the decision time
constexpr unsigned long kQjInsuranceGraceMs = 19000;

// The options of a private table: each answered (group, choice) pair and
// what it sets. A group answered with a choice not listed changes nothing;
// group 119 sets the bet time whatever its choice.
constexpr long kQjGroupOwner = 114;
constexpr long kQjGroupBetLevel = 118;
constexpr long kQjGroupTime = 119;
static const TTableOptionRow kQjOptionTable[] = {
    { kQjGroupOwner, 111, ETableOption::Owner, 0, 2, 3 },
    { kQjGroupOwner, 112, ETableOption::Owner, 0, 0, 1 },
    { kQjGroupOwner, 113, ETableOption::Owner, 1, 1, 2 },
    { kQjGroupBetLevel, 115, ETableOption::BetLevel, 1, 0, 1 },
    { kQjGroupBetLevel, 116, ETableOption::BetLevel, 2, 2, 3 },
    { kQjGroupBetLevel, 117, ETableOption::BetLevel, 3, 4, 5 },
    { kQjGroupTime, 120, ETableOption::Time, 1, 0, 0 },
    { kQjGroupTime, 121, ETableOption::Time, 2, 1, 0 },
};

// The limits script of play for fun and its defaults.
inline constexpr const char* kQjLimitsScript = "Xrs/qj_limits.xrs";
inline constexpr const char* kQjDebugOptions = "qjserver_debugoptions.cfg";
constexpr long kQjBetLimits = 6;
constexpr long kQjTimeLimits = 2;
// Valid double sums the limits script may list (a hand total is at most 30).
constexpr long kQjMaxDoubleSums = 32;
