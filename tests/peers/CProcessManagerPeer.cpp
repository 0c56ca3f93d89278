/*
 * Accepts the links of table processes and keeps, from the texts they send, which table holds
 * which player's stored round. Pass drives it: it serves the links, whose texts reach Handle, then
 * sweeps out the tables whose link has gone. TableGone checks the stored rounds of such a table's
 * players and puts those left behind into m_crashed, from which CrashedTable answers. Restoring
 * has to come after the restoring table's announcement, since it ties the player to a link already
 * known.
 */
#include "CProcessManagerPeer.h"

#include <cstdlib>

#include "CCasinoPeer.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "xPeerServer.h"

namespace {

constexpr char kFieldEnd = static_cast<char>(0xA3);
constexpr const char* kAnnouncement = "TableProcessID:";

} // namespace

CProcessManagerPeer::CProcessManagerPeer() = default;

CProcessManagerPeer::~CProcessManagerPeer()
{
    Stop();
}

bool CProcessManagerPeer::Listen(const char* certFile, const char* keyFile)
{
    return xPeerListen(m_server, 0, certFile, keyFile, OnAccept, this);
}

long CProcessManagerPeer::Port() const
{
    return m_server ? m_server->GetPortA() : 0;
}

long CProcessManagerPeer::OnAccept(CCommRemoteServer* server, void* self, long)
{
    auto link = xPeerAccept(server, 0, "ProcessManagerToTable");
    if (!link)
        return 0;
    static_cast<CProcessManagerPeer*>(self)->m_links.push_back(std::move(link));
    return 1;
}

void CProcessManagerPeer::Pass()
{
    if (!m_server)
        return;
    xPeerServeLinks(*m_server, m_links, [this](CCommRemoteClient& link, const std::string& text) { Handle(link, text); });
    // Runs after the links are served, so texts handled in this pass count before a table is taken
    // as gone. TableGone must leave m_tableOf alone, as it is being iterated here; the link
    // pointer it gets serves only as a lookup key.
    std::erase_if(m_tableOf, [this](const auto& entry) {
        for (const auto& link : m_links)
            if (link.get() == entry.first)
                return false;
        m_received.push_back(std::to_string(entry.second) + " ended");
        TableGone(entry.first, entry.second);
        return true;
    });
}

void CProcessManagerPeer::TableGone(const CCommRemoteClient* link, long table)
{
    const std::set<unsigned long> players = m_playersOf[link];
    const std::set<unsigned long> announced = m_announcedBy[link];
    m_playersOf.erase(link);
    m_announcedBy.erase(link);
    m_announcedAt.erase(link);
    for (unsigned long player : players) {
        // A player the table announced as crashed is not entered again, even if his round has been
        // taken up since. The store decides the rest: when table 12 goes, a player whose round
        // stands for table 15 is passed over.
        if (announced.count(player) || m_crashed.count(player) || xStoredRoundTable(player) != table)
            continue;
        m_crashed[player] = table;
        m_received.push_back(std::to_string(table) + " OpenPlayStored " + std::to_string(player));
    }
    // A restore that never took its round up leaves the round stored: it
    // must not be lost to the player with the table that was to restore it.
    for (auto entry = m_restoring.begin(); entry != m_restoring.end();) {
        if (entry->second != link) {
            ++entry;
            continue;
        }
        const unsigned long player = entry->first;
        entry = m_restoring.erase(entry);
        if (m_crashed.count(player) || xStoredRoundTable(player) != table)
            continue;
        m_crashed[player] = table;
        m_received.push_back(std::to_string(table) + " StoredRoundLeft " + std::to_string(player));
    }
}

void CProcessManagerPeer::Restoring(unsigned long playerId, long table)
{
    m_crashed.erase(playerId);
    // The restoring table announced itself while its process started: the
    // latest link of that table.
    const CCommRemoteClient* latest = nullptr;
    // Announcement numbers start at 1, so 0 lies below them. If an older link of table 12
    // announced as 4 and the new one as 7, the new one is chosen. With no link found, the round is
    // tied to none and no longer waits.
    long at = 0;
    for (const auto& [link, id] : m_tableOf)
        if (id == table && m_announcedAt[link] > at) {
            at = m_announcedAt[link];
            latest = link;
        }
    if (latest)
        m_restoring[playerId] = latest;
}

void CProcessManagerPeer::Handle(CCommRemoteClient& link, const std::string& text)
{
    if (xPeerStartsWith(text, kAnnouncement)) {
        const long table = std::strtol(text.c_str() + std::char_traits<char>::length(kAnnouncement), nullptr, 10);
        m_tableOf[&link] = table;
        m_announcedAt[&link] = ++m_announcements;
        m_received.push_back(std::to_string(table) + " TableProcessID");
        return;
    }
    // Texts that come before the link's announcement are dropped, as there is no table to book
    // them under.
    auto known = m_tableOf.find(&link);
    if (known == m_tableOf.end())
        return;
    std::vector<std::string> words;
    size_t from = 0;
    // With | for the end byte, "SeatTaken|3|77|" from table 12 gives three words, the line "12
    // SeatTaken 3 77" and a seat entry of table 12, seat 3, player 77. An empty field stays an
    // empty word, and a last field without its end byte still counts.
    for (size_t at = text.find(kFieldEnd); at != std::string::npos; at = text.find(kFieldEnd, from)) {
        words.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (from < text.size())
        words.push_back(text.substr(from));
    if (words.empty())
        return;
    std::string line = std::to_string(known->second);
    for (const std::string& word : words)
        line += " " + word;
    m_received.push_back(line);
    // The table stored the crashed player's round (a player with nothing at
    // stake is let go without a store; the user process then finds none).
    if (words[0] == "UserCrashed" && words.size() > 1) {
        const unsigned long player = std::strtoul(words[1].c_str(), nullptr, 10);
        m_crashed[player] = known->second;
        m_announcedBy[&link].insert(player);
    }
    if (words[0] == "UserConnected" && words.size() > 1)
        m_playersOf[&link].insert(std::strtoul(words[1].c_str(), nullptr, 10));
    if (words[0] == "SeatTaken" && words.size() > 2) {
        m_seats.push_back({ known->second, std::strtol(words[1].c_str(), nullptr, 10),
            std::strtol(words[2].c_str(), nullptr, 10) });
        m_playersOf[&link].insert(std::strtoul(words[2].c_str(), nullptr, 10));
    }
}

long CProcessManagerPeer::CrashedTable(unsigned long playerId) const
{
    auto found = m_crashed.find(playerId);
    return found == m_crashed.end() ? 0 : found->second;
}

void CProcessManagerPeer::Stop()
{
    xPeerStopLinks(m_server, m_links);
    // Cleared without TableGone, so these tables get no "ended" line; the rounds in m_crashed
    // stay.
    m_tableOf.clear();
}
