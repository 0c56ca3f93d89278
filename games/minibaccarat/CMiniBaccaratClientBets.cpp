// The mini baccarat client table's bets and seats: a new round, the bets
// placed with the mouse, the end of the bets, the rebet, the seat answers,
// the seat-lost notice and the cash texts.
#include <algorithm>
#include <cstdio>

#include "CMiniBaccaratClientTable.h"
#include "common/table/xTableItems.h"
#include "common/table/panel/CChipStack.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/xIdleText.h"
#include "common/table/panel/CPanel.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

double& SpotBet(TZqtBets& bets, long spot)
{
    return spot == kZqtSpotTie ? bets.tie : spot == kZqtSpotBanker ? bets.banker : bets.player;
}

} // namespace

bool CMiniBaccaratClientTable::IsOwnSeat(long seat) const
{
    return seat >= 0 && seat < kZqtSeats && playerId && playerConnection
        && playerConnection[seat]->playerId == playerId;
}

long CMiniBaccaratClientTable::OwnSeat() const
{
    for (long seat = 0; seat < kZqtSeats; ++seat)
        if (IsOwnSeat(seat))
            return seat;
    return -1;
}

double CMiniBaccaratClientTable::SeatCash(long seat) const
{
    if (seat < 0 || seat >= kZqtSeats || static_cast<size_t>(seat) >= seatMoney.size())
        return 0.0;
    return std::max(0.0, seatMoney[static_cast<size_t>(seat)]);
}

double CMiniBaccaratClientTable::GetClientPlayerTotalBet()
{
    const long seat = OwnSeat();
    return seat < 0 ? 0.0 : records[seat].Total();
}

void CMiniBaccaratClientTable::ShowSpots()
{
    // The chips on a spot are whole units.
    for (long seat = 0; seat < kZqtSeats; ++seat) {
        const TZqtBets& bets = records[seat].bets;
        spotShown[seat][kZqtSpotTie] = static_cast<double>(static_cast<long>(bets.tie));
        spotShown[seat][kZqtSpotBanker] = static_cast<double>(static_cast<long>(bets.banker));
        spotShown[seat][kZqtSpotPlayer] = static_cast<double>(static_cast<long>(bets.player));
    }
}

void CMiniBaccaratClientTable::HideSpots()
{
    for (auto& seat : spotShown)
        std::fill(std::begin(seat), std::end(seat), 0.0);
}

long CMiniBaccaratClientTable::ZeroTable()
{
    HideTotals();
    dealing = 0;
    betFinished = 0;
    betsInFlight = 0;
    cardsShown = 0;
    std::fill(std::begin(playerHand), std::end(playerHand), kZqtNoCard);
    std::fill(std::begin(bankerHand), std::end(bankerHand), kZqtNoCard);
    for (CMiniBaccaratClientPlayer& record : records)
        record.Clear();
    HideSpots();
    UpdatePlayerIcons();
    UpdateBetDoneButton();
    const long seat = OwnSeat();
    if (seat >= 0) {
        playerConnection[seat]->playing = 1;
        if (panel && !botMode) {
            panel->SetChips(0);
            panel->CheckChipButtons();
            panel->SwitchScrollAndBet(1);
            panel->ShowTotalBet(0);
        }
    }
    UpdateCashTexts();
    betChanged = 0;
    PlaySample(kZqtSampleNewRound);
    return 1;
}

long CMiniBaccaratClientTable::PressSpot(long mapValue, long button)
{
    if (betFinished)
        return 1;
    if (button != 1 && button != 2) {
        pressLatch = 0;
        return 1;
    }
    const long spot = xZqtSpotFromMap(mapValue);
    if (spot < 0 || pressLatch)
        return 1;
    pressLatch = 1;
    const long seat = OwnSeat();
    if (seat < 0)
        return 1;
    CMiniBaccaratClientPlayer& record = records[seat];
    TZqtBets wanted = record.bets;
    double& bet = SpotBet(wanted, spot);
    if (button == 1)
        bet += static_cast<double>(std::max(0L, currentChip));
    else
        bet -= static_cast<double>(CChipStack::ChipToTakeOff(bet));
    if (wanted == record.bets)
        return 1;
    const char* refusal = nullptr;
    if (!CheckBetLimits(wanted, SeatCash(seat), limits, 0, &refusal)) {
        PlaySample(kZqtSampleRefused);
        DealerLine(refusal);
        return 1;
    }
    record.bets = wanted;
    PlaySample(kZqtSampleChips);
    betChanged = 1;
    UpdateBetDoneButton();
    UpdateCashTexts();
    if (panel && !botMode)
        panel->ShowTotalBet(record.Total());
    if (!SendBet(seat, 0))
        return xErrorf("%s", "CMiniBaccaratClientTable::BetHandler: Send Bet Data failed");
    ShowSpots();
    return 1;
}

long CMiniBaccaratClientTable::SendBet(long seat, long final)
{
    if (!IsOwnSeat(seat))
        return 0;
    const TZqtBets& bets = records[seat].bets;
    if (!tableNode->SendInit() || !SendEnterPrivatePlayerData(tableNode, seat, playerId, "BaPlayerBet")
        || !tableNode->NewItem("Bet1", KDOUBLE, bets.tie, KEND)
        || !tableNode->NewItem("Bet2", KDOUBLE, bets.banker, KEND)
        || !tableNode->NewItem("Bet3", KDOUBLE, bets.player, KEND)
        || !tableNode->NewItem("finalFlag", KLONG, final, KEND) || !SendExitPrivatePlayerData(tableNode)
        || !tableNode->SendVIVUPacket())
        return 0;
    ++betsInFlight;
    return 1;
}

long CMiniBaccaratClientTable::UpdateBetDoneButton()
{
    const long seat = OwnSeat();
    betDoneEnabled
        = seat >= 0 && !betFinished && CheckBetLimits(records[seat].bets, SeatCash(seat), limits, 1, nullptr) ? 1 : 0;
    return betDoneEnabled;
}

long CMiniBaccaratClientTable::FinishBet()
{
    if (!betFinished && TimeLeft() > 0) {
        // Bet done pressed while the bets are open: a bet the table would
        // refuse is told and stays open, so that the player can mend it (add
        // chips, or take them off and bet anew) in the time left.
        const long seat = OwnSeat();
        const char* refusal = nullptr;
        if (seat >= 0 && records[seat].Total() > 0
            && !CheckBetLimits(records[seat].bets, SeatCash(seat), limits, 1, &refusal)) {
            PlaySample(kZqtSampleRefused);
            if (refusal)
                DealerLine(refusal);
            UpdateBetDoneButton();
            return 1;
        }
    }
    meterValue = 0;
    for (long seat = 0; seat < kZqtSeats; ++seat) {
        if (!IsOwnSeat(seat))
            continue;
        CMiniBaccaratClientPlayer& record = records[seat];
        const char* refusal = nullptr;
        // A seat without a bet sits the coup out: nothing to correct.
        if (record.Total() > 0 && !CheckBetLimits(record.bets, SeatCash(seat), limits, 1, &refusal)) {
            DealerLine(refusal);
            TrimBetsToLimits(&record.bets, limits);
            ShowSpots();
            UpdateCashTexts();
            speech = { kZqtSampleCorrected };
            PlaySpeech(speech);
            BeginAnimation(kZqtStepCallEnd);
        }
        // The corrected bets go even when they still fail: the server then
        // refuses them and its answer clears the seat.
        if (!SendBet(seat, 1))
            return xErrorf("%s", "CMiniBaccaratClientTable::FinishBet: Send Bet Data failed");
        record.lastBets = record.bets;
    }
    betFinished = 1;
    betDoneEnabled = 0;
    ShowSpots();
    return 1;
}

long CMiniBaccaratClientTable::RebetOffered()
{
    // Once a round, before any chip, while the last bet is covered.
    const long seat = OwnSeat();
    if (seat < 0 || betChanged || betFinished || clientState != kClientStateCheckBets)
        return 0;
    const CMiniBaccaratClientPlayer& record = records[seat];
    const double last = record.lastBets.Total();
    return last > 0 && record.Total() == 0 && SeatCash(seat) >= last ? 1 : 0;
}

long CMiniBaccaratClientTable::SetOldBet()
{
    const long seat = OwnSeat();
    if (seat < 0 || betChanged || betFinished)
        return 1;
    betChanged = 1;
    CMiniBaccaratClientPlayer& record = records[seat];
    if (SeatCash(seat) - record.Total() >= record.lastBets.Total()) {
        record.bets = record.lastBets;
        if (!SendBet(seat, 0))
            return xErrorf("%s", "CMiniBaccaratClientTable::SetOldBet: Send Bet Data failed");
    }
    ShowSpots();
    UpdateBetDoneButton();
    UpdateCashTexts();
    if (panel && !botMode)
        panel->ShowTotalBet(record.Total());
    PlayButtonSound();
    return 1;
}

long CMiniBaccaratClientTable::HandleAllocate(long seat, unsigned long id, long answer)
{
    if (answer != 1 || id != playerId || seat < 0 || seat >= kZqtSeats)
        return 1;
    if (OwnSeat() >= 0) {
        camera = campos[OwnSeat()];
        if (!dealing && panel && !botMode) {
            panel->SetChips(0);
            panel->CheckChipButtons();
            panel->SwitchScrollAndBet(1);
            panel->ShowTotalBet(records[seat].Total());
        }
    }
    playerConnection[seat]->playing = 1;
    return 1;
}

long CMiniBaccaratClientTable::HandleDeallocate(long seat, unsigned long id)
{
    if (seat < 0 || seat >= kZqtSeats)
        return 1;
    if (id == playerId && playerId) {
        playerConnection[seat]->playerId = 0;
        if (OwnSeat() < 0) {
            ShowSeatLost();
            if (!betFinished)
                UpdateBetDoneButton();
        }
    }
    records[seat].Clear();
    records[seat].lastBets.tie = 0;
    UpdateCashTexts();
    ShowSpots();
    return 1;
}

long CMiniBaccaratClientTable::ShowSeatLost()
{
    seatLostShown = 1;
    joinButtons = 0;
    panelPlace = kZqtPanelDown;
    // Without a seat no chip can be placed.
    if (panel && !botMode)
        panel->DisableChipButtons();
    // The text only when both parts and the count fit the buffer with room
    // to spare.
    if (static_cast<long>(texts.idleBefore.size() + texts.idleAfter.size()) + 10 <= kZqtSeatLostTextSize) {
        seatLostText = xIdleRoundsText(texts.idleBefore.c_str(), maxIdle, texts.idleAfter.c_str(),
            texts.idleAfterOne.c_str())
                           .substr(0, kZqtSeatLostTextSize);
    }
    return 1;
}

long CMiniBaccaratClientTable::IsSlotLimitReached()
{
    return OwnSeat() >= 0 || seatLostShown ? 1 : 0;
}

long CMiniBaccaratClientTable::EnableSlotAllocButtons()
{
    // The seat-lost notice keeps the panel down until it is closed.
    if (!seatLostShown)
        panelPlace = OwnSeat() >= 0 ? kZqtPanelUp : kZqtPanelLowered;
    if (OwnSeat() < 0) {
        if (panel && !botMode && !seatLostShown)
            panel->DisableChipButtons();
        joinButtons = 1;
    }
    return UpdatePlayerIcons();
}

long CMiniBaccaratClientTable::DisableSlotAllocButtons()
{
    // Left down under the seat-lost notice as well: the framework also
    // lands here when the notice stands (no seat may be offered then).
    if (!seatLostShown)
        panelPlace = kZqtPanelUp;
    joinButtons = 0;
    return 1;
}

long CMiniBaccaratClientTable::UpdatePlayerIcons()
{
    return UpdateCashTexts();
}

long CMiniBaccaratClientTable::UpdateCashTexts()
{
    for (long seat = 0; seat < kZqtSeats; ++seat) {
        const CMiniBaccaratClientPlayer& record = records[seat];
        // The result counts from when it is shown until the round's money
        // has come (the money changes) or the seat is given up.
        const bool taken = playerConnection && playerConnection[seat]->playerId;
        if (m_settled[seat] && (!taken || SeatCash(seat) != m_settledFrom[seat]))
            m_settled[seat] = false;
        // While the cards are dealt a seat's cash stays as it was when its
        // bets went down.
        if (dealing && record.Total() > 0 && !IsReplaying() && !m_settled[seat])
            continue;
        if (!taken || (restoreMode && IsReplaying())) {
            m_cashTexts[seat].clear();
            continue;
        }
        // The paid round's bets are in its result; the next round's lie on
        // the table.
        const double pending = m_settled[seat] ? m_settledNet[seat] : 0.0;
        const double onTable = m_settled[seat] && record.winCondition ? 0.0 : record.Total();
        char text[32] = {};
        std::snprintf(text, sizeof(text), "$%.2f", std::max(0.0, SeatCash(seat) + pending - onTable));
        m_cashTexts[seat] = text;
    }
    if (!dealing && OwnSeat() >= 0 && panel && !botMode)
        panel->CheckChipButtons();
    return 1;
}

long CMiniBaccaratClientTable::MayLeave()
{
    return GetClientPlayerTotalBet() == 0 ? 1 : 0;
}

long CMiniBaccaratClientTable::ExitGame()
{
    if (!MayLeave()) {
        DealerLine(texts.mayNotLeave.c_str());
        return 1;
    }
    return SendLeaveMsg();
}

void CMiniBaccaratClientTable::OnGuiEvent(long event, long control)
{
    // The pointer onto the table-info button, and off it.
    if (control == kZqtCtrlInfo && (event == kGuiHighlighted || event == kGuiHighlightLost)) {
        infoRequest = event == kGuiHighlighted ? 1 : 2;
        return;
    }
    if (event != kGuiReleased)
        return;
    if (control >= kZqtCtrlJoin && control < kZqtCtrlJoin + kZqtSeats) {
        PlayButtonSound();
        SetWantToAllocSlot(control - kZqtCtrlJoin + 1);
    } else if (control == kZqtCtrlRebet) {
        SetOldBet();
    } else if (control == kZqtCtrlSeatLostClose) {
        PlayButtonSound();
        seatLostShown = 0;
    } else if (control == kZqtCtrlClose) {
        PlayButtonSound();
        ExitGame();
    } else if (control == kZqtCtrlServerMsg) {
        PlayButtonSound();
        destroyServerMsg = 1;
    }
}
