/*
 * Each send function writes one broadcast: Begin opens it with the player's seat, id and the
 * broadcast's name, the items follow, and End closes the player data and sends the packet. The
 * steps are chained with &&, so the first one that answers 0 ends the call with 0 and the packet
 * is not sent.
 */
#include "QfBroadcasts.h"

#include "GameTables.h"
#include "common/table/CTableBase.h"
#include "corekitcomm/CCommNode.h"

namespace {

long Begin(CTableBase& table, const TQfOtherHand& hand, const char* name)
{
    CCommNode* node = table.tableNode;
    // A table without a node answers 0 here. The later steps use the node unchecked, so they must
    // run only after Begin succeeded.
    return node && node->SendInit() && table.SendEnterPlayerData(node, hand.seat, hand.playerId, name);
}

long AddCards(CCommNode* node, const long* cards)
{
    // All five cards go into one item, each value after its type, with KEND closing the list.
    return node->NewItem(
        kQfItemCards, KLONG, cards[0], KLONG, cards[1], KLONG, cards[2], KLONG, cards[3], KLONG, cards[4], KEND);
}

long End(CTableBase& table)
{
    return table.SendExitPlayerData(table.tableNode) && table.tableNode->SendVIVUPacket();
}

} // namespace

long xSendQfDealFirst(
    CTableBase& table, const TQfOtherHand& hand, long bet, long credits, long winId, const long* cards)
{
    if (!Begin(table, hand, kQfBrcDealFirst))
        return 0;
    CCommNode* node = table.tableNode;
    return node->NewItem(kQfItemBet, KLONG, bet, KEND) && node->NewItem(kQfItemCredits, KLONG, credits, KEND)
        && node->NewItem(kQfItemWinId, KLONG, winId, KEND) && AddCards(node, cards) && End(table);
}

long xSendQfHold(CTableBase& table, const TQfOtherHand& hand, long flags)
{
    return Begin(table, hand, kQfBrcHold) && table.tableNode->NewItem(kQfItemHolds, KLONG, flags, KEND)
        && End(table);
}

long xSendQfDealFinal(CTableBase& table, const TQfOtherHand& hand, long credits, long winId, long won,
    double moneyOutside, const long* cards)
{
    if (!Begin(table, hand, kQfBrcDealFinal))
        return 0;
    CCommNode* node = table.tableNode;
    return node->NewItem(kQfItemCredits, KLONG, credits, KEND) && node->NewItem(kQfItemWinId, KLONG, winId, KEND)
        && node->NewItem(kQfItemWinAmount, KLONG, won, KEND)
        && node->NewItem(kQfItemVirtualMoney, KDOUBLE, moneyOutside, KEND) && AddCards(node, cards) && End(table);
}
