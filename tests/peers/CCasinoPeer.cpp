#include "CCasinoPeer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "CPeerTables.h"
#include "CProcessManagerPeer.h"
#include "CTableRelay.h"
#include "CUPServer.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/xMemory.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "db/CDBConn.h"
#include "xPeerServer.h"

namespace {

// Positions the packet at the request; searches start at its first item.
bool FindRequest(CKCBL* packet, const char* keyword)
{
    packet->MainChunk();
    packet->FirstItem();
    return packet->FindItem(keyword) != 0;
}

// The money the player's stored round holds, as his table wrote it with the
// round into the casino's database; 0 when it holds none.
double StoredRoundCash(unsigned long player)
{
    CDBConn db;
    void* block = nullptr;
    long length = 0;
    long ok = 0;
    double cash = 0;
    if (db.Init() && db.ReadRaw(static_cast<long>(player), "pendingCash", 1, &block, &length, &ok) && ok
        && length == static_cast<long>(sizeof(cash)))
        std::memcpy(&cash, block, sizeof(cash));
    if (block)
        xFreeMem(block, __FILE__, __LINE__);
    while (TDBError* error = db.GetNextError())
        delete error;
    db.Exit();
    return cash;
}

} // namespace

bool xStoredRoundWhole(unsigned long player)
{
    CDBConn db;
    long exists = 0;
    // The table id's record is the store's "tableId" of second key 2.
    const bool read = db.Init() && db.CheckExistingRaw(static_cast<long>(player), "tableId", 2, &exists);
    while (TDBError* error = db.GetNextError())
        delete error;
    db.Exit();
    return read && exists;
}

long xStoredRoundTable(unsigned long player)
{
    CDBConn db;
    void* block = nullptr;
    long length = 0;
    long ok = 0;
    long table = 0;
    // Four bytes, least significant first, as the table writes them.
    if (db.Init() && db.ReadRaw(static_cast<long>(player), "tableId", 2, &block, &length, &ok) && ok && length == 4
        && block) {
        const auto* bytes = static_cast<const unsigned char*>(block);
        table = static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
            | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24)));
    }
    if (block)
        xFreeMem(block, __FILE__, __LINE__);
    while (TDBError* error = db.GetNextError())
        delete error;
    db.Exit();
    return table;
}

void xDeleteStoredRound(unsigned long player)
{
    CDBConn db;
    if (db.Init()) {
        long ok = 0;
        for (const char* record : { "varStore", "pendingCash", "tableId", "reconnectLog" })
            db.DeleteRawAnyKey2(static_cast<long>(player), record, &ok);
    }
    while (TDBError* error = db.GetNextError())
        delete error;
    db.Exit();
}

// --- the casino server ------------------------------------------------------------------

CCasinoPeer::CCasinoPeer() = default;

CCasinoPeer::~CCasinoPeer()
{
    Stop();
}

bool CCasinoPeer::Listen(long port, const char* certFile, const char* keyFile)
{
    return xPeerListen(m_server, port, certFile, keyFile, OnAccept, this);
}

long CCasinoPeer::Port() const
{
    return m_server ? m_server->GetPortA() : 0;
}

long CCasinoPeer::OnAccept(CCommRemoteServer* server, void* self, long)
{
    auto link = xPeerAccept(server, 0, "CasinoPeerToClient");
    if (!link)
        return 0;
    auto* peer = static_cast<CCasinoPeer*>(self);
    peer->m_links.push_back(std::move(link));
    ++peer->m_served;
    return 1;
}

void CCasinoPeer::Pass()
{
    if (m_server)
        xPeerServeLinks(*m_server, m_links,
                   [this](CCommRemoteClient& link, const std::string& text) { Handle(link, text); });
}

void CCasinoPeer::Handle(CCommRemoteClient& link, const std::string& text)
{
    m_received.push_back(text);
    const bool admission = xPeerStartsWith(text, "MayEnter");
    const bool address = xPeerStartsWith(text, m_script.addressRequest.c_str());
    if (!admission && !address)
        return;
    if (address)
        for (const std::vector<uint8_t>& junk : m_script.junkBefore)
            xPeerSendBytes(link, junk.data(), junk.size());
    if (admission) {
        if (m_script.admission == TCasinoPeerScript::EAdmission::Accept)
            xPeerSendText(link, "Yes");
        else if (m_script.admission == TCasinoPeerScript::EAdmission::Refuse)
            xPeerSendText(link, m_script.refusal);
    } else if (!m_script.userProcess.empty()) {
        xPeerSendText(link, m_script.userProcess);
    }
}

void CCasinoPeer::Stop()
{
    xPeerStopLinks(m_server, m_links);
}

// --- the user process ------------------------------------------------------------------

CUserProcessPeer::CUserProcessPeer()
    : m_relay(std::make_unique<CTableRelay>(
        [this](const char* name, long* tableId) { return m_tables ? m_tables->TablePort(name, tableId) : 0; }))
{
}

CUserProcessPeer::~CUserProcessPeer()
{
    Stop();
}

bool CUserProcessPeer::Listen(long port, const char* certFile, const char* keyFile)
{
    if (!xPeerListen(m_server, port, certFile, keyFile, OnAccept, this))
        return false;
    m_up = std::make_unique<CUPServer>();
    if (!m_up->Start(0, static_cast<unsigned long>(Port())))
        return false;
    m_up->SetLoginMessage(kLoginMessage);
    CPeerTables& tables = Tables();
    if (const TTableProcessSetup* setup = tables.ProcessSetup())
        if (!m_up->SetTicketKeyFile(setup->ticketKeyFile.c_str()))
            return false;
    tables.Attach(m_up.get());
    m_up->SetExtraRequests([this, &tables](CKCBL* request, CCommNode* node) {
        Serve(request, node);
        tables.Serve(m_up.get(), request);
    });
    m_up->SetTableRequests([this, &tables](CKCBL* request, CCommNode*) { tables.ServeTable(m_up.get(), request); });
    return true;
}

void CUserProcessPeer::ShareTables(std::shared_ptr<CPeerTables> tables)
{
    if (tables)
        m_tables = std::move(tables);
}

CPeerTables& CUserProcessPeer::Tables()
{
    if (!m_tables)
        m_tables = std::make_shared<CPeerTables>();
    return *m_tables;
}

long CUserProcessPeer::Port() const
{
    return m_server ? m_server->GetPortA() : 0;
}

void CUserProcessPeer::OfferUnfinishedGame()
{
    if (m_up)
        m_up->SetUnfinishedGame(m_script.unfinishedTable ? 1 : 0);
}

long CUserProcessPeer::OnAccept(CCommRemoteServer* server, void* self, long)
{
    auto link = xPeerAccept(server, 1, "UserProcessPeerToClient");
    if (!link)
        return 0;
    auto* peer = static_cast<CUserProcessPeer*>(self);
    peer->m_relay->Watch(*link);
    peer->m_links.push_back(std::move(link));
    ++peer->m_served;
    return 1;
}

void CUserProcessPeer::Pass()
{
    if (!m_server)
        return;
    const bool served = !m_links.empty();
    xPeerServeLinks(*m_server, m_links, [this](CCommRemoteClient& link, const std::string& text) {
        m_received.push_back(text);
        if (xPeerStartsWith(text, "PingPong") && m_script.answerPing)
            xPeerSendText(link, "PingPong");
    });
    // The player's client has gone: as the casino's user process ends with
    // its player, his seat is freed and the next client logs in afresh
    // (a login after a login is not served).
    m_relay->Pass(m_links);
    // The table the player plays at is gone (its process ended under him):
    // his link goes, and his client leaves through its lost-connection box
    // at once, whatever it shows, instead of waiting on a table that will
    // never answer. A table he no longer sits at may end unnoticed.
    for (const auto& [player, table] : m_relay->TakeBrokenTables()) {
        if (!m_up || !m_tables || m_tables->TableOf(m_up.get()) != table)
            continue;
        for (auto& link : m_links)
            if (link.get() == player)
                link->Disconnect();
        std::erase_if(m_links, [player](const auto& link) { return link.get() == player; });
    }
    // A round a table stored for a crashed player is offered at the next
    // login (this user process serves one player at a time).
    if (m_up && m_tables && m_tables->Manager() && m_tables->Manager()->AnyCrashed() && m_links.empty())
        m_up->SetUnfinishedGame(1);
    if (served && m_links.empty() && m_up) {
        Tables().Detach(m_up.get());
        m_up->LogOut();
        Tables().Attach(m_up.get());
    }
    if (m_up && m_script.serveNode)
        for (int request = 0; request < 8 && m_up->GetNode() && m_up->GetNode()->IsDataAvailable(); ++request)
            m_up->Process();
    if (m_tables)
        m_tables->Pass();
}

void CUserProcessPeer::Serve(CKCBL* request, CCommNode* node)
{
    if (ServeStoredRound(request, node))
        return;
    if (FindRequest(request, "GetReconnectInfo")) {
        m_choices.push_back("GetReconnectInfo");
        if (!m_script.answerReconnectInfo)
            return;
        node->SendInit();
        node->NewItem("ReconnectAnswer", KEND);
        if (!m_script.reconnectFailure.empty())
            node->NewItem("Message", KSTRING, m_script.reconnectFailure.c_str(), KEND);
        else
            node->NewItem("Success", KDOUBLE, m_script.amount, KLONG, m_script.unfinishedTable, KEND);
        node->SendVIVUPacket();
    }
    if (FindRequest(request, "RestoreReconnect")) {
        m_choices.push_back("RestoreReconnect");
        if (!m_script.answerChoice)
            return;
        node->SendInit();
        node->NewItem("ReconnectCreated", KEND);
        if (!m_script.restoreFailure.empty())
            node->NewItem("Message", KSTRING, m_script.restoreFailure.c_str(), KEND);
        else if (node->NewItem("Success", KLONG, m_script.unfinishedTable, KEND))
            m_up->AddTableTicket(node, m_script.unfinishedTable);
        node->SendVIVUPacket();
        m_up->SetUnfinishedGame(0);
    }
    if (FindRequest(request, "DeleteReconnect")) {
        m_choices.push_back("DeleteReconnect");
        if (!m_script.answerChoice)
            return;
        node->SendInit();
        node->NewItem("DeleteReconnect", KEND);
        node->SendVIVUPacket();
        m_up->SetUnfinishedGame(0);
    }
}

bool CUserProcessPeer::ServeStoredRound(CKCBL* request, CCommNode* node)
{
    CProcessManagerPeer* manager = m_tables ? m_tables->Manager() : nullptr;
    const unsigned long player = static_cast<unsigned long>(m_up->GetUserId());
    // A round is offered once its table has stored it whole.
    const long table = manager ? manager->CrashedTable(player) : 0;
    if (table == 0 || !xStoredRoundWhole(player))
        return false;
    // The player's own round, stored by the table when his client went:
    // its table process restores it.
    if (FindRequest(request, "GetReconnectInfo")) {
        m_choices.push_back("GetReconnectInfo");
        node->SendInit();
        node->NewItem("ReconnectAnswer", KEND);
        node->NewItem("Success", KDOUBLE, StoredRoundCash(player), KLONG, table, KEND);
        node->SendVIVUPacket();
        return true;
    }
    if (FindRequest(request, "RestoreReconnect")) {
        m_choices.push_back("RestoreReconnect");
        std::string reason;
        const bool restored = m_tables->RestoreTable(m_up.get(), table, &reason);
        node->SendInit();
        node->NewItem("ReconnectCreated", KEND);
        if (!restored)
            node->NewItem("Message", KSTRING, reason.c_str(), KEND);
        else if (node->NewItem("Success", KLONG, table, KEND))
            m_up->AddTableTicket(node, table);
        node->SendVIVUPacket();
        if (restored)
            manager->Restoring(player, table);
        m_up->SetUnfinishedGame(manager->AnyCrashed() ? 1 : 0);
        return true;
    }
    if (FindRequest(request, "DeleteReconnect")) {
        m_choices.push_back("DeleteReconnect");
        manager->Forget(player);
        // A round given up is settled by its game's rule (a machine gives
        // back the stake it booked at the play, a round game booked nothing)
        // and is gone: its records would otherwise stand in the way of every
        // later store of his as a game that still waits. The table's own
        // program does both, records first.
        std::string reason;
        if (!m_tables->SettleStoredRound(m_up.get(), table, &reason)) {
            m_received.push_back("not settled: " + reason);
            xDeleteStoredRound(player);
        }
        node->SendInit();
        node->NewItem("DeleteReconnect", KEND);
        node->SendVIVUPacket();
        m_up->SetUnfinishedGame(manager->AnyCrashed() ? 1 : 0);
        return true;
    }
    return false;
}

void CUserProcessPeer::Stop()
{
    m_relay->Drop();
    xPeerStopLinks(m_server, m_links);
    if (m_up && m_tables)
        m_tables->Detach(m_up.get());
    if (m_up)
        m_up->Exit();
    m_up.reset();
}
