#pragma once
// A user process's relay between its player's client and the table
// processes of the tables he plays at, as the casino's user process carries
// a table's nodes: what the client's table ends send or make known on the
// player's link goes on a link of the relay's own to that table's process,
// and what the table sends back goes on the player's link. The client sees
// one link, the table process one link a player; this process's own ends
// never see a relayed packet.
//
// A table's node names are its table-type code, an optional ":suffix" and
// the table id (CTableBase, CTimeDiffClient); find says which table process,
// if any, serves a name.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CCommRemoteClient;
class SXPacket;

class CTableRelay {
public:
    // The port of the table process that serves the node name, with its table
    // id; 0 when none does.
    using TFindTable = std::function<long(const char* nodeName, long* tableId)>;

    explicit CTableRelay(TFindTable find);
    ~CTableRelay();
    CTableRelay(const CTableRelay&) = delete;
    CTableRelay& operator=(const CTableRelay&) = delete;

    // Relays the tables' packets that arrive on the player's link.
    void Watch(CCommRemoteClient& playerLink);
    // One pass of the links to the table processes; a leg whose table link
    // broke goes, and so does a leg whose player's link is no longer among
    // players: the table learns at once that his client is gone, and
    // crashes him there when he left money in a round (his round stored
    // for a restore) or lets him go.
    void Pass(const std::vector<std::unique_ptr<CCommRemoteClient>>& players);
    // The tables whose link broke from the table's side while their player
    // was here, each with his link, since the last call.
    std::vector<std::pair<const CCommRemoteClient*, long>> TakeBrokenTables();
    void Drop();
    // The table links open now.
    size_t Legs() const { return m_legs.size(); }
    // Packets carried each way so far.
    long ToTables() const { return m_toTables; }
    long ToPlayers() const { return m_toPlayers; }

private:
    struct TLeg;

    bool FromPlayer(CCommRemoteClient& player, SXPacket& packet);
    TLeg* LegFor(CCommRemoteClient& player, long tableId, long port);

    TFindTable m_find;
    std::vector<std::unique_ptr<TLeg>> m_legs;
    std::vector<std::pair<const CCommRemoteClient*, long>> m_broken;
    long m_toTables = 0;
    long m_toPlayers = 0;
};
