// The server table's seats: the clients' start-up and seat requests, seats
// taken, refused, reserved, taken back and freed, the exit signal, and what
// each of them books in the table's database.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "common/table/CPlayerConnection.h"
#include "common/table/CTableTicket.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CTimeDiffServer.h"
#include "db/CDBConn.h"

namespace {

// Puts the search of the received packet back to its first item.
void Rewind(CKCBL& packet)
{
    packet.MainChunk();
    packet.FirstItem();
}

// Sends the node's packet built by `add`; the texts name the step.
template <class TAdd> long SendOn(CCommNode* node, const char* who, TAdd add)
{
    // A failing `add` returns 0 without a text from here, because the callbacks passed in report
    // their own error. The packet begun by SendInit is then not sent, so a half-built answer never
    // leaves the table.
    if (!node || !node->SendInit())
        return xErrorf("%s SendInit failed", who);
    if (!add(*node))
        return 0;
    if (!node->SendVIVUPacket())
        return xErrorf("%s SendVIVUPacket failed", who);
    return 1;
}

} // namespace

// --- start-up requests, peeked on the seat-allocation node -----------------------------

long CServerTableBase::CheckForClientRequests()
{
    // Only a failed StartTimeDiff or ReplayToJoiningPlayer makes this return 0. Unreadable or
    // refused requests are reported and the loop goes on, so one client's bad packet does not stop
    // the table. Requests not handled here stay on the node for CheckWantAlloc, which receives
    // them in the ordinary way.
    CCommNode* node = slotAllocNode;
    if (!node)
        return 1;
    node->SnoopSetSnooping(1);
    while (node->SnoopIsDataAvailable()) {
        if (!node->SnoopRecvVIVUPacket()) {
            // A packet that does not read is dropped; the others go on.
            const char* reason = glb ? glb->error.GetError(nullptr) : nullptr;
            // The text is copied first because it belongs to the shared error state, which the
            // calls that follow may overwrite before it is printed.
            std::string copy = reason ? reason : "";
            node->SnoopDeletePacket();
            xErrorf(
                "CServerTableBase::CheckForClientRequests: slotAllocNode SnoopRecvVIVUPacket failed: %s", copy.c_str());
            continue;
        }
        CKCBL& packet = *node->GetRecvKCBL();
        Rewind(packet);
        if (packet.FindItem(kItemRequestTimeDiff)) {
            unsigned long id = 0;
            const bool read = packet.GetItem(kItemId, KULONG, &id, KEND);
            // The ticket is copied (bounded) before the packet goes.
            std::string ticket;
            if (read && packet.FindItem(kItemTicket) && packet.GetNumStrings() >= 1) {
                const char* text = packet.GetString(0);
                if (text)
                    ticket.assign(text, strnlen(text, CTableTicket::kMaxTicketLength + 1));
            }
            node->SnoopFreeVIVU();
            long result = 1;
            if (!read)
                xErrorf("%s",
                    "CServerTableBase::CheckForClientRequests: slotAllocNode GetItem id failed for RequestTimeDiff");
            else
                result = StartTimeDiff(id, ticket.c_str());
            // The packet is deleted only after StartTimeDiff, which still asks the node for the
            // link the packet came on.
            node->SnoopDeletePacket();
            if (!result)
                return 0;
            continue;
        }
        Rewind(packet);
        if (packet.FindItem(kItemRequestReconnect)) {
            // ReplayToJoiningPlayer frees and deletes the packet itself, on its refusals too, so
            // nothing is left to delete here.
            if (!ReplayToJoiningPlayer())
                return 0;
            continue;
        }
        if (reserveId) {
            // Leaving while the table is reserved; any other "Slot" stays queued.
            Rewind(packet);
            long seat = -1;
            unsigned long id = 0;
            // Two outcomes must be kept apart: a zero return means the packet cannot be read and
            // it is dropped, while a seat still at -1 means no chunk of this name was entered, and
            // the packet is left alone.
            if (!RecvEnterPrivatePlayerData(node, &seat, &id, kChunkDeAllocateSlot)) {
                node->SnoopFreeVIVU();
                node->SnoopDeletePacket();
                continue;
            }
            if (seat != -1) {
                long slot = 0;
                const bool read = xReadSlot(packet, &slot);
                RecvExitPrivatePlayerData(node);
                if (!read || slot == kSlotLeave) {
                    // The requester is checked while the packet is still held. A leave sent in
                    // another player's name is consumed without any effect on that player.
                    const bool fromHim = CheckRequester(node, id, "DeAllocateSlot");
                    node->SnoopFreeVIVU();
                    node->SnoopDeletePacket();
                    if (!fromHim)
                        continue;
                    if (!read) {
                        xErrorf("%s", "CServerTableBase::CheckForClientRequests: GetItem 'Slot' failed");
                        CrashUser(id);
                    } else if (IsPlayerPlaying(id)) {
                        CrashUser(id);
                    } else if (!SendExitSignal(id)) {
                        xErrorf("%s", "CServerTableBase::CheckForClientRequests: SendExitSignal failed");
                        CrashUser(id);
                    }
                    continue;
                }
            }
        }
        // Only the reading is freed, not the packet. Deleting it here would lose the seat requests
        // and request answers that CheckWantAlloc has yet to take.
        node->SnoopFreeVIVU();
    }
    return 1;
}

// A refusal returns 1, since it concerns only the asker; 0 is kept for failures of the table's own
// work and ends the caller's pass. The order matters: the link is bound to the player first, and
// only then is anything set up or answered for him.
long CServerTableBase::StartTimeDiff(unsigned long id, const char* ticket)
{
    // The first "RequestTimeDiff" on a link says whose link it is: on a link
    // of another process only with the user process's ticket for this
    // player and table, so that nobody can take a seat in another's name.
    const uint64_t link = slotAllocNode->GetRecvLink();
    const unsigned long owner = LinkPlayer(link);
    if (id == 0 && link != 0) {
        xErrorf("%s", "CServerTableBase::CheckForClientRequests: RequestTimeDiff for player 0 refused: a link of "
                      "another process speaks for a player only");
        return 1;
    }
    // A link already bound to this player skips the checks and needs no second ticket. With link 7
    // bound to player 42, a request for 42 only restarts the measurement, while one for 43 is
    // refused because the owner is 42. An unbound link has owner 0 and goes through all the
    // checks.
    if (owner != id) {
        if (owner != 0 || id == 0) {
            xErrorf("CServerTableBase::CheckForClientRequests: RequestTimeDiff for player %lu refused: it came on "
                    "the link of player %lu",
                id, owner);
            return 1;
        }
        // Link 0 is the table's own process and needs no entry in `comms`. Any other link must
        // carry the serial of a remote client in that list.
        bool accepted = link == 0;
        for (comms.First(); comms.Exists() && !accepted; comms.Next()) {
            auto* client = static_cast<CCommRemoteClient*>(comms.Get());
            accepted = client && client->GetLinkSerial() == link;
        }
        // A player is bound to one link at a time. This is tested before the ticket is redeemed,
        // so a request refused for this reason does not spend the ticket.
        const bool taken = std::any_of(m_linkPlayers.begin(), m_linkPlayers.end(),
            [id](const TLinkPlayer& bound) { return bound.playerId == id; });
        if (!accepted || taken) {
            xErrorf("CServerTableBase::CheckForClientRequests: RequestTimeDiff for player %lu refused: %s", id,
                taken ? "another link speaks for him" : "it came on a link this table did not accept");
            return 1;
        }
        // A ticket binds one link: once spent, it is worth nothing to anyone
        // who saw it, also after the player's link has gone.
        if (link != 0 && !m_tickets.Redeem(id, tableId, ticket, CTableTicket::Now())) {
            const char* reason = glb ? glb->error.GetError(nullptr) : nullptr;
            std::string copy = reason ? reason : "";
            xErrorf("CServerTableBase::CheckForClientRequests: RequestTimeDiff for player %lu refused: %s", id,
                copy.c_str());
            return 1;
        }
        m_linkPlayers.push_back(TLinkPlayer { link, id });
    }
    // Reached only after the checks above, so a refused request never counts as the arrival of the
    // player the table is reserved for.
    if (id == reserveId)
        creatorArrived = 1;

    // A client that starts its measurement again gets a fresh server.
    for (timeDiffServers.First(); timeDiffServers.Exists(); timeDiffServers.Next()) {
        // The loop ends right after the deletion, so it never steps on from an entry that has just
        // been removed. One match is enough, because each new request removes the earlier server
        // for its id.
        auto* old = static_cast<CTimeDiffServer*>(timeDiffServers.Get());
        if (old->GetId() == id) {
            timeDiffServers.Delete();
            delete old;
            break;
        }
    }
    auto* server = new (std::nothrow) CTimeDiffServer;
    if (!server)
        return xErrorf("%s", "CServerTableBase::CheckForClientRequests: No memory for timediffserver");
    // The set-up stops at the first step that fails. The server is not in the list yet, so it
    // still belongs to this method and is deleted here.
    const char* failure = nullptr;
    server->SetId(id);
    if (!server->SetName(GetTableType(), kTimeDiffSuffix, tableId, 0, 0))
        failure = "CServerTableBase::CheckForClientRequests: timediffserver setname failed";
    else if (!server->SetObjName(GetTableType(), kSubTypeServer))
        failure = "CServerTableBase::CheckForClientRequests: timediffserver setobjname failed";
    else if (!server->Init(logStatus))
        failure = "CServerTableBase::CheckForClientRequests: timediffserver Init failed";
    if (failure) {
        delete server;
        return xErrorf("%s", failure);
    }
    if (!timeDiffServers.InsertLast(server)) {
        delete server;
        xErrorf("%s", "Couldn't insert timediffserver last in linked list");
    }
    // The answer is the asker's: another link learns nothing of it.
    if (!SendToAsker(link, "CServerTableBase::CheckForClientRequests: slotAllocNode",
            [id](CKCBL& packet) { return xAddIdAnswer(packet, kItemRequestTimeDiffAnswer, id, kAnswerYes, nullptr); }))
        return xErrorf("%s", "CServerTableBase::CheckForClientRequests: SendTimeDiffAnswer failed");
    // The manager hears of the player only when his answer is out; a failed send has returned
    // above.
    ManagerUserCommand("UserConnected", id);
    return 1;
}

// --- seat requests ------------------------------------------------------------------------

long CServerTableBase::CheckWantAlloc()
{
    // One call takes at most one packet. The result becomes 0 only when a seat or a reservation
    // could not be sent; unreadable packets, foreign requests and failed leaves are reported and
    // return 1.
    CCommNode* node = slotAllocNode;
    if (!node || !node->IsDataAvailable())
        return 1;
    if (!node->RecvVIVUPacket()) {
        // Dropped: it does not read.
        xErrorf("%s", "CServerTableBase::CheckWantAlloc: slotAllocNode RecvVIVUPacket failed");
        return 1;
    }
    CKCBL& packet = *node->GetRecvKCBL();
    long result = 1;

    Rewind(packet);
    // The packet carries the request number first and the answer second, and any nonzero answer
    // counts as 1. Only the table owner's own link may answer. Clearing requestId keeps
    // SendDeallocateSlot from answering the same request again with a no when the owner leaves.
    if (packet.FindItem(kItemRequestAnswer)) {
        long request = 0;
        long answer = 0;
        if (!packet.GetLong(0, &request) || !packet.GetLong(1, &answer))
            xErrorf("%s", "CServerTableBase::CheckWantAlloc: RequestAnswer corrupt");
        else if (processClient && CheckRequester(node, tableOwner, kItemRequestAnswer)) {
            ManagerRequestAnswer(request, answer ? 1 : 0);
            requestId = 0;
        }
        node->RecvVIVUFree();
        return 1;
    }

    struct TKind {
        const char* name;
        const char* slotFailed;
    };
    static const TKind kKinds[] = {
        { kChunkAllocateSlot, "CServerTableBase::CheckWantAlloc: slotAllocNode GetItem 'Slot' failed on ALLOCATESLOT" },
        { kChunkReserveSlot, "CServerTableBase::CheckWantAlloc: slotAllocNode GetItem 'Slot' failed on RESERVESLOT" },
        { kChunkDeAllocateSlot,
            "CServerTableBase::CheckWantAlloc: slotAllocNode GetItem 'Slot' failed on DEALLOCATESLOT" },
    };
    // The kinds are tried in the order of the table, each from the first item. The first chunk
    // found decides and ends the loop, so a packet that held two kinds would have only one carried
    // out.
    for (const TKind& kind : kKinds) {
        Rewind(packet);
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPrivatePlayerData(node, &seat, &id, kind.name))
            break;
        if (seat == -1)
            continue;
        long slot = 0;
        const bool read = xReadSlot(packet, &slot);
        RecvExitPrivatePlayerData(node);
        if (!read) {
            xErrorf("%s", kind.slotFailed);
            break;
        }
        if (!CheckRequester(node, id, kind.name))
            break;
        // The names are compared as pointers, not as text. An entry of kKinds must therefore be
        // the kChunk name itself, not an equal string typed anew.
        if (kind.name == kChunkAllocateSlot) {
            // The lowest free seat is taken: with seats 0 and 1 held and seat 2 free, slot becomes
            // 2. With no free seat it stays -1, which the HasSeat test below turns away.
            if (slot == kSlotAny) {
                slot = -1;
                for (long free = 0; free < SeatCount() && slot < 0; ++free)
                    if (playerConnection[free]->SlotStatus() == kSlotStatusFree)
                        slot = free;
            }
            if (HasSeat(slot) && !SendAllocateSlot(slot, id))
                result = xErrorf(
                    "CServerTableBase::CheckWantAlloc: SendAllocateSlot failed for player: %lu slot: %ld", id, slot);
        } else if (kind.name == kChunkReserveSlot) {
            if (HasSeat(slot) && !SendReserveSlot(slot, id))
                result = xErrorf(
                    "CServerTableBase::CheckWantAlloc: SendReserveSlot failed for player: %lu slot: %ld", id, slot);
        } else if (slot == kSlotLeave) {
            // A leaving player often drops his link with his leave: what is
            // sent to him then may find no way. His seats end all the same
            // (each is freed before its news is sent) and the table goes on;
            // the failure stays in the current error.
            if (IsPlayerPlaying(id))
                CrashUser(id);
            else if (!SendExitSignal(id))
                xErrorf("%s", "CServerTableBase::CheckWantAlloc: SendExitSignal failed");
            // All seats are walked because one player can hold more than one. The status test
            // leaves out seats that are only reserved. A failed send does not end the loop, or his
            // later seats would stay taken.
            for (long held = 0; held < SeatCount(); ++held) {
                const CPlayerConnection* record = playerConnection[held];
                if (record->playerId == id && record->SlotStatus() == kSlotStatusHeld
                    && !SendDeallocateSlot(held, id, kDeallocReasonFramework))
                    xErrorf("CServerTableBase::CheckWantAlloc: SendDeallocateSlot failed for player: %lu slot: %ld", id,
                        held);
            }
        } else if (HasSeat(slot) && playerConnection[slot]->playerId == id) {
            if (!SendDeallocateSlot(slot, id, kDeallocReasonFramework))
                xErrorf(
                    "CServerTableBase::CheckWantAlloc: SendDeallocateSlot failed for player: %lu slot: %ld", id, slot);
        }
        break;
    }
    node->RecvVIVUFree();
    return result;
}

// --- seat operations ----------------------------------------------------------------------

long CServerTableBase::SendAllocateSlot(long seat, unsigned long playerId)
{
    static const char* const kWho = "CServerTableBase::SendAllocateSlot:";
    // AllocateSlot gives 0 for a refusal, 2 for a seat that was reserved before, and another
    // nonzero value for an ordinary seat. A refusal is no failure of this method: it is sent as
    // kAnswerNo, and the return value tells only whether the sending worked.
    if (!HasSeat(seat) || !thinkFlags || !db)
        return xErrorf("CServerTableBase::SendAllocateSlot: Slot is invalid: %ld", seat);
    const long result = AllocateSlot(seat, playerId);
    long answer = result ? kAnswerYes : kAnswerNo;
    if (result) {
        // Check everything the seat needs before anything is kept: a seat
        // that cannot be booked is refused.
        CPlayerConnection* record = playerConnection[seat];
        const c2dbUser* user = FindUser(playerId, kWho);
        bool booked = user != nullptr;
        // A second seat is not booked under the player. WriteUserToDb keeps the same rule and
        // writes 0 for such a seat.
        if (booked && !record->secondSeat && !db->UpdateSeat(tableId, seat, static_cast<long>(playerId))) {
            LogDbErrors(kWho);
            booked = false;
        }
        if (!booked) {
            DeallocateSlot(seat);
            if (result == 2)
                SlotChanged(seat); // the game knew this seat as reserved
            answer = kAnswerNo;
        } else {
            // The reservation is taken back only when the booking has succeeded; a refused seat
            // leaves the player's reserved status in the database untouched.
            if (result == 2)
                RemoveReservedStatus(playerId);
            // A nick that fills its whole field has no end mark. The copy is bounded by the field
            // and one byte longer than it, so the terminator always fits.
            char nick[sizeof(user->nick) + 1];
            const size_t length = strnlen(user->nick, sizeof(user->nick));
            std::memcpy(nick, user->nick, length);
            nick[length] = '\0';
            record->SetUserName(nick);
            picIndexes[seat] = user->icon;
            slotsex[seat] = user->gender;
            // A table whose owner no longer holds a seat passes to the player who sits down.
            // AllocateSlot has already entered the newcomer, so an owner who returns counts as
            // seated and keeps the table.
            if (tableOwner && !IsPlayerSeated(tableOwner))
                SetTableOwner(playerId);
        }
    }
    if (!SendOn(slotAllocNode, "CServerTableBase::SendAllocateSlot: slotAllocNode", [&](CKCBL& packet) {
            return xAddSlotAnswer(packet, kItemAllocateSlotAnswer, seat, playerId, answer,
                "CServerTableBase::SendAllocateSlot: slotAllocNode");
        }))
        return 0;
    // The game hears of the new seat only after the answer is sent. A failed send returns above,
    // with the seat already booked and kept.
    if (answer == kAnswerYes) {
        SlotChanged(seat);
        thinkFlags[seat] = 1;
    }
    // The seat data goes out after a refusal as well.
    return SendSeatData(seat, "CServerTableBase::SendAllocateSlot");
}

long CServerTableBase::SendReserveSlot(long seat, unsigned long playerId)
{
    if (!HasSeat(seat))
        return xErrorf("CServerTableBase::SendReserveSlot: Slot is invalid: %ld", seat);
    // A refused reservation is answered with kAnswerNo and changes neither the game nor the
    // database.
    const long answer = playerConnection[seat]->ReserveConnection(playerId, reservedTimeOut) ? kAnswerYes : kAnswerNo;
    if (answer == kAnswerYes) {
        ReserveCallback(seat);
        // ExtOp26 takes the table id by address, so it gets a copy and cannot change the table's
        // own. RemoveReservedStatus makes the same call with 0 to take the entry back. A failure
        // here is only logged, and the reservation stands.
        long table = tableId;
        long ok = 0;
        if (!db || !db->ExtOp26(static_cast<long>(playerId), &table, &ok) || !ok)
            LogDbErrors("CServerTableBase::SendReserveSlot:");
    }
    if (!SendOn(slotAllocNode, "CServerTableBase::SendReserveSlot: slotAllocNode", [&](CKCBL& packet) {
            return xAddSlotAnswer(packet, kItemReserveSlotAnswer, seat, playerId, answer,
                "CServerTableBase::SendReserveSlot: slotAllocNode");
        }))
        return 0;
    return SendSeatData(seat, "CServerTableBase::SendReserveSlot");
}

// The first part that fails ends the sequence, so the slot status goes out only when money,
// bubbles and icon did.
long CServerTableBase::SendSeatData(long seat, const char* who)
{
    if (!SendMoneyData(seat, 0))
        return xErrorf("%s: SendMoneyData failed", who);
    if (!SendThinkBubbles(0))
        return xErrorf("%s: SendThinkBubbles failed", who);
    if (!SendIconData(seat, 0))
        return xErrorf("%s: SendIconData failed", who);
    return SendSlotStatusData();
}

// The seat is freed before anything that can fail, so a return of 0 for a valid seat means that
// the news did not get out, not that the seat is still held. Callers may therefore report a
// failure without trying again.
long CServerTableBase::SendDeallocateSlot(long seat, unsigned long playerId, long reason)
{
    if (!HasSeat(seat))
        return xErrorf("CServerTableBase::SendDeallocateSlot: Slot is invalid: %ld", seat);
    DeallocateSlot(seat);
    SlotChanged(seat);
    // Asked after the seat was freed, so only his other seats count. If he has none, an open
    // request is answered with no for him and the table passes to the first seated player in seat
    // order. With seat 0 empty, seat 1 reserved and seat 2 held by player 9, player 9 becomes the
    // owner.
    if (playerId != 0 && playerId == tableOwner && !IsPlayerSeated(playerId)) {
        if (requestId) {
            ManagerRequestAnswer(requestId, kAnswerNo);
            requestId = 0;
        }
        for (long other = 0; other < SeatCount(); ++other) {
            const CPlayerConnection* record = playerConnection[other];
            if (record->playerId && !record->reservedFor) {
                SetTableOwner(record->playerId);
                break;
            }
        }
    }
    // Player 0 in the booking means that nobody sits there. A database failure is logged and does
    // not bring the seat back.
    if (!db || !db->UpdateSeat(tableId, seat, 0))
        LogDbErrors("CServerTableBase::SendDeallocateSlot:");
    const long sent = SendOn(slotAllocNode, "CServerTableBase::SendDeallocateSlot: slotAllocNode", [&](CKCBL& packet) {
        return xAddDeallocateSlot(packet, seat, playerId, reason, "CServerTableBase::SendDeallocateSlot: slotAllocNode");
    });
    // The others hear of the free seat even when the leaver's news found no way.
    if (!sent) {
        SendSlotStatusData();
        return 0;
    }
    return SendSlotStatusData();
}

long CServerTableBase::SendExitSignal(unsigned long playerId)
{
    static const char* const kWho = "CServerTableBase::SendExitSignal:";
    // A player whose link is gone gets no exit signal, but he has left all
    // the same: the bookkeeping below is done either way.
    const long sent = SendOn(slotAllocNode, "CServerTableBase::SendExitSignal: slotAllocNode", [playerId](CKCBL& packet) {
        return xAddExit(packet, playerId, "CServerTableBase::SendExitSignal: slotAllocNode");
    });
    // The text of the failed send is kept here because the database steps below can put their own
    // errors in its place. It is reported again at the end.
    const std::string sendError = sent || !glb ? std::string() : std::string(glb->error.GetError(nullptr));
    long value = 0;
    long ok = 0;
    if (!db || !db->ExtOp15(static_cast<long>(playerId), &value, &ok) || !ok) {
        LogDbErrors(kWho);
    } else if (value >= 1000) {
        ok = 0;
        if (!db->ExtOp16(static_cast<long>(playerId), 1, &ok) || !ok)
            LogDbErrors(kWho);
        ManagerUserCommand("UserLeft", playerId);
    }
    if (testMode)
        StoreLeavingPlayer(playerId);
    if (!sent) {
        SendSlotStatusData();
        return xErrorf("%s", sendError.c_str());
    }
    return SendSlotStatusData();
}

long CServerTableBase::PlayerTimeOut(long seat)
{
    // The player is read before the seat is freed, as the record no longer names him afterwards. A
    // seat out of range gives player 0 and is refused by SendDeallocateSlot.
    const unsigned long player = HasSeat(seat) ? playerConnection[seat]->playerId : 0;
    if (!SendDeallocateSlot(seat, player, kDeallocReasonFramework))
        return xErrorf(
            "CServerTableBase::PlayerTimeOut: SendDeallocateSlot failed for player: %lu slot: %ld", player, seat);
    return 1;
}

long CServerTableBase::WriteUserToDb(long seat)
{
    if (!HasSeat(seat))
        return xErrorf("CServerTableBase::WriteUserToDb: Slot is invalid: %ld", seat);
    const CPlayerConnection* record = playerConnection[seat];
    const unsigned long player = record->playerId;
    // A return of 1 does not prove that the seat is still held: when the booking fails the seat is
    // freed, and the result is that of sending the news.
    if (db && db->UpdateSeat(tableId, seat, record->secondSeat ? 0 : static_cast<long>(player)))
        return 1;
    LogDbErrors("CServerTableBase::WriteUserToDb:");
    // The clients are told too: a seat the database does not know is gone.
    return SendDeallocateSlot(seat, player, kDeallocReasonFramework);
}

long CServerTableBase::RemoveReservedStatus(unsigned long playerId)
{
    long none = 0;
    long ok = 0;
    // The 0 in `none` clears the table id that SendReserveSlot entered. A failure is logged and
    // the method still returns 1, so it cannot undo a seat already booked.
    if (!db || !db->ExtOp26(static_cast<long>(playerId), &none, &ok) || !ok)
        LogDbErrors("CServerTableBase::RemoveReservedStatus:");
    return 1;
}

long CServerTableBase::IsPlayerSeated(unsigned long playerId)
{
    // An empty seat carries player 0, so without this test a search for 0 would find every empty
    // seat. Seats that are only reserved do not count as seated.
    if (!playerId)
        return 0;
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const CPlayerConnection* record = playerConnection[seat];
        if (record->playerId == playerId && !record->reservedFor)
            return 1;
    }
    return 0;
}

long CServerTableBase::SetTableOwner(unsigned long playerId)
{
    // The owner in memory changes first and stays changed when the database refuses. Only mode 1
    // writes it to the database.
    tableOwner = playerId;
    if (mode == 1) {
        long ok = 0;
        if (!db || !db->SetTableOwner(tableId, static_cast<long>(playerId), &ok) || !ok)
            LogDbErrors("CServerTableBase::SetTableOwner:");
    }
    return 1;
}

long CServerTableBase::GetCreateVip(long* level)
{
    *level = 0;
    // The last three digits of the table id decide. Table 12450 gives 450 and looks up the level
    // of the player in reserveId; table 12500 gives 500 and returns 1 with level 0 and no database
    // call.
    const long room = tableId % 1000;
    if (room < 400 || room > 499)
        return 1;
    long ok = 0;
    if (!db || !db->GetVipLevel(static_cast<long>(reserveId), level, &ok) || !ok) {
        LogDbErrors("ParseTableOptions:");
        return 0;
    }
    return 1;
}

long CServerTableBase::SendTableId(long flag)
{
    // A flag of 0 sends table id 0 in place of the real one.
    const long id = flag ? tableId : 0;
    return SendOn(slotAllocNode, "CServerTableBase::SendTableId: slotAllocNode", [id](CKCBL& packet) {
        return packet.NewItem(kItemTableId, KLONG, id, KEND) ? 1
                                                             : xErrorf("%s",
                                                                 "CServerTableBase::SendTableId: NewItem "
                                                                 "'TableId' failed");
    });
}

// --- requests of seated players ---------------------------------------------------

bool CServerTableBase::IsInRound(long seat) const
{
    if (!HasSeat(seat))
        return false;
    const CPlayerConnection* record = playerConnection[seat];
    // A seat must have a player, be playing and have its bet flag set; a player who sits without a
    // bet is not in the round.
    return record->playerId != 0 && record->playing == 1 && record->betFlag != 0;
}

bool CServerTableBase::IsOwnActiveSeat(long seat, unsigned long playerId) const
{
    if (!HasSeat(seat))
        return false;
    const CPlayerConnection* record = playerConnection[seat];
    // Holding the seat is not enough: the packet on tableNode must also have come from this
    // player. The test is meaningful only while that packet is being handled.
    return record->playerId == playerId && record->playing == 1 && IsRequestFrom(tableNode, playerId);
}

// `each` runs inside the entered chunk, so it can read the items of the request; it returns false
// to end the walk. The result is 0 only when a chunk cannot be entered, and 1 when none is left or
// the walk was ended. tableNode must hold a received packet.
long CServerTableBase::ForEachPrivateRequest(const char* name, const std::function<bool(long, unsigned long)>& each)
{
    CCommNode* node = tableNode;
    CKCBL& packet = *node->GetRecvKCBL();
    packet.MainChunk();
    packet.FirstItem();
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPrivatePlayerData(node, &seat, &id, name))
            return 0;
        if (seat == -1)
            return 1;
        const bool more = each(seat, id);
        RecvExitPrivatePlayerData(node);
        // The chunk has been left before this step, so NextItem moves on in the main chunk.
        // Without the step the next search would find the same chunk again.
        if (!more || !packet.NextItem(0))
            return 1;
    }
}

long CServerTableBase::TellPlayer(unsigned long playerId, const char* text, const char* who)
{
    CCommNode* node = playerNode;
    // The text travels in a private chunk addressed to the player. The steps run from left to
    // right and the first failure ends them, so an incomplete message is not sent.
    if (!node || !node->SendInit() || !SendEnterPrivatePlayerData(node, 0, playerId, kChunkPlNode)
        || !node->NewItem(kItemServerMsg, KSTRING, text, KEND) || !SendExitPrivatePlayerData(node)
        || !node->SendVIVUPacket())
        return xErrorf("%s the message to player %lu cannot be sent", who, playerId);
    return 1;
}
