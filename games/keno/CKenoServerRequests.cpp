// The keno server table's requests: picks, the stake value, a play, the
// client's readiness, the replay of the other seats and the hide-and-show of
// a seat. A request speaks for the player of the link it came on and for the
// seat he holds; one naming another player or seat is passed over. A
// malformed, out-of-range or untimely request is refused with its text and
// its sender crashed; the table goes on.
#include <cmath>

#include "CKenoServer.h"
#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/xCashBooking.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "xKenoRequests.h"

namespace {

// The picks of a play: 2 to 10 numbers of the board, none twice.
bool ArePlayablePicks(const CKenoNumbers& picks)
{
    if (picks.GetCount() < kQkMinPicks || picks.GetCount() > kQkMaxPicks || !picks.IsUnique())
        return false;
    // A count in range and no repeats say nothing about the numbers themselves, so each one is
    // held to the board: a 0 or an 81 fails here.
    for (unsigned long index = 0; index < picks.GetCount(); ++index)
        if (picks.Items()[index] < 1 || picks.Items()[index] > kQkNumbers)
            return false;
    return true;
}

} // namespace

// CrashUser does not end the method that called Reject, so a request handler returns at once;
// being void, Reject can stand in that return statement. Without glb or an error text the log says
// "request refused".
void CKenoServer::Reject(unsigned long id)
{
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    xMessagesLog(kQkTableType, "Table %ld: %s", tableId, text ? text : "request refused");
    CrashUser(id);
}

// Takes at most one packet a call and fails only when that packet cannot be received. A refused
// request ends in Reject and still gives 1, so GameHandler goes on to test its deadline.
long CKenoServer::ProcessIncommingData()
{
    CCommNode* node = tableNode;
    if (!node || !node->IsDataAvailable())
        return 1;
    if (!node->RecvVIVUPacket())
        return xErrorf("CKenoServer::ProcessIncomingData: Fatal error in TableNode. Unable to recieve pending packet.");
    CKCBL& packet = *node->GetRecvKCBL();
    const unsigned long sender = GetRequestPlayer(node);

    // Each section from the packet's first item; it counts only for the
    // player of the link, at his own seat.
    auto find = [&](const char* name, long* seat, unsigned long* id) {
        // Each search rewinds the packet and resets seat and id, so the sections may stand in any
        // order and a value left from an earlier search cannot pass for this one's.
        packet.MainChunk();
        packet.FirstItem();
        *seat = -1;
        *id = 0;
        if (!RecvEnterPrivatePlayerData(node, seat, id, name) || *seat == -1)
            return false;
        // An id of 0 is turned down by itself, as it would otherwise match a sender of 0.
        return *id != 0 && *id == sender;
    };
    // HasSeat comes first, so that SeatPlayer is not asked about a seat number from the packet
    // that HasSeat turns down.
    auto own = [&](long seat, unsigned long id) { return HasSeat(seat) && SeatPlayer(seat) == id; };

    long seat = -1;
    unsigned long id = 0;
    // Picks, value and play are taken in this order, so a packet holding all three plays the new
    // picks at the new stake.
    if (find("QkPlayerNumbers", &seat, &id) && own(seat, id))
        TakePlayerNumbers(seat, id);
    if (find("QkValueIndexChange", &seat, &id) && own(seat, id))
        TakeValueIndex(seat, id);
    if (find("QkPlay", &seat, &id) && own(seat, id))
        TakePlay(seat, id);
    if (find("QkPresentationReady", &seat, &id) && own(seat, id)) {
        if (RecvExitPrivatePlayerData(node))
            seats[seat].presentationReady = 1;
        else {
            xErrorf("CKenoServer::ProcessIncommingData: Error in exiting VIVU data. (type = QKPRESENTATIONREADY; "
                    "lPlayerId = %lu).",
                id);
            Reject(id);
        }
    }
    // The seat is not compared with the player's own here: the replay is addressed by id alone,
    // and the seat named plays no part in it.
    if (find("QkPlayersTo", &seat, &id))
        TakePlayersTo(id);
    if (find("QkHideShowPlayer", &seat, &id) && own(seat, id))
        TakeHideShow(seat, id);
    // Reached for refused requests as well, since the handlers come back here after Reject; a
    // packet once received is thus freed whatever became of its sections.
    node->RecvVIVUFree();
    return 1;
}

// Reads into a local set and changes the seat's picks only when the section has closed, so a
// malformed request leaves the earlier picks in place. TakePlay asks whether they can be played.
void CKenoServer::TakePlayerNumbers(long seat, unsigned long id)
{
    CCommNode* node = tableNode;
    CKenoServerPlayer& record = seats[seat];
    // A running ticket is settled against these numbers at each draw, so they must not change
    // until its draws are played.
    if (record.IsPlaying()) {
        xErrorf("CKenoServer::ProcessIncommingData: Recieved 'QKPLAYERNUMBERS' while playing (lPlayerId = %lu).", id);
        return Reject(id);
    }
    CKenoNumbers picks;
    long sound = 0;
    if (!xQkReadPicks(*node->GetRecvKCBL(), id, &picks, &sound))
        return Reject(id);
    if (!RecvExitPrivatePlayerData(node)) {
        xErrorf("CKenoServer::ProcessIncommingData: Error in exiting VIVU data. (type = QKPLAYERNUMBERS; lPlayerId = "
                "%lu).",
            id);
        return Reject(id);
    }
    if (!record.SetNumbers(picks)) {
        xErrorf("CKenoServer::ProcessIncommingData: Failed to set keno numbers. (lPlayerId = %lu).", id);
        return Reject(id);
    }
    if (!SendToPlayers(record.playTimes, seat, id, sound, -1)) {
        xErrorf("CKenoServer::ProcessIncommingData: Unable to send numbers to players. (lPlayerId = %lu).", id);
        return Reject(id);
    }
}

void CKenoServer::TakeValueIndex(long seat, unsigned long id)
{
    CCommNode* node = tableNode;
    CKenoServerPlayer& record = seats[seat];
    if (record.IsPlaying()) {
        xErrorf("CKenoServer::ProcessIncommingData: Recieved 'QKVALUEINDEXCHANGE' while playing (lPlayerId = %lu).", id);
        return Reject(id);
    }
    long index = 0;
    long sound = 0;
    if (!xQkReadValueIndex(*node->GetRecvKCBL(), id, &index, &sound))
        return Reject(id);
    if (!RecvExitPrivatePlayerData(node)) {
        xErrorf("CKenoServer::ProcessIncommingData: Error in exiting VIVU data. (lPlayerId = %lu).", id);
        return Reject(id);
    }
    // TakePlay and SettleSeat use this index without testing it, so it must lie within values by
    // now.
    record.valueIndex = index;
    if (!SendToPlayers(record.playTimes, seat, id, sound, -1)) {
        xErrorf("CKenoServer::ProcessIncommingData: Unable to send value index to players. (lPlayerId = %lu).", id);
        return Reject(id);
    }
}

// Nothing at the seat changes until the stake has been booked, so a refusal at any step before
// that leaves the record as it was.
void CKenoServer::TakePlay(long seat, unsigned long id)
{
    CCommNode* node = tableNode;
    CKCBL& packet = *node->GetRecvKCBL();
    CKenoServerPlayer& record = seats[seat];
    if (record.IsPlaying()) {
        xErrorf("CKenoServer::ProcessIncommingData: Recieved 'QKPLAY' while playing (lPlayerId = %lu).", id);
        return Reject(id);
    }
    long index = 0;
    long sound = 0;
    if (!xQkReadPlayIndex(packet, id, &index, &sound))
        return Reject(id);
    if (!RecvExitPrivatePlayerData(node)) {
        xErrorf("CKenoServer::ProcessIncommingData: Error in exiting VIVU data. (lPlayerId = %lu).", id);
        return Reject(id);
    }
    // The whole play is checked before its stake is taken: picks a draw
    // can settle, a stake and a length the table offers.
    if (!ArePlayablePicks(record.numbers)) {
        xErrorf("CKenoServer::ProcessIncommingData: Incorrect numbers for a play. (count = %lu, lPlayerId = %lu).",
            record.numbers.GetCount(), id);
        return Reject(id);
    }
    const double value = values[record.valueIndex];
    const unsigned long rounds = playTimes[index];
    // The stake for all the draws is taken at once: 20 draws at 0.25 cost 5.00, and SettleSeat
    // takes nothing more.
    const double bet = xCents(value * static_cast<double>(rounds));
    // Written as a negation so that a NaN is refused along with the 0 that a value or a length of
    // 0 gives.
    if (!(bet > 0)) {
        xErrorf("CKenoServer::ProcessIncommingData: The table offers no such play. (ulPlayTimes = %lu, dValue = %f, "
                "lPlayerId = %lu).",
            rounds, value, id);
        return Reject(id);
    }
    double cash = 0;
    if (!ReadUserCash(id, &cash, "CKenoServer::ProcessIncomingData [GetUserCash]:")) {
        xErrorf("CKenoServer::ProcessIncommingData: Failed to get players cash. (lPlayerId = %lu).", id);
        return Reject(id);
    }
    // A NaN balance would make the comparison false and let the play through, hence the finite
    // test. Both amounts have gone through xCents, so a balance equal to the bet is enough.
    if (!std::isfinite(cash) || bet > xCents(cash)) {
        xErrorf("CKenoServer::ProcessIncommingData: Tried to play without enough money. (ulPlayTimes = %lu, dValue = "
                "%f, lPlayerId = %lu).",
            rounds, value, id);
        return Reject(id);
    }
    if (!xBookPlayer(*this, id, seat, { bet, kQkCodeBet, 0.0, 0, ECashBooking::Stake },
            "CKenoServer::ProcessIncomingData [DecUserCash]:", nullptr)) {
        xErrorf("CKenoServer::ProcessIncomingData: DecUserCash failed. (dBet = %f, lPlayerId = %lu).", bet, id);
        return Reject(id);
    }
    record.bet = bet;
    record.totalBet = bet;
    // A count above 0 is what makes Deal settle a marked seat. The hits, won and totalWon of the
    // ticket before are cleared with it, because SettleSeat only adds to them.
    record.playTimes = rounds;
    record.hits.Clear();
    record.won = 0;
    record.totalWon = 0;
    // The play is booked: a message that does not go changes nothing of it.
    const long sent = SendToPlayers(record.playTimes, seat, id, sound, -1);
    // The paid draws stay stored until they are played, so that a table
    // process that dies leaves them to be restored.
    KeepOpenPlayStored(id);
    // The rejection waits until KeepOpenPlayStored has run, so the paid draws are dealt with
    // before the player is crashed.
    if (!sent)
        Reject(id);
}

void CKenoServer::TakePlayersTo(unsigned long id)
{
    CCommNode* node = tableNode;
    bool includeMe = false;
    // The flag is an item inside the section, so it is read before RecvExitPrivatePlayerData
    // leaves it.
    if (!node->GetRecvKCBL()->GetItem("QkIncludeMe", KBOOL, &includeMe, KEND)) {
        xErrorf("CKenoServer::ProcessIncommingData: Failed to get 'QKINCLUDEME' (lPlayerId = %lu).", id);
        return Reject(id);
    }
    if (!RecvExitPrivatePlayerData(node)) {
        xErrorf("CKenoServer::ProcessIncommingData: Error in exiting VIVU data. (type = QKSENDALLOTHERPLAYERSDATA; "
                "lPlayerId = %lu).",
            id);
        return Reject(id);
    }
    if (!SendPlayersTo(id, includeMe)) {
        xErrorf("CKenoServer::ProcessIncommingData: Unable to SendPlayersTo (lPlayerID = %lu).", id);
        return Reject(id);
    }
}

// Hands the flag back to the player who sent it and keeps nothing of it at the seat.
void CKenoServer::TakeHideShow(long seat, unsigned long id)
{
    CCommNode* node = tableNode;
    bool show = false;
    if (!node->GetRecvKCBL()->GetItem("QkShow", KBOOL, &show, KEND)) {
        xErrorf("CKenoServer::ProcessIncommingData: Failed to get 'QKSHOW' (lPlayerId = %lu).", id);
        return Reject(id);
    }
    if (!RecvExitPrivatePlayerData(node)) {
        xErrorf("CKenoServer::ProcessIncommingData: Error in exiting VIVU data. (type = QKHIDESHOWPLAYER; lPlayerId = "
                "%lu).",
            id);
        return Reject(id);
    }
    if (!SendShowPlayer(show, seat, id)) {
        xErrorf("CKenoServer::ProcessIncommingData: Failed to SendShowPlayer (lPlayerId = %lu).", id);
        return Reject(id);
    }
}
