// The poker reel client table's reading of the server's broadcasts (with
// the look-ahead that keeps another machine's next packet queued while its
// reels turn), the game spec, the seat events and the ends of the reels.
#include <algorithm>
#include <cmath>

#include "CMLSlotClient.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "CMLSlotScreen.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xLumenSlotBroadcast.h"

namespace {

long Fail(const char* text)
{
    return xErrorf("%s", text);
}

} // namespace

long CMLSlotClient::GameHandler()
{
    if (!ProcessIncomingData())
        return Fail("CMLSlotClient::GameHandler: Unable to recieve deal data.");
    RefreshScreen();
    if (m_maxRoundWaiting && !ShowMaxRoundMsg())
        return 0;
    return 1;
}

long CMLSlotClient::IsOwnPlayUnderWay()
{
    const long own = GetOwnSeat();
    return own >= 0 && (m_players[own].spinState == 1 || m_players[own].IsSpinning()) ? 1 : 0;
}

long CMLSlotClient::ProcessIncomingData()
{
    if (!tableNode)
        return 1;
    if (m_pendingSeat >= 0) {
        m_players[m_pendingSeat].StopReels(IsReconnecting());
        m_pendingSeat = -1;
    }
    if (!IsReconnecting()) {
        tableNode->SnoopSetSnooping(1);
        if (tableNode->SnoopIsDataAvailable()) {
            if (!tableNode->SnoopRecvVIVUPacket()) {
                tableNode->SnoopSetSnooping(0);
                return Fail("CMLSlotClient::ProcessIncomingData: SnoopRecvVIVUPacket() failed.\n");
            }
            CKCBL& peek = *tableNode->GetRecvKCBL();
            peek.MainChunk();
            peek.FirstItem();
            // The first broadcast chunk, whatever its message, names the seat.
            long seat = -1;
            unsigned long id = 0;
            const bool read = peek.FindSubChunk(kChunkPlayerData) && peek.GetULong(2, &id) && peek.GetLong(3, &seat);
            tableNode->SnoopFreeVIVU();
            const bool wait = read && seat >= 0 && seat < kQ7Seats && seat != GetOwnSeat()
                && m_players[seat].IsSpinning() && HasSeat(seat) && playerConnection[seat]
                && playerConnection[seat]->playerId == id;
            if (wait) {
                tableNode->SnoopSetSnooping(0);
                return 1;
            }
        }
        tableNode->SnoopSetSnooping(0);
    }
    if (!tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return Fail("CMLSlotClient::ProcessIncomingData: RecvVIVUPacket() failed.");
    CKCBL& packet = *tableNode->GetRecvKCBL();
    packet.RestartMode(1);
    // Each message is looked for from the packet's start, in a fixed order.
    long result = 1;
    for (EQ7Broadcast message : kQ7BroadcastOrder)
        if (result && !ReadMessage(message))
            result = 0;
    packet.RestartMode(0);
    tableNode->RecvVIVUFree();
    return result;
}

long CMLSlotClient::EnterMessage(const char* name, long* seat)
{
    CKCBL& packet = *tableNode->GetRecvKCBL();
    packet.MainChunk();
    packet.FirstItem();
    unsigned long id = 0;
    *seat = -1;
    long found = -1;
    if (!RecvEnterPlayerData(tableNode, &found, &id, name)) {
        // A head that does not read is no broadcast of this table: dropped.
        xErrorf("CMLSlotClient::ProcessIncomingData: '%s' with an unreadable head dropped.", name);
        return 1;
    }
    if (found == -1)
        return 1;
    if (found < 0 || found >= kQ7Seats) {
        xErrorf(
            "CMLSlotClient::ProcessIncomingData: '%s' for seat %ld, which the table has not, dropped.", name, found);
        return 1;
    }
    // A seat that changed hands drops the old player's messages.
    if (!HasSeat(found) || !playerConnection[found] || playerConnection[found]->playerId != id || id == 0)
        return 1;
    *seat = found;
    return 1;
}

long CMLSlotClient::ExitMessage()
{
    return RecvExitPlayerData(tableNode) ? 1 : Fail("CMLSlotClient::ProcessIncomingData: Unable to exit player data.");
}

void CMLSlotClient::TickReels()
{
    for (CMLSlotClientPlayer& player : m_players)
        player.TickReels();
}

long CMLSlotClient::StartReels(long seat)
{
    CMLSlotClientPlayer* p = Player(seat);
    if (!p)
        return 0;
    if (!p->AllHeld())
        PlaySeatSample(seat, kQ7SampleSpin, 1);
    p->StartReels();
    return 1;
}

// --- the broadcasts --------------------------------------------------------------------

long CMLSlotClient::ReadMessage(EQ7Broadcast message)
{
    long seat = -1;
    if (!EnterMessage(xQ7BroadcastName(message), &seat))
        return 0;
    if (seat < 0)
        return 1;
    TQ7Broadcast b;
    if (!xReadQ7Broadcast(*tableNode->GetRecvKCBL(), message, &b))
        return 0;
    if (!ExitMessage())
        return 0;
    // Figures no machine can show are dropped: the error stays recorded, the
    // game goes on and the server's next figures put the machine right.
    if (!xCheckQ7Broadcast(message, b, StripSize()))
        return 1;
    CMLSlotClientPlayer& p = m_players[seat];
    const bool own = seat == GetOwnSeat();
    const bool replay = IsReconnecting() != 0;
    const bool inView = SeatToWindow(seat) >= 0;
    switch (message) {
    case EQ7Broadcast::MoneyInsert:
        p.playing = 1;
        // The own insert was shown when the player made it.
        if (replay || !own) {
            p.cash = xCents(b.cash);
            p.credits = b.total;
        }
        if (!replay && !own && inView) {
            PlaySeatSample(seat, b.chip < 2 ? kQ7SampleCoin : kQ7SampleBill, 0);
            CMLSlotDisplay* window = m_screen ? m_screen->WindowOf(seat) : nullptr;
            if (window && SeatToWindow(seat) <= 1)
                window->ShowMoneyInsert(b.chip < 2 ? 1 : 0);
        }
        return UpdateCashTexts();
    case EQ7Broadcast::Bet:
        if (own && !replay)
            return 1;
        if (inView)
            PlaySeatSample(seat, kQ7SampleMachineButton, 0);
        p.credits = b.total;
        p.winAmount = 0;
        p.winId = 0;
        p.ClearHolds();
        // The broadcast carries no bet: it goes round one coin at a time.
        p.bet = p.bet >= kQ7MaxBet ? 1 : p.bet + 1;
        m_paytables[seat].SetBet(p.bet, 1);
        return UpdateCashTexts();
    case EQ7Broadcast::SpinFirst:
        p.SetResult(b.stops, b.delays);
        p.ClearHolds();
        p.spinState = 1;
        if (replay) {
            p.bet = b.spinBet;
            p.credits = b.total;
            p.cash = xCents(b.cash);
        }
        return ShowSpin(seat, b.handlePull);
    case EQ7Broadcast::SpinAgain:
        p.SetResult(b.stops, b.delays);
        // The result is shown as the server sent it.
        p.winId = b.winId;
        p.winAmount = b.winAmount;
        p.credits = b.total;
        if (p.bet > 0)
            p.oldBet = p.bet;
        p.bet = 0;
        p.spinState = 0;
        return ShowSpin(seat, b.handlePull);
    case EQ7Broadcast::OldBet:
    case EQ7Broadcast::BetMax:
        p.SetResult(b.stops, b.delays);
        p.winAmount = 0;
        p.winId = 0;
        p.ClearHolds();
        p.spinState = 1;
        if (!own || replay) {
            p.credits = b.total;
            p.cash = xCents(b.cash);
            p.bet = b.spinBet;
        }
        UpdateCashTexts();
        return ShowSpin(seat, 0);
    case EQ7Broadcast::CashOut:
        p.cash = xCents(b.cash);
        p.playing = 0;
        p.winId = 0;
        if (p.bet > 0)
            p.oldBet = p.bet;
        p.bet = 0;
        p.winAmount = 0;
        p.ClearHolds();
        p.credits = 0;
        UpdateCashTexts();
        // Cashed out, the player gives the machine back.
        return own && !replay ? Leave() : 1;
    case EQ7Broadcast::Hold:
        if (own && !replay)
            return 1;
        if (inView)
            PlaySeatSample(seat, kQ7SampleMachineButton, 0);
        // The broadcast names the new flag; it is taken as sent.
        p.holds[b.reel] = b.hold;
        return 1;
    }
    return 1;
}

long CMLSlotClient::ShowSpin(long seat, long handlePull)
{
    CMLSlotClientPlayer& p = m_players[seat];
    if (IsReconnecting()) {
        p.StopReels(1);
        return UpdateCashTexts();
    }
    if (seat == GetOwnSeat()) {
        // The own reels turn since the click; now they learn their stops.
        p.StopReels(0);
        return 1;
    }
    if (SeatToWindow(seat) < 0) {
        // A machine out of view turns no reels: its cards are the result.
        p.ResetShownCards();
        return 1;
    }
    PlaySeatSample(seat, handlePull ? kQ7SampleHandle : kQ7SampleMachineButton, 0);
    StartReels(seat);
    // The stops follow in the next frame, as after a pulled handle.
    m_pendingSeat = seat;
    return 1;
}

long CMLSlotClient::StripSize() const
{
    return m_data.strip.empty() ? kQ7MaxReelSize : static_cast<long>(m_data.strip.size());
}

// --- the game spec and the seats -------------------------------------------------------

long CMLSlotClient::RecvGameSpecData()
{
    CKCBL& packet = *playerNode->GetRecvKCBL();
    if (!ReadCoinSpec(packet,
            { "MlCoinValue", "MlBetLimits", ECoinValues::Required,
                "CMLSlotClient::RecvGameSpecData: GetItem 'MLCOINVALUE' failed",
                "CMLSlotClient::RecvGameSpecData: GetItem 'MLBETLIMITS' failed" }))
        return 0;
    return UpdateCashTexts();
}

long CMLSlotClient::HandleAllocate(long seat, unsigned long id, long)
{
    CMLSlotClientPlayer* p = Player(seat);
    if (!p || !HasSeat(seat))
        return Fail("CMLSlotClient::HandleAllocate: no such seat.");
    const size_t at = static_cast<size_t>(seat);
    if (at < seatMoney.size() && seatMoney[at] == 0.0)
        seatMoney[at] = -1.0;
    if (!restoreMode)
        p->playing = 1;
    p->cashPending = 1;
    if (id == playerId && seat == GetOwnSeat()) {
        SetCurrentChip(m_defaultChip);
        Scroll(seat);
    }
    return UpdateCashTexts();
}

long CMLSlotClient::HandleDeallocate(long seat, unsigned long id)
{
    CMLSlotClientPlayer* p = Player(seat);
    if (!p)
        return Fail("CMLSlotClient::HandleDeallocate: no such seat.");
    if (m_pendingSeat == seat)
        m_pendingSeat = -1;
    p->Reset();
    m_paytables[seat].Reset();
    const size_t at = static_cast<size_t>(seat);
    if (at < seatMoney.size())
        seatMoney[at] = -1.0;
    if (id == playerId)
        m_shownSeat = seat;
    return UpdateCashTexts();
}

// --- the ends of the reels -------------------------------------------------------------

void CMLSlotClient::ReelsSlowdown(long seat)
{
    CMLSlotClientPlayer* p = Player(seat);
    if (!p)
        return;
    StopSeatSample(seat, kQ7SampleSpin);
    if (!p->AllHeld())
        PlaySeatSample(seat, kQ7SampleSlowdown, 0);
}

void CMLSlotClient::ReelsStopped(long seat, long)
{
    CMLSlotClientPlayer* p = Player(seat);
    if (!p)
        return;
    p->ResetShownCards();
    StopSeatSample(seat, kQ7SampleSpin);
    if (p->spinState == 0)
        ShowResult(seat);
    UpdateCashTexts();
}

void CMLSlotClient::ShowResult(long seat)
{
    CMLSlotClientPlayer& p = m_players[seat];
    p.ClearHolds();
    ++m_resultsShown;
    // The win slides the pay table in, on the own and the centre machine.
    const long won = p.ShownWin();
    m_paytables[seat].SetWin(won, SeatToWindow(seat) == 1 ? 1 : 0, IsReconnecting());
    if (m_screen)
        m_screen->ShowWin(seat);
    if (won > 3)
        PlaySeatSample(seat, kQ7SampleBigWin, 0);
    else if (won >= 1)
        PlaySeatSample(seat, kQ7SampleSmallWin, 0);
}
