#pragma once
// The poker reel machine's fixed numbers and tables: five reels of playing
// cards, fifteen hand classes, the machine's states, the table's requests and
// broadcasts, its booking codes and its limits script. The strip, the pay
// table and the reels' stop delays are data of the limits script.

#include <iterator>

#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/xMachineLimits.h"

inline constexpr const char* kQ7TableType = "MQ7";
constexpr long kQ7Reels = 5;
constexpr long kQ7MaxBet = 5;
constexpr long kQ7Cards = 52;

// Hand classes, best last; the first test that holds gives the class.
constexpr long kQ7Nothing = 0;
constexpr long kQ7TwoPairs = 1;
constexpr long kQ7ThreeOfAKind = 2;
constexpr long kQ7TwoIdenticalPairs = 3;
constexpr long kQ7Straight = 4;
constexpr long kQ7Flush = 5;
constexpr long kQ7ThreeIdentical = 6;
constexpr long kQ7FullHouse = 7;
constexpr long kQ7FourOfAKind = 8;
constexpr long kQ7IdenticalFullHouse = 9;
constexpr long kQ7FourIdentical = 10;
constexpr long kQ7StraightFlush = 11;
constexpr long kQ7FiveOfAKind = 12;
constexpr long kQ7RoyalFlush = 13;
constexpr long kQ7FiveIdentical = 14;
constexpr long kQ7Classes = 15;
constexpr long kQ7PayEntries = kQ7Classes * kQ7MaxBet;

// Machine states: no player, spin state 0 (bets, inserts and cash-outs; the
// first spin next), spin state 1 (the first result shown, holds may change;
// the second spin next).
constexpr long kQ7StateFree = kMachineStateFree;
constexpr long kQ7StateReady = kMachineStateReady;
constexpr long kQ7StateSpun = 2;

// Limits of the script's data: a strip of at least two stops (a reel that is
// not held must find another stop on the second spin), at most this many.
constexpr long kQ7MinReelSize = 2;
constexpr long kQ7MaxReelSize = 1024;
constexpr long kQ7MaxReelDelay = 100000;
constexpr long kQ7MaxPay = 1000000;
// The most credits one machine may hold.
constexpr long kQ7MaxCredits = 100000000;
// The panel's chips that put money in (the fifth is never offered).
constexpr long kQ7Chips = kMachineChips;

// The game's requests after the money insert, in the order they are looked
// for; the money insert and the cash-out are the table's.
constexpr long kQ7MessageBet = 0;
constexpr long kQ7MessageNewRound = 1;
constexpr long kQ7MessageSpin = 2;
constexpr long kQ7MessageBetMax = 3;
constexpr long kQ7MessageOldBet = 4;
constexpr long kQ7MessageHold = 5;
static const TMachineMessage kQ7Messages[] = {
    { "MlBet", 0, {} },
    { "MlNewRound", 0, {} },
    { "MlSpin", 1, { "MlSpinHandlePull" } },
    { "MlBetMax", 0, {} },
    { "MlOldBet", 0, {} },
    { "MlHoldButtonChange", 1, { "MlHoldButton" } },
};

// Broadcasts and their items.
inline constexpr const char* kQ7BrcMoneyInsert = "MlMoneyInsert";
inline constexpr const char* kQ7BrcBet = "MlBet";
inline constexpr const char* kQ7BrcSpinFirst = "MlSpinFirst";
inline constexpr const char* kQ7BrcSpinAgain = "MlSpinAgain";
inline constexpr const char* kQ7BrcBetMax = "MlBetMax";
inline constexpr const char* kQ7BrcOldBet = "MlOldBet";
inline constexpr const char* kQ7BrcHold = "MlHoldButtonChange";
inline constexpr const char* kQ7BrcCashOut = "MlCashOut";
inline constexpr const char* kQ7ItemCredits = "MlCredits";
inline constexpr const char* kQ7ItemTotCredits = "MlTotCredits";
inline constexpr const char* kQ7ItemChip = "MlChipSelected";
inline constexpr const char* kQ7ItemVirtualCash = "MlVirtualCash";
inline constexpr const char* kQ7ItemPositions = "MlReelPositions";
inline constexpr const char* kQ7ItemDelays = "MlReelDelays";
inline constexpr const char* kQ7ItemHandlePull = "MlSpinHandlePull";
inline constexpr const char* kQ7ItemSpinBet = "MlSpinBet";
inline constexpr const char* kQ7ItemWinId = "MlWinID";
inline constexpr const char* kQ7ItemWinAmount = "MlWinAmount";
inline constexpr const char* kQ7ItemHoldReel = "MlHoldButton";
inline constexpr const char* kQ7ItemHoldStatus = "MlHoldButtonStatus";

// Booking codes of the stakes and the wins.
constexpr long kQ7BetLogId = 243;
constexpr long kQ7WinLogId = 244;

static const TMachineTableSpec kQ7TableSpec = {
    kQ7TableType,
    "CMLSlotServer",
    kQ7BetLogId,
    kQ7WinLogId,
    124, // "Cntrl" 124 with 120 to 123 picks the coin value
    120,
    false,
    { "MlMoneyInsert", 2, { kQ7ItemCredits, kQ7ItemChip } },
    { "MlCashOut", 0, {} },
    4,
    kQ7BrcMoneyInsert,
    kQ7BrcCashOut,
    kQ7ItemVirtualCash,
    "MlCoinValue",
    nullptr,
    "MlBetLimits",
    false,
};

// The limits script of play for fun; it also holds the reels and the pay
// table that every machine of the game reads.
inline constexpr const char* kQ7LimitsScript = "xrs/q7_limits.xrs";
