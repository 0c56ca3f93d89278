#include "common/table/client/xTableSilence.h"

#include <cstdint>
#include <map>

#include "common/table/client/CClientTableBase.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

namespace {

// What the watch knows of one real-money client table: when its table last
// spoke, since when it owes an answer to a play, and whether it was taken
// for lost.
struct TTableWatch {
    uint32_t heardAt = 0;
    uint32_t owedSince = 0;
    bool owed = false;
    bool silent = false;
};

// One entry per watched client table, from its set-up to its destruction
// (a process holds one at a time, the tests a few in turn).
std::map<const CClientTableBase*, TTableWatch> s_watches;

uint32_t Now()
{
    return static_cast<uint32_t>(xGetTime());
}

long RecvPacketCallbackWatchedNode(CCommNode*, char**, long*, long*)
{
    xNoteTableSpoke(CClientTableBase::pClientTable);
    return 1;
}

} // namespace

void xWatchTableNodes(CClientTableBase& table)
{
    TTableWatch& watch = s_watches[&table];
    watch = TTableWatch {};
    watch.heardAt = Now();
    // The table node's receive callback is the replay's, which every game's
    // own callback calls on; the table's word is noted there.
    for (CCommNode* node : { table.playerNode, table.slotStatusNode, table.slotAllocNode })
        if (node)
            node->SetPacketCallbackRecv(RecvPacketCallbackWatchedNode);
}

void xForgetTableWatch(const CClientTableBase* table)
{
    s_watches.erase(table);
}

void xNoteTableSpoke(const CClientTableBase* table)
{
    auto found = s_watches.find(table);
    if (found == s_watches.end())
        return;
    found->second.heardAt = Now();
    found->second.owed = false;
}

long xAwaitTableAnswer(CClientTableBase& table)
{
    auto found = s_watches.find(&table);
    if (found != s_watches.end() && !found->second.owed) {
        found->second.owed = true;
        found->second.owedSince = Now();
    }
    return 1;
}

long xTableSilent(const CClientTableBase& table)
{
    auto found = s_watches.find(&table);
    return found != s_watches.end() && found->second.silent ? 1 : 0;
}

long xCheckTableSilence(CClientTableBase& table)
{
    auto found = s_watches.find(&table);
    // After the leave the link's flush has a limit of its own.
    if (found == s_watches.end() || table.leaveSent)
        return 1;
    TTableWatch& watch = found->second;
    if (!watch.silent) {
        const uint32_t now = Now();
        const bool owes = watch.owed && now - watch.owedSince > kTableSilentMs;
        // A machine waits for its player as long as he likes; a round game
        // he sits in moves on by itself.
        const bool roundStands = table.joined && !table.IsNotRoundBased() && table.HaveSlot()
            && now - watch.heardAt > kTableSilentMs;
        if (!owes && !roundStands)
            return 1;
        watch.silent = true;
    }
    return xErrorf("CClientTableBase::ClientHandler: The table has said nothing for %lu s; its link is lost",
        kTableSilentMs / 1000);
}
