/*
 * Carries packets between players' links and loopback links to table processes, with one leg for
 * each pairing of player link, table and port. A hook on the player's link finds the table by node
 * name, opens the leg on first use and forwards; a second hook on the leg carries node packets
 * back. Pass has to be called steadily, as it drives the legs and removes the dead ones.
 */
#include "CTableRelay.h"

#include <algorithm>
#include <utility>

#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/SXPacket.h"

struct CTableRelay::TLeg {
    long tableId = 0;
    long port = 0;
    CCommRemoteClient* player = nullptr;
    // Tells a later connection on the same client object from the one this leg was made for.
    uint64_t playerSerial = 0;
    std::unique_ptr<CCommRemoteClient> link;
};

CTableRelay::CTableRelay(TFindTable find) : m_find(std::move(find)) { }

CTableRelay::~CTableRelay()
{
    Drop();
}

void CTableRelay::Watch(CCommRemoteClient& playerLink)
{
    // The hook keeps this relay's address, so the relay must outlive the traffic on the link.
    playerLink.SetRelayHook([this](CCommRemoteClient& link, SXPacket& packet) { return FromPlayer(link, packet); });
}

bool CTableRelay::FromPlayer(CCommRemoteClient& player, SXPacket& packet)
{
    const bool notice = packet.GetPacketType() == kCommPacketEndNotice;
    SXPacketCNode* node = notice ? packet.GetEndNotice() : packet.GetNode();
    if (!node || !m_find)
        return false;
    long tableId = 0;
    const long port = m_find(node->GetNodeName(), &tableId);
    if (port == 0)
        return false;
    // A table's packet is the table's even when its leg cannot be had: no
    // end of this process may take it instead.
    TLeg* leg = LegFor(player, tableId, port);
    if (!leg)
        return true;
    // A notice is rebuilt from its node's fields and is not counted in m_toTables.
    if (notice)
        leg->link->SendEndNotice(static_cast<uint32_t>(node->GetNodeId()), node->GetNodeType(), node->GetNodeName(),
            node->GetNodeSessionIndex() == 1);
    else if (leg->link->SendNodePacket(&packet))
        ++m_toTables;
    return true;
}

CTableRelay::TLeg* CTableRelay::LegFor(CCommRemoteClient& player, long tableId, long port)
{
    // A leg made under serial 3 no longer matches once the link reads 4: a new one is made, and
    // Pass drops the old.
    for (const std::unique_ptr<TLeg>& leg : m_legs)
        if (leg->player == &player && leg->playerSerial == player.GetLinkSerial() && leg->tableId == tableId
            && leg->port == port)
            return leg.get();
    auto leg = std::make_unique<TLeg>();
    leg->tableId = tableId;
    leg->port = port;
    leg->player = &player;
    leg->playerSerial = player.GetLinkSerial();
    leg->link = std::make_unique<CCommRemoteClient>();
    CCommRemoteClient& link = *leg->link;
    // Only the relay speaks on the leg: this process's ends neither send on
    // it nor hear what comes back.
    if (!(link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(0, 1)
            && link.SetNeverRouteNode_From_Server(1) && link.SetNeverRouteNode_To_Client(1)
            && link.SetObjName("UserProcessToTable") && link.Startup() && link.Connect()))
        return nullptr;
    // The leg's address stays good for the hook when m_legs grows, since the vector moves only the
    // owning pointers.
    TLeg* made = leg.get();
    link.SetRelayHook([this, made](CCommRemoteClient&, SXPacket& packet) {
        if (packet.GetPacketType() == kCommPacketNode && made->player && made->player->SendNodePacket(&packet))
            ++m_toPlayers;
        // Taken even when nothing was passed on, as with an end notice from the table.
        return true;
    });
    m_legs.push_back(std::move(leg));
    return made;
}

void CTableRelay::Pass(const std::vector<std::unique_ptr<CCommRemoteClient>>& players)
{
    for (auto it = m_legs.begin(); it != m_legs.end();) {
        TLeg& leg = **it;
        const bool playerHere = std::any_of(players.begin(), players.end(), [&](const auto& link) {
            return link.get() == leg.player && link->GetLinkSerial() == leg.playerSerial;
        });
        bool up = playerHere;
        // A leg still connecting is kept for as long as its connect handler returns nonzero.
        if (up && !leg.link->IsConnected())
            up = leg.link->NonBlockedConnectHandler() != 0;
        else if (up)
            up = leg.link->NonBlockedHandler() != 0 && leg.link->IsConnected();
        if (up) {
            ++it;
            continue;
        }
        // Only a break with the player still here is reported; if he left, the leg just goes.
        if (playerHere)
            m_broken.emplace_back(leg.player, leg.tableId);
        leg.link->Disconnect();
        it = m_legs.erase(it);
    }
}

std::vector<std::pair<const CCommRemoteClient*, long>> CTableRelay::TakeBrokenTables()
{
    std::vector<std::pair<const CCommRemoteClient*, long>> broken;
    // The swap empties m_broken, so each break is handed out once.
    broken.swap(m_broken);
    return broken;
}

void CTableRelay::Drop()
{
    for (const std::unique_ptr<TLeg>& leg : m_legs)
        leg->link->Disconnect();
    m_legs.clear();
}
