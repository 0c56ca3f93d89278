/*
 * Wraps requests to the cashier in one envelope chunk and opens that envelope on replies. A sender
 * calls BeginCashierRequest, adds its items, then SendCashierRequest; a reader calls
 * RecvCashierPacket, reads, then FreeCashierPacket.
 */
#include "xCashierPacket.h"

#include "corekit/CErrorBase.h"
#include "corekitcomm/CCommNode.h"

namespace {

const char* const kEnvelope = "PrivatePlayerData";
const char* const kCashier = "Cashier";
// Counted from 0: envelope name, "Cashier", player id, request id.
constexpr long kRequestIdValue = 3;

} // namespace

long BeginCashierRequest(CCommNode* node, long playerId, long requestId)
{
    if (!node || !node->SendInit())
        return 0;
    return node->NewChunk(KSTRING, kEnvelope, KSTRING, kCashier, KLONG, playerId, KLONG, requestId, KEND) ? 1 : 0;
}

long SendCashierRequest(CCommNode* node)
{
    if (!node || !node->ExitChunk())
        return 0;
    return node->SendVIVUPacket() ? 1 : 0;
}

long RecvCashierPacket(CCommNode* node, long receive, long* requestId)
{
    if (requestId)
        *requestId = 0;
    if (!node)
        return 0;
    if (receive && !node->RecvVIVUPacket())
        return xErrorTxt_Func("CCashierClient - Unable to recive pVivu packet", nullptr, 0);
    EnterCashierReply(node->GetRecvKCBL(), requestId);
    return 1;
}

void EnterCashierReply(CKCBL* packet, long* requestId)
{
    if (requestId)
        *requestId = 0;
    packet->MainChunk();
    packet->FirstItem();
    if (packet->FindSubChunk(kEnvelope, kCashier)) {
        long id = 0;
        // Read before EnterChunk, because the id is a value of the envelope chunk itself; 0 or
        // less counts as no id.
        if (requestId && packet->GetLong(kRequestIdValue, &id) && id > 0)
            *requestId = id;
        packet->EnterChunk();
    } else {
        // The search may have moved the position, so readers start again at the first item.
        packet->FirstItem();
    }
}

void FreeCashierPacket(CCommNode* node, long free)
{
    if (!node)
        return;
    node->GetRecvKCBL()->MainChunk();
    if (free)
        node->RecvVIVUFree();
}
