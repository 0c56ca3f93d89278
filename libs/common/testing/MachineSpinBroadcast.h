#pragma once
// Test support of the reel machines' client tables: a spin broadcast of one
// machine written straight onto the server table's table node, as the
// server sends it after another player's spin, in the items of the game's
// client spec.

#include <gtest/gtest.h>

#include "common/game/machine/CMachineClientTable.h"
#include "common/game/machine/CReelServerTable.h"
#include "corekitcomm/CCommNode.h"

struct TSpinBroadcast {
    long seat;
    unsigned long playerId;
    long bet;
    long credits; // after the win
    long winId;
    long won;
    long stops[4]; // the first spec.reelCount count
    double money = 40.0; // the player's money outside his machine
};

// Fails the test (ASSERT_NO_FATAL_FAILURE around it) when a step fails.
inline void xSendSpinBroadcast(CServerTableBase& server, const TMachineClientSpec& spec, const TSpinBroadcast& spin)
{
    const TReelTableSpec& reels = *spec.reels;
    CCommNode* node = server.tableNode;
    const long* s = spin.stops;
    ASSERT_EQ(node->SendInit(), 1);
    ASSERT_EQ(server.SendEnterPlayerData(node, spin.seat, spin.playerId, reels.brcSpin), 1);
    ASSERT_EQ(node->NewItem(reels.itemBet, KLONG, spin.bet, KEND), 1);
    ASSERT_EQ(node->NewItem(reels.itemCredits, KLONG, spin.credits, KEND), 1);
    ASSERT_EQ(node->NewItem(reels.itemWinId, KLONG, spin.winId, KEND), 1);
    ASSERT_EQ(node->NewItem(reels.itemWinAmount, KLONG, spin.won, KEND), 1);
    ASSERT_EQ(node->NewItem(reels.itemHandlePull, KLONG, 0L, KEND), 1);
    ASSERT_EQ(node->NewItem(spec.table->itemVirtualMoney, KDOUBLE, spin.money, KEND), 1);
    if (spec.reelCount == 3)
        ASSERT_EQ(node->NewItem(reels.itemStops, KLONG, s[0], KLONG, s[1], KLONG, s[2], KEND), 1);
    else
        ASSERT_EQ(node->NewItem(reels.itemStops, KLONG, s[0], KLONG, s[1], KLONG, s[2], KLONG, s[3], KEND), 1);
    ASSERT_EQ(server.SendExitPlayerData(node), 1);
    ASSERT_EQ(node->SendVIVUPacket(), 1);
}
