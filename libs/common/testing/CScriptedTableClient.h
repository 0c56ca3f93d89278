#pragma once
// Test support of every game's server table: the client ends of one player's
// table nodes in this process (the table node, ":playerNode",
// ":slotStatusNode", ":slotAllocNode" and, for a join or a restore, the
// reconnect node), driven by a test script instead of a client table.
//
// Every packet that reaches them is swallowed and written down in arrival
// order as "<node>: <items>" (node: player, table, status, alloc, reconnect),
// the items as "keyword value value" joined with "; " (an array value as
// "{a,b,c}") and a chunk as "{values: items}", so that a test compares what
// the table said with a list of lines.

#include <functional>
#include <string>
#include <vector>

#include "corekitcomm/CCommNode.h"

class CScriptedTableClient {
public:
    CScriptedTableClient(const char* tableType, long tableId);
    ~CScriptedTableClient();
    CScriptedTableClient(const CScriptedTableClient&) = delete;
    CScriptedTableClient& operator=(const CScriptedTableClient&) = delete;

    // The four nodes; false with the reason in the current error.
    bool Open();
    // The reconnect node of the player (the table node's name, his id).
    bool OpenReconnect(unsigned long playerId);

    // Start-up and seat requests on the seat-allocation node.
    bool RequestTimeDiff(unsigned long id);
    bool RequestReconnect(unsigned long id);
    bool SlotRequest(const char* kind, unsigned long id, long slot);

    // One packet on the node holding what `add` writes.
    bool Send(CCommNode& node, const std::function<bool(CCommNode&)>& add);
    // One packet on the node holding one chunk (kind, name, id, seat) with
    // the items `add` writes inside it.
    bool SendChunk(CCommNode& node, const char* kind, const char* name, unsigned long id, long seat,
        const std::function<bool(CCommNode&)>& add);

    // What arrived since the last call, oldest first.
    std::vector<std::string> Take();
    // The same, only the lines of one node ("table", "player", ...), without
    // the node's label; the others are dropped.
    std::vector<std::string> TakeNode(const char* label);
    // The same, the others kept for a later call.
    std::vector<std::string> TakeNodeKeepOthers(const char* label);

    CCommNode player;
    CCommNode table;
    CCommNode status;
    CCommNode alloc;
    CCommNode reconnect;

private:
    bool OpenNode(CCommNode& node, const char* suffix, unsigned long id);
    static long RecordArrival(CCommNode* node, char** text, long* length, long* keep);
    const char* Label(const CCommNode* node) const;

    std::string m_type;
    long m_tableId;
    std::vector<std::string> m_arrived;
};

// A packet's text as it goes on a node (empty when it does not export).
std::string xPacketText(CKCBL& packet);

// A packet's items as the scripted client writes them down; "<unreadable>"
// for a text that does not read.
std::string xSummarizePacket(const char* text, long length);

// The current error's text, empty when there is none.
std::string xCurrentErrorText();

// Lines made comparable: the server's clock after "ServerTime " becomes "*"
// and the player's id, as a whole number, "{L}".
std::vector<std::string> xNormalizeLines(std::vector<std::string> lines, unsigned long playerId);
