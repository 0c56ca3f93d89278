// The keno server table's game cycle: the deadline, the draw, each seat's
// settlement and the seat records that go to the clients.
#include <cstdint>
#include <vector>

#include "CKenoServer.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "corekit/CKCBL.h"
#include "corekit/xClock.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xKenoClock.h"
#include "xKenoPayTable.h"

// Each call does one step of the cycle and returns, so the caller has to keep calling; the wait
// for the deadline is many calls in the requests state.
long CKenoServer::GameHandler()
{
    switch (state) {
    case kQkStateArm:
        RetryOwedCredits();
        // An entry of 30 puts the deadline 30000 ahead of the clock. The cast keeps the low 32
        // bits, so the sum may wrap past zero, which is why the deadline is tested through
        // xQkReached and not with a plain comparison.
        deadline = static_cast<uint32_t>(xGetTime() + roundSpeeds[speedIndex] * 1000);
        state = kQkStateRequests;
        return 1;
    case kQkStateRequests:
        if (!ProcessIncommingData())
            return xErrorf("CKenoServer::GameHandler(): Unable to process incoming data.");
        // A client still showing an earlier draw is not crashed: its next
        // message is the newest draw, and it skips to it.
        if (xQkReached(static_cast<uint32_t>(xGetTime()), static_cast<uint32_t>(deadline)))
            state = kQkStateDeal;
        return 1;
    case kQkStateDeal:
        Deal();
        state = kQkStateArm;
        return 1;
    default:
        return xErrorf("CKenoServer::GameHandler: Default case reached.");
    }
}

// Draws, sends the numbers to the table and then settles the seats one by one. A failure up to the
// sending returns before any seat is touched, so the tickets keep their draws and the round number
// stays.
long CKenoServer::Deal()
{
    if (!draw.Draw())
        return xErrorf("CKenoServer::Deal: Randomize failed.");
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("CKenoServer::Deal: SendInit failed.");
    if (!node->NewItem("QkWinNumbers", KULONG, roundNumber, KULONGARRAY, static_cast<long>(kQkDrawn), draw.Items(),
            KEND))
        return xErrorf("CKenoServer::Deal: Unable to add numbers to packet.");
    // A joining client needs the newest draw only.
    storedPackets.ErasePacketsWithItem("QkWinNumbers");
    // The draw has to go out before the seats are settled, since SendToPlayers calls SendInit on
    // this same node for each seat's own packet.
    if (!node->SendVIVUPacket())
        return xErrorf("CKenoServer::Deal: SendVIVUPacket failed.");
    long result = 1;
    std::vector<unsigned long> settled;
    for (long seat = 0; seat < kQkSeats; ++seat) {
        seats[seat].presentationReady = 0;
        seats[seat].ClearCorrectNumbers();
        // Every seat is settled whatever became of the one before it.
        if (HasPlayingMark(seat) && seats[seat].playTimes > 0) {
            // The id is noted before the settlement, which may reject the player, so that
            // KeepOpenPlayStored runs for him in either case.
            settled.push_back(SeatPlayer(seat));
            if (!SettleSeat(seat))
                result = 0;
        }
    }
    // Advanced only after the loop because SettleSeat writes the number into the seat's hits,
    // where it must match the one sent with the draw. The remainder keeps it between 0 and
    // kQkRoundNumbers - 1, the range RestoreGameData accepts.
    roundNumber = (roundNumber + 1) % kQkRoundNumbers;
    // What each ticket has left after this draw is what stays stored (and a
    // ticket played out is stored no more).
    for (unsigned long player : settled)
        KeepOpenPlayStored(player);
    return result;
}

// Checks the ticket, credits the win, counts the draw off and then sends the record. The seat must
// have playTimes above 0, which Deal makes sure of: the count is unsigned, and 0 less 1 would
// become a huge number of draws.
long CKenoServer::SettleSeat(long seat)
{
    CKenoServerPlayer& record = seats[seat];
    const unsigned long player = SeatPlayer(seat);
    const unsigned long picks = record.numbers.GetCount();
    // Tested here although TakePlay has done so, since RestoreGameData also accepts sets of fewer
    // than two picks; xQkPay is asked only for a count in range.
    if (picks < kQkMinPicks || picks > kQkMaxPicks || !record.numbers.IsUnique()) {
        xErrorf("CKenoServer::Deal: Incorrect numbers. (lPlayerId = %lu).", player);
        Reject(player);
        return 0;
    }
    const unsigned long left = record.playTimes - 1;
    const unsigned long hits = draw.CountHits(&record.numbers);
    const double win = xQkPay(payTable, record.valueIndex, picks, hits);
    // A refused credit is owed from the journal: the round stands.
    Credit(player, win, kQkCodeWin, "CKenoServer::Deal [IncUserCash]:");
    record.playTimes = left;
    // Only the draws still to come count as bet: at a value of 0.50, a ticket going from 5 draws
    // to 4 drops from 2.50 to 2.00. totalBet keeps the full stake.
    record.bet = xCents(values[record.valueIndex] * static_cast<double>(left));
    record.hits.Add(static_cast<uint32_t>(roundNumber), static_cast<uint32_t>(hits));
    if (!draw.GetCorrect(&record.numbers, &record.correctNumbers)) {
        xErrorf("CKenoServer::Deal: Unable to set correct numbers (lPlayerId = %lu).", player);
        Reject(player);
        return 0;
    }
    // The win was worked out from CountHits, while the clients are shown the set from GetCorrect,
    // so the two must agree. The credit and the used draw stand even when they do not.
    if (record.correctNumbers.GetCount() != hits) {
        xErrorf("CKenoServer::Deal: Correct numbers count and ulHits are not the same (count = %lu, ulHits = %lu, "
                "lPlayerId = %lu).",
            record.correctNumbers.GetCount(), hits, player);
        Reject(player);
        return 0;
    }
    // Both gather over the whole ticket until TakePlay resets them: wins of 2.00, 0 and 1.50 leave
    // totalWon at 3.50, and won stays set through the draw that paid nothing.
    record.won = record.won || win > 0;
    record.totalWon = xCents(record.totalWon + win);
    const long sound = win > 0 ? kQkSoundWon : (record.correctNumbers.GetCount() > 0 ? kQkSoundHits : kQkSoundNone);
    long sent = SendToPlayers(left, seat, player, sound, -1);
    // Cleared after the sending, so that the last draw's hits still go out with the record; a
    // later replay of the seat then carries none.
    if (left == 0)
        record.ClearCorrectNumbers();
    if (!sent)
        Reject(player);
    return sent;
}

long CKenoServer::AddRecord(CCommNode* node, long seat, unsigned long times, double cash, long sound)
{
    CKenoServerPlayer& record = seats[seat];
    struct TItem {
        const char* upper;
        bool added;
    };
    const unsigned long hitsSize = record.hits.GetArraySize();
    // A braced list is evaluated from left to right, so the items are added in this order, and
    // each is tried even after one has failed. An empty hit history sends only its size of 0, and
    // the array left out counts as added.
    const TItem items[] = {
        { "QKPLAYERCASH", node->NewItem("QkPlayerCash", KDOUBLE, cash, KEND) != 0 },
        { "QKPLAYERNUMBERSCOUNT", node->NewItem("QkPlayerNumbersCount", KULONG, record.numbers.GetCount(), KEND) != 0 },
        { "QKNUMBERS",
            node->NewItem("QkNumbers", KULONGARRAY, static_cast<long>(record.numbers.GetCount()), record.numbers.Items(),
                KEND)
                != 0 },
        { "QKPLAYERNUMBERSCORRECTCOUNT",
            node->NewItem("QkPlayerNumbersCorrectCount", KULONG, record.correctNumbers.GetCount(), KEND) != 0 },
        { "QKPLAYERNUMBERSCORRECT",
            node->NewItem("QkPlayerNumbersCorrect", KULONGARRAY, static_cast<long>(record.correctNumbers.GetCount()),
                record.correctNumbers.Items(), KEND)
                != 0 },
        { "QKVALUEINDEX", node->NewItem("QkValueIndex", KULONG, static_cast<unsigned long>(record.valueIndex), KEND) != 0 },
        { "QKPLAYTIMES", node->NewItem("QkPlayTimes", KULONG, times, KEND) != 0 },
        { "QKHITSARRAYSIZE", node->NewItem("QkHitsArraySize", KULONG, hitsSize, KEND) != 0 },
        { "QKHITSARRAY",
            hitsSize == 0
                || node->NewItem("QkHitsArray", KULONGARRAY, static_cast<long>(hitsSize), record.hits.GetArray(), KEND)
                    != 0 },
        { "QKWON", node->NewItem("QkWon", KBOOL, record.won != 0, KEND) != 0 },
        { "QKBET", node->NewItem("QkBet", KDOUBLE, record.bet, KEND) != 0 },
        { "QKTOTALBET", node->NewItem("QkTotalBet", KDOUBLE, record.totalBet, KEND) != 0 },
        { "QKTOTALWON", node->NewItem("QkTotalWon", KDOUBLE, record.totalWon, KEND) != 0 },
        { "QKSOUND", node->NewItem("QkSound", KLONG, sound, KEND) != 0 },
    };
    for (const TItem& item : items)
        if (!item.added)
            return xErrorf("CKenoServer::SendToPlayers: Unable to create VIVU data '%s'.", item.upper);
    return 1;
}

long CKenoServer::SendToPlayers(unsigned long times, long seat, unsigned long playerId, long sound, long addressee)
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("CKenoServer::SendToPlayers: Unable to init VIVU player data.");
    double cash = 0;
    if (!ReadUserCash(playerId, &cash, "CKenoServer::SendToPlayers [GetUserCash]:")) {
        xErrorf("CKenoServer::SendToPlayers: Failed to get players cash. (lPlayerId = %lu).", playerId);
        return xErrorf("CKenoServer::SendToPlayers(): Unable to get player cash'.");
    }
    cash = xCents(cash);
    // A private record: to the addressee, or to the seat's own player
    // beside a public one that hides his cash from the others.
    auto addPrivate = [&](unsigned long to, long privateSound) {
        if (!SendEnterPrivatePlayerData(node, seat, to, "QkPlayerChange"))
            return 0L;
        if (!node->NewItem("QkPlayer", KLONG, seat, KLONG, static_cast<long>(playerId), KEND))
            return xErrorf("CKenoServer::SendToPlayers: Unable to create VIVU data 'QKPLAYER'.");
        // Player 7's record addressed to player 9 carries -1 as cash unless showOtherCash is set;
        // addressed to 7 himself it carries the real amount.
        if (!AddRecord(node, seat, times, to == playerId || showOtherCash ? cash : -1.0, privateSound))
            return 0L;
        if (!SendExitPrivatePlayerData(node))
            return xErrorf("CKenoServer::SendToPlayers: Unable to exit private VIVU playerdata.");
        return 1L;
    };
    if (addressee == -1) {
        if (!SendEnterPlayerData(node, seat, playerId, "QkPlayerChange"))
            return 0;
        if (!AddRecord(node, seat, times, showOtherCash ? cash : -1.0, sound))
            return 0;
        if (!SendExitPlayerData(node))
            return xErrorf("CKenoServer::SendToPlayers: Unable to exit VIVU playerdata.");
        // The player's own copy follows the public record in the same packet and gives him his
        // real cash. It has no sound, because the public record already carries it.
        if (!showOtherCash && !addPrivate(playerId, kQkSoundNone))
            return 0;
    } else if (!addPrivate(static_cast<unsigned long>(addressee), sound)) {
        return 0;
    }
    ErasePacketsForPlayer(playerId, 1, 1);
    if (!node->SendVIVUPacket())
        return xErrorf("CKenoServer::SendToPlayers: Unable to send VIVU private player data.");
    return 1;
}

// Sends one packet a seat, without sound. A requester of 0 gets nothing and still counts as
// success; the first seat that fails ends the replay.
long CKenoServer::SendPlayersTo(unsigned long requester, bool includeMe)
{
    for (long seat = 0; seat < kQkSeats; ++seat) {
        const unsigned long player = SeatPlayer(seat);
        if (!requester || !HasPlayingMark(seat) || (!includeMe && player == requester))
            continue;
        if (!SendToPlayers(seats[seat].playTimes, seat, player, kQkSoundNone, static_cast<long>(requester)))
            return 0;
    }
    return 1;
}

// Only the flag is sent, addressed to the given player; the seat's record does not change.
long CKenoServer::SendShowPlayer(bool show, long seat, unsigned long playerId)
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("CKenoServer::SendShowPlayer: Unable to init VIVU private player data.");
    if (!SendEnterPrivatePlayerData(node, seat, playerId, "QkHideShowPlayer"))
        return xErrorf("CKenoServer::SendShowPlayer: Unable to enter VIVU 'QKHIDESHOWPLAYER'.");
    if (!node->NewItem("QkShow", KBOOL, show, KEND))
        return xErrorf("CKenoServer::SendShowPlayer: Unable to create VIVU data 'QKSHOW'.");
    if (!SendExitPrivatePlayerData(node))
        return xErrorf("CKenoServer::SendShowPlayer: Unable to exit VIVU private player data.");
    if (!node->SendVIVUPacket())
        return xErrorf("CKenoServer::SendShowPlayer: Unable to send VIVU private player data.");
    return 1;
}
