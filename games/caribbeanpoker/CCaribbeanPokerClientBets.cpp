// The caribbean stud client table's bets and seats: the start of a round's
// bets, the ante and the jackpot bet placed with the mouse, the end of the
// bets, the rebet, the seat answers and the cash texts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerClientView.h"
#include "common/options/xMoneyText.h"
#include "common/table/xTableItems.h"
#include "common/table/client/xIdleText.h"
#include "common/table/panel/CChipStack.h"
#include "common/game/cardtable/xTableViews.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

// An empty seat has player id 0, so without the test of playerId a client that has no id yet would
// own every empty seat.
long CCaribbeanPokerClientTable::IsOwnSeat(long seat)
{
    return seat >= 0 && seat < kVqSeats && playerId && playerConnection[seat]->playerId == playerId ? 1 : 0;
}

// Searches from the highest seat down: a player on seats 0 and 2 gets 2, and mouse bets go to that
// seat alone.
long CCaribbeanPokerClientTable::PlayerSeat()
{
    for (long seat = kVqSeats - 1; seat >= 0; --seat)
        if (IsOwnSeat(seat))
            return seat;
    return -1;
}

// A seat that seatMoney does not reach yet counts as holding nothing, so no bet on it is covered.
double CCaribbeanPokerClientTable::SeatMoney(long seat)
{
    if (seat < 0 || seat >= kVqSeats || static_cast<size_t>(seat) >= seatMoney.size())
        return 0.0;
    return seatMoney[static_cast<size_t>(seat)];
}

// Opens a round's bets. The records are reset before the texts are refreshed, so the cash shown no
// longer has the last round's stake taken off. Clearing betFinished lets BetHandler take presses
// again, and clearing rebetUsed lets the rebet be offered once more.
long CCaribbeanPokerClientTable::ZeroTable()
{
    roundRunning = 0;
    betFinished = 0;
    for (CCaribbeanPokerClientPlayer& record : vqPlayers)
        record.ResetSeat();
    UpdatePlayerIcons();
    UpdateBetDoneButton();
    if (HaveSlot()) {
        for (long seat = 0; seat < kVqSeats; ++seat)
            if (IsOwnSeat(seat))
                playerConnection[seat]->playing = 1;
        if (m_gui && panel) {
            panel->SetChips(0);
            panel->CheckChipButtons();
            panel->SwitchScrollAndBet(1);
        }
        ShowTotalBetText();
        PlaySample(kVqSampleBetsOpen);
    }
    decisionShown = 0;
    timerStarted = 0;
    warningGiven = 0;
    UpdateCashTexts();
    blinkPhase = 0;
    // With the clock at 0 the next BetHandler pass normally finds a second gone by and starts the
    // blinking with phase 1 at once.
    blinkClock = 0;
    rebetUsed = 0;
    return 1;
}

// Runs once per pass while bets are open: it moves the blink on each second, then hands the mouse
// state to PressBetArea.
long CCaribbeanPokerClientTable::BetHandler()
{
    if (betFinished)
        return 1;
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    const unsigned long now = xGetTime();
    if (now - blinkClock >= 1000) {
        blinkPhase = blinkPhase == 1 ? 2 : 1;
        blinkClock = now;
    }
    // Unless chips are being stamped, this also clears betsChanged, so PressBetArea reacts to a
    // change of its own and not to one left over from elsewhere.
    DrawSeatChips(0, 1);
    // Without a window the bets come through PressBetArea alone.
    if (!m_gui || !glb || !glb->mouse)
        return 1;
    glb->mouse->GetState(&x, &y, &buttons);
    // A click on a window over a bet area is that window's: a box in front
    // of the table, or the panel's options behind its see-through window.
    const bool covered = xWindowOverSpotAt(m_tableDialog, x, y);
    // A covered spot or a missing view still passes the button on, with code 0. PressBetArea then
    // marks the press as used, and dragging it onto a bet area places nothing.
    return PressBetArea(View() && !covered ? View()->AreaAt(x, y) : 0, buttons);
}

// Codes 1 to kVqSeats are ante areas, the next kVqSeats are jackpot areas, and 0 is none. The code
// decides only the kind of bet; the seat comes from PlayerSeat. Button 1 adds and button 2 takes
// off, once per press, because pressFlag stays set until neither button is reported.
long CCaribbeanPokerClientTable::PressBetArea(long code, long button)
{
    if (code < 0 || code > 2 * kVqSeats)
        code = 0;
    if (button != 1 && button != 2) {
        pressFlag = 0;
        return 1;
    }
    // A press counts where it lands: one that began off the bet areas (or
    // on a window over them) places nothing when the pointer moves on.
    const bool fresh = !pressFlag;
    pressFlag = 1;
    if (!code || !fresh)
        return 1;
    const long seat = PlayerSeat();
    if (seat < 0)
        return 0;
    CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
    bool jackpotArea = code > kVqSeats;
    if (!jackpotArea) {
        long step = 0;
        if (button == 1) {
            // The panel keeps the chosen chip's value in the base.
            step = currentChip;
        } else {
            // Button 2 takes one chip off the ante. With less than 1 in the ante the press goes on
            // to the jackpot block below and takes back a placed jackpot chip instead.
            step = -CChipStack::ChipToTakeOff(record.ante);
            if (record.ante < 1)
                jackpotArea = true;
        }
        if (step != 0) {
            // The minimum is not checked yet, since an ante is built up chip by chip. Ante and
            // call together must be covered after the jackpot bet: with 100 held and 1 on the
            // jackpot, an ante of 33 needs 99 and passes, while 34 needs 102 and is refused. A
            // negative result is dropped without a message.
            const double wanted = record.ante + step;
            const char* message = nullptr;
            if (wanted >= 0
                && limitTexts.CheckBet(wanted, SeatMoney(seat) - record.SeatJackpotBet(), minTable, maxTable, 0,
                       &message, 1)) {
                record.ante = wanted;
                betsChanged = 1;
                UpdateBetDoneButton();
                // Each accepted change of the ante, even a chip taken off, uses up the rebet for
                // this round.
                rebetUsed = 1;
            } else if (message) {
                DealerLine(message);
            }
        }
    }
    if (jackpotArea && HasJackpot()) {
        if (button == 2) {
            if (record.jackpotState == kVqJackpotPlaced) {
                record.jackpotState = kVqJackpotNone;
                betsChanged = 1;
            }
        } else if (record.jackpotState == kVqJackpotNone) {
            // Three times the stake is kept back for ante and call: with 100 held and 33 staked, 1
            // is left for the jackpot bet.
            const double available = SeatMoney(seat) - 3 * record.SeatTotalBet(1);
            if (jackpotBetAmount <= available) {
                record.jackpotState = kVqJackpotPlaced;
                betsChanged = 1;
                rebetUsed = 1;
            } else {
                DealerLine(limitTexts.FormatLimitAmount(
                    "You do not have enough money for this bet: you have ", SeatMoney(seat) - record.SeatTotalBet(1), "."));
            }
        }
    }
    // Set only when something above was accepted. DrawSeatChips comes after the sending and clears
    // the flag again.
    if (betsChanged) {
        PlaySample(kVqSampleChips);
        UpdateCashTexts();
        ShowTotalBetText();
        // The packet carries the seat's whole bet and not the step, so the next successful send
        // makes up for a failed one.
        if (!SendBet(seat, 0))
            DealerLine("Your bet could not be sent; it is sent again with the next change.");
        DrawSeatChips(0, 0);
        if (m_gui && panel)
            panel->CheckChipButtons();
    }
    return 1;
}

// Sends the seat's bet as it stands; final is 0 while bets are open and 1 from FinishBet. The
// calls are chained, so the first one that fails ends the sending and gives 0.
long CCaribbeanPokerClientTable::SendBet(long seat, long final)
{
    if (seat < 0 || seat >= kVqSeats)
        return 0;
    const CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
    if (!tableNode->SendInit()
        || !SendEnterPrivatePlayerData(tableNode, seat, playerConnection[seat]->playerId, "VqPlayerBet")
        || !tableNode->NewItem("Ante", KDOUBLE, record.ante, KEND)
        || !tableNode->NewItem("Bonus", KLONG, record.jackpotState, KEND)
        || !tableNode->NewItem("finalFlag", KLONG, final, KEND) || !SendExitPrivatePlayerData(tableNode)
        || !tableNode->SendVIVUPacket())
        return 0;
    return 1;
}

// Closes the bets: jackpot chips not placed become skipped for every seat, then each own seat's
// ante is checked, confirmed or refused, and sent as final. betFinished is set only after all
// sends succeeded.
long CCaribbeanPokerClientTable::FinishBet()
{
    for (CCaribbeanPokerClientPlayer& record : vqPlayers)
        if (record.jackpotState != kVqJackpotPlaced)
            record.jackpotState = kVqJackpotSkipped;
    DrawSeatChips(0, 1);
    if (!HaveSlot())
        return 1;
    long refused = 0;
    for (long seat = 0; seat < kVqSeats; ++seat) {
        if (!IsOwnSeat(seat))
            continue;
        CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
        const char* message = nullptr;
        // Now the minimum counts: at a minimum of 10 an ante of 5, which could be placed, is
        // refused here, while exactly 10 passes.
        if (record.ante <= 0.0) {
            // A seat without an ante sits the round out: there is nothing to
            // refuse, and the dealer would say so every round.
            record.confirmedAnte = 0;
        } else if (limitTexts.CheckBet(record.ante, SeatMoney(seat), minTable, maxTable, 1, &message, 0)) {
            record.confirmedAnte = record.ante;
        } else {
            if (message)
                DealerLine(message);
            refused = 1;
            record.confirmedAnte = 0;
        }
        if (!SendBet(seat, 1))
            return 0;
        record.SaveOldBet();
    }
    if (refused) {
        // Makes ReturnRefusedBetsStep collect its seats anew. It recognises them by a confirmed
        // ante of 0 beside an ante that is not 0, so the refused ante has to stay in the record
        // until then.
        refusedStarted = 0;
        BeginAnimation(kVqPhaseRefused);
    }
    betFinished = 1;
    UpdateBetDoneButton();
    // The marker call above may have cleared the flag, and without it the next line would draw
    // nothing.
    betsChanged = 1;
    DrawSeatChips(0, 0);
    decisionShown = 0;
    return 1;
}

// Puts the last bet back if the money covers it with its call: an old ante of 10 with a jackpot
// bet of 1 needs 31. With 30 held the record stays untouched and the result is 0. The seat must be
// in range.
long CCaribbeanPokerClientTable::RestoreOldBet(long seat)
{
    CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
    const double needed = 3 * record.oldAnte + (record.oldJackpotState == kVqJackpotPlaced ? jackpotBetAmount : 0.0);
    if (needed > SeatMoney(seat))
        return 0;
    record.ante = record.oldAnte;
    record.jackpotState = record.oldJackpotState;
    return 1;
}

long CCaribbeanPokerClientTable::RebetOffered()
{
    // Once a round, before any chip, while an own seat's last ante (and
    // its jackpot chip) with the call it may bring is covered.
    if (rebetUsed || !HaveSlot() || betFinished || clientState != kClientStateCheckBets)
        return 0;
    bool offered = false;
    for (long seat = 0; seat < kVqSeats; ++seat) {
        if (!IsOwnSeat(seat))
            continue;
        const CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
        // A bet on one own seat ends the offer for all of them, whatever the seats before it gave.
        if (record.ante > 0 || record.jackpotState == kVqJackpotPlaced)
            return 0;
        const double needed = 3 * record.oldAnte + (record.oldJackpotState == kVqJackpotPlaced ? jackpotBetAmount : 0.0);
        offered |= record.oldAnte > 0 && needed <= SeatMoney(seat);
    }
    return offered ? 1 : 0;
}

long CCaribbeanPokerClientTable::SetOldBet()
{
    // Asking for a rebet that is used up or too late is no error; it just does nothing.
    if (rebetUsed || !HaveSlot() || betFinished)
        return 1;
    for (long seat = 0; seat < kVqSeats; ++seat) {
        if (!IsOwnSeat(seat))
            continue;
        if (!RestoreOldBet(seat))
            return xErrorf("%s", "CCaribbeanPokerClientTable::SetOldBet: Failed to copy old bet.");
        if (!SendBet(seat, 0))
            return xErrorf("%s", "CCaribbeanPokerClientTable::SetOldBet: Send Bet Data failed");
    }
    // Set only after every own seat was restored and sent, so a failure above does not use up the
    // rebet.
    rebetUsed = 1;
    betsChanged = 1;
    DrawSeatChips(0, 0);
    UpdateBetDoneButton();
    ShowTotalBetText();
    UpdateCashTexts();
    PlayButtonSound();
    return 1;
}

// Tells whether the highest ante among the own seats reaches the table minimum; it changes nothing
// itself. The second test matters at a minimum of 0, where a player without an ante would
// otherwise pass.
long CCaribbeanPokerClientTable::UpdateBetDoneButton()
{
    double best = 0;
    for (long seat = 0; seat < kVqSeats; ++seat)
        if (IsOwnSeat(seat))
            best = std::fmax(best, vqPlayers[seat].ante);
    const bool enable = best >= minTable && best > 0;
    return enable ? 1 : 0;
}

long CCaribbeanPokerClientTable::ShowTotalBetText()
{
    const long seat = PlayerSeat();
    // Everything the seat has at stake: the jackpot bet is taken with the
    // ante and counts in the total.
    if (seat >= 0 && m_gui && panel)
        panel->ShowTotalBet(vqPlayers[seat].SeatTotalBet(1));
    return 1;
}

// Handles the answer to a seat request. Refusals and other players' seats are passed over as
// success. The seat's connection must carry the player's id already, since the count below relies
// on IsOwnSeat.
long CCaribbeanPokerClientTable::HandleAllocate(long seat, unsigned long id, long answer)
{
    if (answer != 1 || id != playerId || seat < 0 || seat >= kVqSeats)
        return 1;
    long count = 0;
    for (long s = 0; s < kVqSeats; ++s)
        count += IsOwnSeat(s);
    // Only the first seat moves the camera; a further one leaves the view where it is.
    if (count == 1 && cameraView != seat && !SetCameraPosition(seat))
        return xErrorf("%s", "CCaribbeanPokerClientTable::HandleAllocate: SetCameraPosition failed");
    // During a round the panel is left alone; ZeroTable sets it up when the next bets open.
    if (!roundRunning) {
        if (m_gui && panel) {
            panel->SetChips(0);
            panel->CheckChipButtons();
            panel->SwitchScrollAndBet(1);
        }
        ShowTotalBetText();
    }
    playerConnection[seat]->playing = 1;
    return 1;
}

long CCaribbeanPokerClientTable::HandleDeallocate(long seat, unsigned long id)
{
    if (seat < 0 || seat >= kVqSeats)
        return 1;
    if (id == playerId && playerId) {
        // Cleared before the questions below, so that IsOwnSeat no longer counts this seat.
        playerConnection[seat]->playerId = 0;
        if (!HaveSlot()) {
            ShowIdleMessage(1);
            if (!betFinished)
                UpdateBetDoneButton();
        }
    }
    // A seat whose ante is being handed back is left to ReturnRefusedBetsStep, which resets the
    // record itself.
    if (refusedAnte[seat] != 0)
        return 1;
    vqPlayers[seat].ResetSeat();
    // Keeps the next player on this seat from being offered the rebet of the one who left.
    vqPlayers[seat].oldAnte = 0;
    UpdateCashTexts();
    betsChanged = 1;
    DrawSeatChips(0, 0);
    return 1;
}

// Only 1 brings up the message; another value is just stored. While idleShown is not 0,
// IsSlotLimitReached refuses further seats.
long CCaribbeanPokerClientTable::ShowIdleMessage(long show)
{
    if (show == 1) {
        DisableSlotAllocButtons();
        // The text only when both parts and the count fit its buffer.
        if (static_cast<long>(texts.idleBefore.size() + texts.idleAfter.size()) + 10 <= IdleTextSize()) {
            idleText = xIdleRoundsText(
                texts.idleBefore.c_str(), maxIdle, texts.idleAfter.c_str(), texts.idleAfterOne.c_str());
            SetIdleText(idleText.c_str());
        }
        // Reached even when the text did not fit: the timer is stopped and the idle state is set
        // either way.
        timerStarted = 0;
        warningGiven = 0;
        idleShown = 1;
        return 1;
    }
    idleShown = show;
    return 1;
}

// Recounts ownSeatCount as a side effect. Closed bets stop only a player who already has a seat
// from taking another; one without a seat is not held back by them.
long CCaribbeanPokerClientTable::IsSlotLimitReached()
{
    ownSeatCount = 0;
    for (long seat = 0; seat < kVqSeats; ++seat)
        ownSeatCount += IsOwnSeat(seat);
    return ownSeatCount >= maxNumHands || idleShown || (ownSeatCount > 0 && betFinished) ? 1 : 0;
}

long CCaribbeanPokerClientTable::EnableSlotAllocButtons()
{
    // A player without a seat cannot bet, so the chip buttons go off as the join buttons come on.
    if (!HaveSlot()) {
        if (m_gui && panel)
            panel->DisableChipButtons();
        joinButtons = 1;
    }
    return UpdatePlayerIcons();
}

long CCaribbeanPokerClientTable::DisableSlotAllocButtons()
{
    joinButtons = 0;
    return 1;
}

long CCaribbeanPokerClientTable::UpdatePlayerIcons()
{
    // Frozen while refused bets go back; the refused phase lifts the freeze before it calls here.
    // UpdateCashTexts called directly is not held back.
    if (iconsFrozen)
        return 1;
    return UpdateCashTexts();
}

double CCaribbeanPokerClientTable::ShownCash(long seat)
{
    if (seat < 0 || seat >= kVqSeats)
        return 0.0;
    CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
    // With liveMoney the stake is taken off the seat's money: 100 held with 11 staked shows 89.
    // Otherwise displayedCash counts, to which MoveBetsOnTableToPlayers adds what the settlement
    // hands back.
    return record.liveMoney ? SeatMoney(seat) - record.SeatTotalBet(1) : displayedCash[seat];
}

long CCaribbeanPokerClientTable::UpdateCashTexts()
{
    for (long seat = 0; seat < kVqSeats; ++seat) {
        m_cashTexts[seat].clear();
        if (!playerConnection || !playerConnection[seat]->playerId)
            continue;
        double amount = ShownCash(seat);
        // Only the text stops at 0; the amounts behind it are not changed.
        if (amount < 0)
            amount = 0;
        char text[64] = {};
        xCreateMoneyStr(translate, text, sizeof(text), amount);
        m_cashTexts[seat] = text;
    }
    if (HaveSlot() && m_gui && panel)
        panel->CheckChipButtons();
    return 1;
}

// Redraws the ante and call piles, from confirmedAnte when useConfirmed is set. Callers set
// betsChanged first, or nothing happens. During stamping it returns before clearing the flag, so
// the change stays pending; with markersOnly it clears the flag without touching the piles.
long CCaribbeanPokerClientTable::DrawSeatChips(long useConfirmed, long markersOnly)
{
    if (stamping || (!betsChanged && !markersOnly))
        return 1;
    betsChanged = 0;
    if (markersOnly || !m_tableDialog)
        return 1;
    for (long seat = 0; seat < kVqSeats; ++seat) {
        const CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
        const double bet = useConfirmed ? record.confirmedAnte : record.ante;
        // Piles show whole units: an ante of 12.5 is drawn as 12 and its call as 24. A folded seat
        // gets 0, which hides the pile.
        const double amount = record.folded ? 0.0 : static_cast<double>(static_cast<long>(bet));
        ShowChipStatic(amount, seat, 0);
        if (record.called)
            ShowChipStatic(2 * amount, seat, 1);
        else
            HideChipStatic(seat, 1);
    }
    return 1;
}

long CCaribbeanPokerClientTable::CreateChipStatics()
{
    for (long seat = 0; seat < kVqSeats; ++seat)
        for (long spot = 0; spot < 4; ++spot) {
            auto chip = std::make_unique<CStatic>();
            auto picture = std::make_unique<CBitmap>();
            if (!chip->Create(nullptr, 0, 0, 0, 0, CNTRL_TRANSPARENT | CNTRL_BMTRANS))
                return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit: no memory for chipsstatics");
            chip->SetBitmap(picture.get(), picture.get(), picture.get(), picture.get());
            // The picture is attached but the flag taken away, so the control stays hidden until
            // ShowChipStatic has a pile for it.
            chip->RemoveFlag(CNTRL_HASBITMAP);
            if (!m_tableDialog->AddCntrl(chip.get()))
                return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit: no memory for chipsstatics");
            // The table keeps ownership; the dialog was only given a pointer. ExitChipStatics
            // therefore has to take the control out of the dialog before freeing it.
            m_chipStatics[seat][spot] = std::move(chip);
            m_chipPictures[seat][spot] = std::move(picture);
        }
    return 1;
}

void CCaribbeanPokerClientTable::ExitChipStatics()
{
    for (long seat = 0; seat < kVqSeats; ++seat)
        for (long spot = 0; spot < 4; ++spot) {
            // Empty entries are skipped, so this also cleans up after CreateChipStatics stopped
            // halfway.
            if (m_chipStatics[seat][spot] && m_tableDialog)
                m_tableDialog->RemoveCntrl(m_chipStatics[seat][spot].get());
            // The control goes before its picture, because it still points to it.
            m_chipStatics[seat][spot].reset();
            m_chipPictures[seat][spot].reset();
        }
}

long CCaribbeanPokerClientTable::PlaceChipStatics()
{
    // CreateChipStatics fills this entry first, so an empty one means there are no controls to
    // place.
    if (!m_tableDialog || !m_chipStatics[0][0])
        return 1;
    CStatic* statics[4 * kVqSeats] = {};
    long points[4 * kVqSeats][2] = {};
    for (long seat = 0; seat < kVqSeats; ++seat)
        for (long spot = 0; spot < 4; ++spot) {
            // Both arrays use the same flat index, which keeps each control with its spot: seat 2,
            // spot 3 is entry 11.
            statics[4 * seat + spot] = m_chipStatics[seat][spot].get();
            points[4 * seat + spot][0] = chipSpots[seat][spot][0];
            points[4 * seat + spot][1] = chipSpots[seat][spot][1];
        }
    return xPlaceStaticsByY(*m_tableDialog, statics, points, 4 * kVqSeats);
}

CStatic* CCaribbeanPokerClientTable::ChipStatic(long seat, long spot) const
{
    // Null for an index out of range, which ShowChipStatic and HideChipStatic take as nothing to
    // do.
    return seat >= 0 && seat < kVqSeats && spot >= 0 && spot < 4 ? m_chipStatics[seat][spot].get() : nullptr;
}

long CCaribbeanPokerClientTable::ShowChipStatic(double amount, long seat, long spot)
{
    // Must come first: it clears the screen area by the old pile's position and size, which are
    // overwritten below. It also makes an amount of 0 simply remove the pile.
    HideChipStatic(seat, spot);
    CStatic* chip = ChipStatic(seat, spot);
    if (!chip || !m_view || !(amount > 0))
        return 1;
    long height = 0;
    CBitmap* picture = m_chipPictures[seat][spot].get();
    if (!m_view->Chips()->CreateChipBitmap(amount, picture, &height) || height <= 0)
        return 0;
    const TVqTableData& d = tableData;
    chip->SetBitmap(picture, picture, picture, picture);
    // The pile's foot stays half a chip below the spot and the pile grows upwards. With the spot
    // at y 300, a chip height of 20 and a pile of 50, the top is at 260 and the foot at 310.
    chip->SetPos(chipSpots[seat][spot][0] - d.chipXSize / 2, chipSpots[seat][spot][1] + d.chipYSize / 2 - height);
    chip->SetSize(d.chipXSize, height);
    chip->SetFlag(CNTRL_HASBITMAP);
    chip->Validate();
    return 1;
}

// CNTRL_HASBITMAP marks a pile as shown. Without it there is nothing to clear, so hiding twice
// does no harm.
long CCaribbeanPokerClientTable::HideChipStatic(long seat, long spot)
{
    CStatic* chip = ChipStatic(seat, spot);
    if (!chip || !(chip->GetFlags() & CNTRL_HASBITMAP))
        return 1;
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
    chip->GetPos(x, y);
    chip->GetSize(w, h);
    // Has the area the pile covered cleared; without a screen only the flag changes.
    if (glb && glb->activeScreen)
        glb->activeScreen->AddClearAreaGui(x, y, x + w, y + h);
    chip->RemoveFlag(CNTRL_HASBITMAP);
    return 1;
}
