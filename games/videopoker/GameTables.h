#pragma once
// Video poker's fixed numbers and tables (jacks or better, five cards, one
// draw): the machine's states, the pay table by win id, the table's
// requests and broadcasts, its booking codes and its limits script.

#include <iterator>

#include "common/game/machine/CMachineServerTable.h"

inline constexpr const char* kQfTableType = "MQF";
constexpr long kQfHandCards = 5;
constexpr long kQfDeckCards = 52;
constexpr long kQfMaxBet = 5;

// Machine states: no player, ready for a deal, a first hand dealt that waits
// for the draw.
constexpr long kQfStateFree = kMachineStateFree;
constexpr long kQfStateReady = kMachineStateReady;
constexpr long kQfStateDealt = 2;

// Hold flags: bit 4 holds card 1, bit 3 card 2, ... bit 0 card 5.
constexpr long kQfAllHeld = 31;
inline long xQfHoldBit(long card)
{
    return 1L << (kQfHandCards - 1 - card);
}

// Win ids (the poker categories, a high card and a pair below jacks made 0)
// and their pays in coins for 1 to 5 coins.
constexpr long kQfWinNone = 0;
constexpr long kQfWinJacksOrBetter = 2;
constexpr long kQfWinRoyalFlush = 10;
constexpr long kQfWinIds = 11;
static const long kQfPays[kQfWinIds][kQfMaxBet] = {
    { 0, 0, 0, 0, 0 }, // no paying hand
    { 0, 0, 0, 0, 0 }, // not used: a high card is 0
    { 1, 2, 3, 4, 5 }, // a pair of jacks, queens, kings or aces
    { 2, 4, 6, 8, 10 }, // two pairs
    { 3, 6, 9, 12, 15 }, // three of a kind
    { 4, 8, 12, 16, 20 }, // straight
    { 5, 10, 15, 20, 25 }, // flush
    { 7, 14, 21, 28, 35 }, // full house
    { 20, 40, 60, 80, 100 }, // four of a kind
    { 50, 100, 150, 200, 250 }, // straight flush
    { 250, 500, 750, 1000, 5000 }, // royal flush
};

// Requests after the money insert: the deal, then the holds (with the draw
// when "qfdata_deal_cards" is not 0).
constexpr long kQfMessageDeal = 0;
constexpr long kQfMessageHold = 1;
static const TMachineMessage kQfMessages[] = {
    { "qfprv_deal", 2, { "qfdata_deal_bet", "qfdata_deal_credits" } },
    { "qfprv_hold", 2, { "qfdata_hold_flags", "qfdata_deal_cards" } },
};

// Broadcasts of the game's own and their items.
inline constexpr const char* kQfBrcDealFirst = "qfbrc_dealfirst";
inline constexpr const char* kQfBrcHold = "qfbrc_hold";
inline constexpr const char* kQfBrcDealFinal = "qfbrc_dealfinal";
inline constexpr const char* kQfItemBet = "qfdata_deal_bet";
inline constexpr const char* kQfItemCredits = "qfdata_deal_credits";
inline constexpr const char* kQfItemWinId = "qfdata_deal_winid";
inline constexpr const char* kQfItemWinAmount = "qfdata_deal_winamount";
inline constexpr const char* kQfItemCards = "qfdata_deal_cards";
inline constexpr const char* kQfItemHolds = "qfdata_hold_flags";
inline constexpr const char* kQfItemVirtualMoney = "qfdata_special_virtualmoney";

// Booking codes of the stakes and the wins.
constexpr long kQfBetLogId = 200;
constexpr long kQfWinLogId = 201;

static const TMachineTableSpec kQfTableSpec = {
    kQfTableType,
    "CQFServerTable",
    kQfBetLogId,
    kQfWinLogId,
    119, // "Cntrl" 119 with 115 to 118 picks the coin value
    115,
    true, // the creator's VIP level is asked for (only level 0 plays)
    { "qfprv_moneyinsert", 2, { "qfdata_mi_credits", "qfdata_mi_isbill" } },
    { "qfprv_cashout", 1, { "qfdata_co_credits" } },
    4,
    "qfbrc_moneyinsert",
    "qfbrc_cashout",
    kQfItemVirtualMoney,
    "qfgamespec_coinval",
    "qfgamespec_vip",
    "qfgamespec_betlimits",
    true,
};

// The limits script of play for fun.
inline constexpr const char* kQfLimitsScript = "xrs/qf_limits.xrs";
