/*
 * Implements both halves of a small betting game for exercising the table framework. The server
 * checks each incoming bet and keeps it by seat; its GameHandler then plays a round, books stakes
 * and wins, sends the results in one packet, clears the bets and begins the next round. The client
 * bets a fixed stake on its own playing seats, and betSent holds back further bets until ZeroTable
 * clears it. Its GameHandler reads the results into events and wins, and other handlers leave
 * counters or event lines for a test to check.
 */
#include "common/testing/CTestGame.h"
#include "common/table/server/xCashBooking.h"

#include <cmath>
#include <cstdio>

#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

constexpr const char* kItemBet = "Bet";
constexpr const char* kItemAmount = "Amount";
constexpr const char* kItemResult = "Result";
constexpr const char* kItemWin = "Win";
constexpr const char* kItemTableInfo = "TableInfo";
constexpr const char* kItemMinBet = "MinBet";
constexpr double kMaxBet = 1000.0;

// Rounds to whole cents, so 12.346 becomes 12.35 and sums do not carry stray fractions.
double Cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// Searches from the start of the main chunk and so moves the packet's position. On success the
// packet stands on the found item, which RecvTableInfo relies on.
bool Holds(CKCBL& packet, const char* keyword)
{
    packet.MainChunk();
    packet.FirstItem();
    return packet.FindItem(keyword) != 0;
}

} // namespace

// Depends on the two numbers alone, so a test can work out each result beforehand: in round 2 seat
// 1 wins, as 3 % 3 is 0, and seat 0 loses.
long xTestGameWins(long round, long seat)
{
    return (round + seat) % 3 == 0 ? 1 : 0;
}

// --- the server half ------------------------------------------------------------------

long CTestGameServer::CreatePlayerGame(long seat, unsigned long)
{
    bets[seat] = 0;
    return 1;
}

long CTestGameServer::DeletePlayerGame(long seat)
{
    bets[seat] = 0;
    return 1;
}

long CTestGameServer::ZeroTable()
{
    for (double& bet : bets)
        bet = 0;
    return 1;
}

long CTestGameServer::ServerInit()
{
    // ParseOptions is static, so the table is passed along as its user pointer.
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseOptions);
    StartPacketStore();
    return 1;
}

long CTestGameServer::ParseOptions(CKCBL* packet, long count, long* rejected, void* user)
{
    auto* table = static_cast<CTestGameServer*>(user);
    *rejected = 0;
    for (long i = 0; i < count; ++i) {
        long id = 0;
        long value = 0;
        // Control 1 carries the level; other items are passed over. A value of 9 rejects the
        // options, yet it is still stored and the call still counts in optionsParsed.
        if (packet->GetItem(kItemCntrl, KLONG, &id, KLONG, &value, KEND) && id == 1) {
            table->optionsLevel = value;
            if (value == 9)
                *rejected = 1;
        }
        packet->NextItem(0);
    }
    ++table->optionsParsed;
    return 1;
}

long CTestGameServer::CheckIncomingBetData()
{
    long seat = -1;
    unsigned long id = 0;
    // A seat of -1 means the packet held no bet chunk, which is not an error.
    if (!RecvEnterPlayerData(tableNode, &seat, &id, kItemBet) || seat == -1)
        return 1;
    double amount = 0;
    const bool read = tableNode->GetRecvKCBL()->GetItem(kItemAmount, KDOUBLE, &amount, KEND);
    // The chunk is left before the checks, so a refused bet leaves the packet in the same position
    // as an accepted one.
    RecvExitPlayerData(tableNode);
    // Rounded before the limits are checked: 0.004 becomes 0 and is refused, 1000.004 becomes 1000
    // and passes. In the check below HasSeat has to come before the seat is used as an index.
    amount = Cents(amount);
    // Check, then apply: the seat is the sender's, the amount a stake.
    if (!read || !HasSeat(seat) || playerConnection[seat]->playerId != id || !IsRequestFrom(tableNode, id)
        || bets[seat] > 0 || amount <= 0 || amount > kMaxBet)
        return xErrorf("CTestGameServer: bet of seat %ld refused", seat);
    bets[seat] = amount;
    return SetBetFlag(seat, 1);
}

long CTestGameServer::SendTableInfo()
{
    // Announces the coming round, since GameHandler raises the number before it plays: after round
    // 4 this sends 5.
    if (!tableNode->SendInit() || !tableNode->NewItem(kItemTableInfo, KLONG, round + 1, KEND)
        || !tableNode->SendVIVUPacket())
        return xErrorf("%s", "CTestGameServer::SendTableInfo failed");
    return 1;
}

long CTestGameServer::GameHandler()
{
    ++round;
    if (!SendChangeGameState(1))
        return 0;
    if (!tableNode->SendInit())
        return 0;
    for (long seat = 0; seat < kTestGameSeats; ++seat) {
        const double bet = bets[seat];
        const unsigned long id = playerConnection[seat]->playerId;
        if (bet <= 0 || !id)
            continue;
        // The win includes the returned stake. A bet of 5 that wins is booked as a loss of 5 and a
        // win of 10, a net gain of 5.
        const double win = xTestGameWins(round, seat) ? Cents(2 * bet) : 0.0;
        // A failed booking drops this seat's result only; the other seats are still settled.
        if (!xBookPlayer(*this, id, seat, { bet, kTestGameCodeBet, win, kTestGameCodeWin },
                "CTestGameServer::GameHandler:", nullptr))
            continue;
        if (!SendEnterPlayerData(tableNode, seat, id, kItemResult) || !tableNode->NewItem(kItemWin, KDOUBLE, win, KEND)
            || !SendExitPlayerData(tableNode))
            return 0;
    }
    if (!tableNode->SendVIVUPacket())
        return 0;
    // Cleared once the results are out and before the new round, because CheckIncomingBetData
    // refuses a seat that still has a bet.
    ZeroTable();
    return BeginNewRound();
}

long CTestGameServer::SlotChanged(long seat)
{
    if (HasSeat(seat))
        playerConnection[seat]->playing = playerConnection[seat]->playerId ? 1 : 0;
    return 1;
}

long CTestGameServer::SendGameSpecData()
{
    return playerNode->NewItem(kItemMinBet, KDOUBLE, kTestGameStake, KEND);
}

long CTestGameServer::StoreGameData()
{
    // RestoreGameData reads in this same order, round first and then the bets by seat, so the two
    // have to change together. The &= still makes each later call after a failure.
    long ok = SSAddLong(round);
    for (double bet : bets)
        ok &= SSAddDouble(bet);
    return ok;
}

long CTestGameServer::RestoreGameData()
{
    long ok = SSGetLong(&round);
    for (double& bet : bets)
        ok &= SSGetDouble(&bet);
    return ok;
}

double CTestGameServer::GetPlayerTotalBet(unsigned long playerId)
{
    // A player may hold several seats: bets of 5 and 10 give 15.
    double total = 0;
    for (long seat = 0; seat < kTestGameSeats; ++seat)
        if (playerConnection[seat]->playerId == playerId)
            total += bets[seat];
    return Cents(total);
}

long CTestGameServer::IsPlayerPlaying(unsigned long playerId)
{
    return GetPlayerTotalBet(playerId) > 0 ? 1 : 0;
}

// --- the client half ----------------------------------------------------------------

long CTestGameClient::DeletePlayerGame(long)
{
    return 1;
}

long CTestGameClient::ExitGame()
{
    // A refused exit is counted and returns 1 without sending the leave message.
    if (!MayLeave()) {
        ++refusedExits;
        return 1;
    }
    return SendLeaveMsg();
}

long CTestGameClient::ZeroTable()
{
    betSent = 0;
    return 1;
}

long CTestGameClient::SetRoundTimer(long totalMs, long elapsedMs)
{
    roundTimerTotal = totalMs;
    roundTimerElapsed = elapsedMs;
    return 1;
}

// A client whose id is still 0 marks no seat, as it would otherwise match the empty ones.
long CTestGameClient::UpdatePlayerIcons()
{
    ++iconUpdates;
    // A client that joins a running table learns its seats from the lists.
    for (long seat = 0; seat < kTestGameSeats; ++seat)
        if (playerConnection[seat]->playerId == playerId && playerId)
            playerConnection[seat]->playing = 1;
    return 1;
}

bool CTestGameClient::TakeGamePacket()
{
    // Looks at the next packet without removing it. One that holds a framework item is released
    // and stays queued for the framework's own handler, with false returned. Otherwise it is
    // deleted from the queue while its contents stay readable, and the caller has to end with
    // RecvVIVUFree.
    tableNode->SnoopSetSnooping(1);
    if (!tableNode->SnoopIsDataAvailable() || !tableNode->SnoopRecvVIVUPacket())
        return false;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    for (const char* framework : { kItemChangeClientState, kItemChangeGameState, kItemHello, kItemReconnectEnd,
             kItemPlayerSeats, kItemCommand }) {
        if (Holds(packet, framework)) {
            tableNode->SnoopFreeVIVU();
            return false;
        }
    }
    tableNode->SnoopDeletePacket();
    // Holds moved the position while searching, so it is put back for the caller.
    packet.MainChunk();
    packet.FirstItem();
    return true;
}

long CTestGameClient::GameHandler()
{
    if (!TakeGamePacket())
        return 1;
    bool any = false;
    // One packet carries the results of several seats. The loop ends when no further result chunk
    // is found or when no item follows the one just read.
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, kItemResult)) {
            tableNode->RecvVIVUFree();
            return xErrorf("%s", "CTestGameClient: a result does not read");
        }
        if (seat == -1)
            break;
        double win = 0;
        tableNode->GetRecvKCBL()->GetItem(kItemWin, KDOUBLE, &win, KEND);
        RecvExitPlayerData(tableNode);
        // The search goes on behind this chunk.
        const bool last = !tableNode->GetRecvKCBL()->NextItem(0);
        any = true;
        char line[96];
        std::snprintf(line, sizeof(line), "result %ld %.2f", seat, win);
        events.emplace_back(line);
        // Each seat's result goes into events, but only the player's own reach wins and close the
        // open bet.
        if (id == playerId) {
            wins.push_back(win);
            betOpen = 0;
        }
        if (last)
            break;
    }
    tableNode->RecvVIVUFree();
    // Counts once for a packet with results, however many seats it holds.
    if (any)
        ++rounds;
    return 1;
}

long CTestGameClient::RecvTableInfo()
{
    if (!TakeGamePacket())
        return 1;
    long value = 0;
    // The null keyword reads the item that Holds has just found.
    if (Holds(*tableNode->GetRecvKCBL(), kItemTableInfo) && tableNode->GetRecvKCBL()->GetItem(nullptr, KLONG, &value, KEND))
        tableInfoRound = value;
    tableNode->RecvVIVUFree();
    return 1;
}

long CTestGameClient::FinishBet()
{
    ++finishBets;
    betFinished = 1;
    return 1;
}

long CTestGameClient::RecvGameSpecData()
{
    return playerNode->GetRecvKCBL()->GetItem(kItemMinBet, KDOUBLE, &minBet, KEND) ? 1 : 0;
}

long CTestGameClient::HandleDeallocate(long seat, unsigned long id)
{
    events.push_back("dealloc " + std::to_string(seat) + " " + std::to_string(id));
    return 1;
}

long CTestGameClient::HandleAllocate(long seat, unsigned long id, long answer)
{
    events.push_back("alloc " + std::to_string(seat) + " " + std::to_string(id) + " " + std::to_string(answer));
    // Marks the seat for whichever player got it; BetHandler compares the player id as well before
    // it bets.
    if (answer == 1 && HasSeat(seat))
        playerConnection[seat]->playing = 1;
    return 1;
}

long CTestGameClient::HandleReconnectEnd()
{
    ++reconnectEnds;
    return 1;
}

long CTestGameClient::CheckIncomingBetData()
{
    return betDataFailure ? xErrorf("%s", betDataFailure) : 1;
}

long CTestGameClient::BetHandler()
{
    // Checked once before the loop, so betSent, set by the first seat, does not stop the player's
    // other seats from betting in the same call.
    if (!betting || betSent)
        return 1;
    for (long seat = 0; seat < kTestGameSeats; ++seat) {
        if (playerConnection[seat]->playerId != playerId || !playerConnection[seat]->playing)
            continue;
        if (!tableNode->SendInit() || !SendEnterPlayerData(tableNode, seat, playerId, kItemBet)
            || !tableNode->NewItem(kItemAmount, KDOUBLE, kTestGameStake, KEND) || !SendExitPlayerData(tableNode)
            || !tableNode->SendVIVUPacket())
            return 0;
        betSent = 1;
        betOpen = 1;
    }
    // Without a playing seat nothing was sent, so the flags stay clear and the next call tries
    // again.
    if (betSent)
        betFinished = 1;
    return 1;
}

long CTestGameClient::HandleTimeLeft(long ms)
{
    timeLeft = ms;
    return 1;
}

long CTestGameClient::EnableSlotAllocButtons()
{
    // Seats count from 0 and the wanted slot from 1, as 0 there means none is wanted: an autoSeat
    // of 0 asks for slot 1. A negative autoSeat turns this off.
    if (autoSeat >= 0 && !wantAllocSlot)
        SetWantToAllocSlot(autoSeat + 1);
    return 1;
}

long CTestGameClient::ShowTableGUI(long show)
{
    tableHidden = show ? 0 : 1;
    return 1;
}
