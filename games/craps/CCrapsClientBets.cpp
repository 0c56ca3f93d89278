// The craps client table's bets: which positions may change when, a press
// of the mouse on the layout, the checks against the table's limits, the
// final table, the rebet and what is sent.
#include <cmath>
#include <cstdio>

#include "CCrapsClientTable.h"
#include "CCrapsClientWindow.h"
#include "common/table/xTableItems.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xCrapsTableText.h"

namespace {

const char* const kRemovedText = "Removed invalid bets";
const char* const kComeOutText = "Coming out! Place your bets.";

} // namespace

// Works greedily from the largest chip down: 137 becomes 100, 25, 5, 5, 1 and 1, so 6 chips. A
// rest below 1 counts as no chip, and an amount of 0 gives 0.
long CCrapsClientTable::CountChips(double amount)
{
    long chips = 0;
    for (double value : { 500.0, 100.0, 25.0, 5.0, 1.0 })
        while (amount >= value) {
            amount -= value;
            ++chips;
        }
    return chips;
}

// Answers whether a chip may go on the position (add set) or come off it (add 0), judged by the
// come-out flag and the seat's other bets. Money and limits are not looked at; PressArea runs
// CheckSeatBets for those afterwards.
long CCrapsClientTable::MayChangeBet(long seat, long position, long add)
{
    if (seat < 0 || seat >= kJzSeats || position < 0 || position >= kJzPositions)
        return 0;
    const double* b = jzPlayers[seat].bets;
    const long c = comeOut;
    if (position == kJzPassLine)
        return c;
    // Odds go on only with a point on and a pass line bet to back them. They may come off in the
    // come-out too, even when no line bet is left.
    if (position == kJzPassOdds)
        return add ? (!c && b[kJzPassLine] > 0) : (c || b[kJzPassLine] > 0);
    if (position == kJzDontPass || position == kJzDontPassOdds) {
        const double d = b[kJzDontPass];
        const double o = b[kJzDontPassOdds];
        // The two positions share one layout area, so they share one rule. With a point on, 10 on
        // kJzDontPass and no odds, a left press passes because it lays odds and a right press
        // passes because it takes the bet down. With a point on and no bet there, nothing may be
        // added.
        if (o > 0 || (o == 0 && !c && add && d > 0))
            return (!c && d > 0) || (!add && c) ? 1 : 0;
        return c || (!add && d > 0 && o == 0) ? 1 : 0;
    }
    if (position == kJzCome || position == kJzDontCome)
        return add ? !c : 1;
    // Chips get to a come point through MoveBets in the settlement, so a press can neither add nor
    // remove them.
    if (position >= kJzComePoint && position < kJzComePoint + kJzPointCount)
        return 0;
    // Come odds lie six places behind their come point and need a bet standing there.
    if (position >= kJzComeOdds && position < kJzComeOdds + kJzPointCount)
        return b[position - 6] != 0;
    // A don't come bet that has moved to its point may be taken down but not raised.
    if (position >= kJzDontComePoint && position < kJzDontComePoint + kJzPointCount)
        return !add && b[position] != 0;
    if (position >= kJzDontComeOdds && position < kJzDontComeOdds + kJzPointCount)
        return b[position - 6] != 0;
    // The two single bets and the split bet exclude each other: while the split holds chips
    // neither single may change, and the other way round.
    if (position == kJzC || position == kJzE)
        return b[kJzCESplit] == 0;
    if (position == kJzCESplit)
        return b[kJzC] == 0 && b[kJzE] == 0;
    return 1;
}

// Maps a layout area to a bet position, as a rule code - 1. A code of 0 or out of range gives -1,
// which PressArea takes as no position hit.
long CCrapsClientTable::AreaPosition(long code, long seat, long leftButton)
{
    if (code <= 0 || code > kJzPositions || seat < 0 || seat >= kJzSeats)
        return -1;
    const double* b = jzPlayers[seat].bets;
    if (code == 1 || code == 2)
        return code - 1;
    if (code == 3 || code == 4) {
        // The same test as in MayChangeBet: a left press with a point on and a don't pass bet
        // standing means the odds. The two places must agree, or the press would be judged for a
        // different position.
        const bool odds
            = b[kJzDontPassOdds] > 0 || (b[kJzDontPassOdds] == 0 && !comeOut && leftButton && b[kJzDontPass] > 0);
        return odds ? kJzDontPassOdds : kJzDontPass;
    }
    if (code == 5)
        return kJzCome;
    if (code >= 6 && code <= 11) {
        // Code 8 stands for kJzComePoint + 2. If a come bet already lies there, the press means
        // its odds, six places further on.
        const long point = kJzComePoint + code - 6;
        return b[point] != 0 ? point + 6 : point;
    }
    return code - 1;
}

long CCrapsClientTable::CheckSeatBets(long seat, long final, long fix, double* total)
{
    CCrapsClientPlayer& record = jzPlayers[seat];
    // The money that covers the seat: the player's cash less what his other
    // seats hold.
    double money = seatMoney[static_cast<size_t>(seat)];
    for (long other = 0; other < kJzSeats; ++other)
        if (other != seat && playerConnection[other]->playerId == playerId)
            money -= jzPlayers[other].totalBet;
    // Money that the other seats have overdrawn counts as 0, so the check does not get a negative
    // amount.
    return limits.CheckBets(
        record.bets, record.savedBets, money < 0 ? 0 : money, comeOut, point, shownSum, total, final, fix);
}

long CCrapsClientTable::UpdateBetDoneButton()
{
    const long seat = OwnSeat();
    double total = 0;
    betDoneEnabled = seat >= 0 && !betFinished && CheckSeatBets(seat, 0, 0, &total) ? 1 : 0;
    return 1;
}

// Does one pass of the betting phase. The greeting runs once per round, because StartGame sets
// bettingStarts and it is cleared here; after that each pass hands the mouse state to PressArea.
long CCrapsClientTable::BetHandler()
{
    if (betFinished)
        return 1;
    const long seat = OwnSeat();
    if (seat < 0)
        return 0;
    if (bettingStarts) {
        if (comeOut) {
            Announce(kComeOutText);
            StartSequence({ kJzSampleComeOut1, kJzSampleComeOut2 });
        }
        bettingStarts = 0;
    }
    // In a window the mouse places the chips.
    if (m_window) {
        long button = 0;
        const long code = m_window->AreaUnderMouse(&button);
        return PressArea(code, button);
    }
    return 1;
}

// The left steps run 0, 1, 2, 3, 4, 9, 14, 19, 24, 49, 74, 99, 199 and so on. The right button
// takes off the largest chip that fits, which walks the same amounts back: 99, 74, 49, 24, 19.
void CCrapsClientTable::ChangeTestAmount(bool left)
{
    if (left) {
        testAmount += testAmount < 4 ? 1 : testAmount < 20 ? 5 : testAmount < 75 ? 25 : testAmount < 400 ? 100 : 500;
        return;
    }
    for (double value : { 500.0, 100.0, 25.0, 5.0, 1.0 })
        if (testAmount >= value) {
            testAmount -= value;
            return;
        }
    testAmount = 0;
}

long CCrapsClientTable::PressArea(long code, long button)
{
    const long seat = OwnSeat();
    if (seat < 0)
        return 0;
    if (betFinished || !bettingAllowed || !IsAllowedToBet())
        return 1;
    if (button != 1 && button != 2) {
        latch = 0;
        return 1;
    }
    // One press moves one chip: the latch stays set while the button is held and is cleared by a
    // pass that sees neither button.
    if (latch)
        return 1;
    latch = 1;
    if (m_window && m_window->Data().showAllChips)
        ChangeTestAmount(button == 1);
    const long position = AreaPosition(code, seat, button == 1);
    if (position < 0 || !MayChangeBet(seat, position, button == 1))
        return 1;
    CCrapsClientPlayer& record = jzPlayers[seat];
    double change = 0;
    if (button == 1) {
        change = currentChip > 0 ? static_cast<double>(currentChip) : 0;
    } else {
        // A right press takes the largest chip that divides the whole part of the bet evenly: 125
        // loses 25, 130 loses 5, 200 loses 100. A fraction stays on the layout, and a bet below 1
        // does not change.
        const double w = std::trunc(record.bets[position]);
        for (double value : { 500.0, 100.0, 25.0, 5.0, 1.0 })
            if (w >= value && std::fmod(w, value) == 0) {
                change = -value;
                break;
            }
        if (change == 0 && w >= 1)
            change = -1;
    }
    // The new amount is tried in the record itself, because the check reads the whole bet table. A
    // refusal puts the old amount back before anything is sent, and totalBet is still untouched
    // then.
    if (change != 0) {
        const double before = record.bets[position];
        record.bets[position] = before + change;
        double total = 0;
        if (!CheckSeatBets(seat, 0, 0, &total)) {
            record.bets[position] = before;
            AddDealerMessage(limits.GetMessage(), 1);
            return 1;
        }
        record.totalBet = total;
        if (static_cast<size_t>(seat) < seatMoney.size())
            shownCash[seat] = seatMoney[static_cast<size_t>(seat)] - total;
        PlaySample(kJzSampleChips);
        UpdateBetDoneButton();
        betsOnTable = 1;
        changedMark = 1;
    }
    if (changedMark) {
        UpdateCashTexts();
        if (!SendBetPosition(seat, record.bets, position))
            return xErrorf("%s", "CCrapsClientTable::BetHandler: SendBetPosition failed");
        if (panel)
            panel->CheckChipButtons();
    }
    return 1;
}

// Closes the betting. If the final check fails, the dealer says why, and a second check with fix
// set supplies the total that is recorded. A failed send leaves betFinished at 0.
long CCrapsClientTable::FinishBet()
{
    const long seat = OwnSeat();
    if (seat < 0)
        return 1;
    CCrapsClientPlayer& record = jzPlayers[seat];
    double total = 0;
    if (!CheckSeatBets(seat, 1, 0, &total)) {
        AddDealerMessage(limits.GetMessage(), 1);
        CheckSeatBets(seat, 1, 1, &total);
        record.totalBet = total;
        UpdateCashTexts();
        PlaySample(kJzSampleCorrected);
    }
    if (!SendBetData(seat, record.bets, 1))
        return 0;
    betFinished = 1;
    UpdateBetDoneButton();
    return 1;
}

long CCrapsClientTable::SetOldBet()
{
    const long seat = OwnSeat();
    if (seat < 0 || betsOnTable || betFinished)
        return 1;
    // Set before the money test, so a rebet the player cannot pay is used up for this round too.
    betsOnTable = 1;
    CCrapsClientPlayer& record = jzPlayers[seat];
    if (record.savedTotalBet > seatMoney[static_cast<size_t>(seat)])
        return 1;
    record.RestoreBets();
    double total = 0;
    if (!CheckSeatBets(seat, 0, 0, &total)) {
        AddDealerMessage(kRemovedText, 1);
        CheckSeatBets(seat, 0, 1, &total);
        record.totalBet = total;
    }
    // The seat's money shows what is laid, as for chips laid by hand.
    if (static_cast<size_t>(seat) < seatMoney.size())
        shownCash[seat] = seatMoney[static_cast<size_t>(seat)] - record.totalBet;
    UpdateCashTexts();
    if (!SendBetData(seat, record.bets, 0))
        return xErrorf("%s", "CCrapsClientTable::SetOldBet: Send Bet Data failed");
    if (panel)
        panel->CheckChipButtons();
    UpdateBetDoneButton();
    PlayButtonSound();
    return 1;
}

long CCrapsClientTable::RebetOffered()
{
    // Once a round, before any chip, while the last roll's table is covered.
    const long seat = OwnSeat();
    if (seat < 0 || betsOnTable || betFinished || clientState != kClientStateCheckBets)
        return 0;
    const CCrapsClientPlayer& record = jzPlayers[seat];
    // Bets still standing from earlier rolls rule the rebet out, since RestoreBets would overwrite
    // them.
    return record.savedTotalBet > 0 && record.totalBet == 0
            && record.savedTotalBet <= seatMoney[static_cast<size_t>(seat)]
        ? 1
        : 0;
}

long CCrapsClientTable::SendBetData(long seat, const double* bets, long final)
{
    if (seat < 0 || seat >= kJzSeats)
        return 0;
    char text[kJzTableTextSize] = {};
    const long length = EncodeBetTable(bets, text, sizeof(text));
    if (!length)
        return 0;
    if (!tableNode->SendInit() || !SendEnterPrivatePlayerData(tableNode, seat, playerId, "JzPlayerBet")
        || !tableNode->NewItem("bet", KSTRING, text, KEND))
        return 0;
    if (!tableNode->NewItem("TableLen", KLONG, length, KEND))
        return xErrorf("%s", "CCrapsServerPlayer::SendBetData:  NewItem 'bet' failed");
    if (!tableNode->NewItem("finalFlag", KLONG, final, KEND))
        return 0;
    // The working options travel with the final table only; a rebet sent before the end of betting
    // goes without them.
    if (final) {
        const long flags[]
            = { kJzOptionBuyWorking, kJzOptionPlaceWorking, kJzOptionComeOddsWorking, kJzOptionHardWorking };
        const char* const items[] = { "BuyWorking", "PlaceWorking", "ComeOddsWorking", "HardWorking" };
        for (size_t i = 0; i < std::size(flags); ++i)
            if (!tableNode->NewItem(items[i], KBOOL, Option(flags[i]) != 0, KEND))
                return 0;
    }
    return SendExitPrivatePlayerData(tableNode) && tableNode->SendVIVUPacket() ? 1 : 0;
}

// Sends the position's new amount, not the difference, so the receiver needs no earlier value to
// apply it.
long CCrapsClientTable::SendBetPosition(long seat, const double* bets, long position)
{
    if (seat < 0 || seat >= kJzSeats || position < 0 || position >= kJzPositions)
        return 0;
    return tableNode->SendInit() && SendEnterPrivatePlayerData(tableNode, seat, playerId, "JzPlayerBet")
            && tableNode->NewItem("index", KLONG, position, KEND)
            && tableNode->NewItem("bet", KDOUBLE, bets[position], KEND) && SendExitPrivatePlayerData(tableNode)
            && tableNode->SendVIVUPacket()
        ? 1
        : 0;
}
