/*
 * Drives one machine through a cycle of two states: bets, inserts and cash-outs while ready, holds
 * while spun, with a spin as the step between them. Coins move from the table's credits for this
 * seat into the bet, and wins come back into the credits. Requests check the state and their
 * values first, then change the money, refresh the virtual money and broadcast last. A failed
 * broadcast therefore undoes nothing. The bet must outlive the first spin, since the second spin
 * values the hand by it and a voided hand is refunded by it.
 */
#include "CMLSlotServerPlayer.h"

#include <string>

#include "CMLSlotServer.h"
#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kWho = "CMLSlotServerPlayer::MakeTransaction:";

// Gives the text as a string of its own, so AddBet can quote it inside the next error. It is empty
// when there are no globals or no error text.
std::string CurrentError()
{
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    return text ? text : "";
}

} // namespace

CMLSlotServerPlayer::CMLSlotServerPlayer(CMLSlotServer& table, long seat)
    : CMachineServerBase(table, seat)
    , m_q7(table)
{
}

long CMLSlotServerPlayer::Clear()
{
    // The strip must be loaded before the machine is cleared: a reel not held needs a second stop
    // to move to.
    if (m_q7.ReelData().strip.size() < static_cast<size_t>(kQ7MinReelSize))
        return xErrorf("%s", "CMLSlotServerPlayer::Init: Unable to create the reelHandler.");
    m_reels.Init(m_q7.ReelData(), m_q7.Evaluator(), m_q7.StopDraw());
    oldBet = 0;
    winId = 0;
    winAmount = 0;
    return CMachineServerBase::Clear();
}

void CMLSlotServerPlayer::ClearBet()
{
    // A zero bet must not wipe the remembered one: a cash-out right after a hand still leaves
    // OldBet usable. The coins are not given back to the credits here.
    if (bet > 0)
        oldBet = bet;
    bet = 0;
}

// --- credits and bets ---------------------------------------------------------------------

EMachineAct CMLSlotServerPlayer::AddCredits(long credits, long chip)
{
    const long seat = Seat();
    const unsigned long player = m_q7.SeatPlayer(seat);
    if (credits < 0)
        return m_q7.Refuse("ProcessIncomingData",
            "incorrect data! (type=MLMONEYINSERT;credits=%ld;playerId=%lu)", credits, player);
    if (chip < 0 || chip >= kMachineCoinValues)
        return m_q7.Refuse(
            "ProcessIncomingData", "incorrect data! (type=MLMONEYINSERT;chip=%ld;playerId=%lu)", chip, player);
    if (state != kQ7StateReady) {
        xErrorf("%s", "CMLSlotServerPlayer::AddCredits: player is in wrong state for inserting money.");
        return EMachineAct::Refused;
    }
    const double coin = m_q7.CoinValue();
    if (coin <= 0)
        return m_q7.Refuse("ProcessIncomingData", "no coin value chosen at this table! (playerId=%lu)", player);
    const long held = m_q7.CoinsIn(seat);
    // Written as a subtraction so that a huge request cannot overflow the sum of held and credits.
    if (credits > kQ7MaxCredits - held) {
        xErrorf("CMLSlotServerPlayer::AddCredits: %ld credits more than the machine holds (playerId=%lu)", credits,
            player);
        return EMachineAct::Refused;
    }
    double cash = 0;
    if (!m_q7.ReadUserCash(player, &cash, "CMLSlotServerPlayer::AddCredits:")) {
        xErrorf("%s", "CMLSlotServerPlayer::AddCredits: failed when trying to update players virtual cash");
        return EMachineAct::Refused;
    }
    // The credits and the bet not yet staked are money of the player's cash,
    // and so is what his other machines at this table hold.
    const double wanted = xCents(coin * static_cast<double>(held + credits));
    // With a coin of 0.25, 10 coins held and 20 more asked for, wanted is 7.50. If the player's
    // other machines hold 5.00, his cash must be at least 12.50.
    if (xCents(wanted + m_q7.MoneyInMachines(player, seat)) > xCents(cash)) {
        xErrorf("%s", "CMLSlotServerPlayer::AddCredtits: player has not enough money.");
        return EMachineAct::Refused;
    }
    m_q7.credits[seat] += credits;
    m_q7.UpDateVirtualMoney(seat);
    if (!m_q7.BrCastMoneyInsert(seat, credits, chip))
        return m_q7.Fail("ProcessIncomingData", "unable to Broadcast MONEYINSERT");
    return EMachineAct::Done;
}

// Moves coins between the credits and the bet, and changes neither when it fails. A negative count
// lowers the bet and returns coins to the credits, which OldBet relies on.
bool CMLSlotServerPlayer::ChangeBet(long coins)
{
    if (state != kQ7StateReady) {
        xErrorf("%s", "CMLSlotServerPlayer::AddBet: player is in wrong state for betting!.");
        return false;
    }
    // One coin more than five turns the bet back to one coin.
    if (bet + coins > kQ7MaxBet)
        coins = 1 - bet;
    // A reference into the table's credits, so the subtraction below changes the seat's real
    // count.
    long& held = m_q7.credits[Seat()];
    // At a bet of 5, one more coin has become -4 by now: the bet drops to 1 and the credits gain
    // 4. A negative count passes the credit test, so the second test keeps the bet from going
    // below zero.
    if (held < coins || bet + coins < 0) {
        xErrorf("%s", "CMLSlotServerPlayer::AddBet() not enough credits to add the bet.");
        return false;
    }
    bet += coins;
    held -= coins;
    return true;
}

EMachineAct CMLSlotServerPlayer::AddBet(long coins)
{
    const unsigned long player = m_q7.SeatPlayer(Seat());
    if (!ChangeBet(coins)) {
        // Taken before Refuse is called, because that call reports an error of its own with this
        // cause inside it.
        const std::string cause = CurrentError();
        return m_q7.Refuse(
            "ProcessIncomingData", "unable to Add bet to player (lPlayerId=%lu): %s", player, cause.c_str());
    }
    m_q7.UpDateVirtualMoney(Seat());
    if (!m_q7.BrCastBet(Seat()))
        return m_q7.Fail("ProcessIncomingData", "unable to broadcast MLBET (lPlayerId=%lu)", player);
    return EMachineAct::Done;
}

// --- the spins ----------------------------------------------------------------------------

EMachineAct CMLSlotServerPlayer::FirstSpin(const char* broadcast, long handlePull)
{
    const long seat = Seat();
    if (m_q7.CoinValue() <= 0)
        return m_q7.Refuse("ProcessIncomingData", "no coin value chosen at this table! (playerId=%lu)",
            m_q7.SeatPlayer(seat));
    // The stake is booked before a reel turns; a refused booking spins
    // nothing (the player is told) and leaves the bet as it stands.
    if (!m_q7.BookStake(seat, bet, kWho))
        return EMachineAct::Done;
    // The holds of the last hand go first, so that the new hand starts with every reel free.
    m_reels.ClearReelHolds();
    m_reels.SpinReels(true, m_q7.StopDraw());
    // Clears the last hand's result, which StoreGame would otherwise write out with this open
    // hand.
    winId = 0;
    winAmount = 0;
    // From here OpenStake reports the bet and UnstakedCoins reports zero, so this must follow the
    // booking of the stake.
    state = kQ7StateSpun;
    m_q7.UpDateVirtualMoney(seat);
    if (!m_q7.BrCastFirstSpin(seat, broadcast, handlePull))
        return m_q7.Fail("ProcessIncomingData", "Unable to spin...");
    return EMachineAct::Done;
}

// Runs for a player's request and, without a broadcast, for Leave. Either way the hand ends in the
// ready state, whether its win is booked or the hand is voided.
EMachineAct CMLSlotServerPlayer::SecondSpin(long handlePull, bool broadcast)
{
    const long seat = Seat();
    m_reels.SpinReels(false, m_q7.StopDraw());
    // Needs the bet still in place, so it comes before ClearBet.
    m_reels.EvaluateReels(bet);
    winId = m_reels.HandClass();
    winAmount = m_reels.Pay();
    if (!m_q7.BookWin(seat, winAmount, kWho)) {
        VoidHand();
        xErrorf("%s", "CMLSlotServerPlayer::DoSpin: unable to make transaction.");
        return EMachineAct::Refused;
    }
    // The win is counted in coins. From 100 credits a bet of 3 leaves 97, and a pay of 12 makes
    // 109.
    m_q7.credits[seat] += winAmount;
    ClearBet();
    state = kQ7StateReady;
    m_q7.UpDateVirtualMoney(seat);
    if (broadcast && !m_q7.BrCastSpinAgain(seat, handlePull))
        return m_q7.Fail("ProcessIncomingData", "Unable to spin...");
    return EMachineAct::Done;
}

void CMLSlotServerPlayer::VoidHand()
{
    const long seat = Seat();
    // The refund is booked as a win of the bet's size. The bet is cleared only afterwards, since
    // both the booking and the log line need it.
    if (!m_q7.BookWin(seat, bet, "CMLSlotServerPlayer::VoidHand:"))
        xMessagesLog(kQ7TableType,
            "Table %ld machine %ld player %lu: the stake of %.2f (%ld coins) of a voided hand was not refunded",
            m_q7.tableId, seat, m_q7.SeatPlayer(seat), xCents(m_q7.CoinValue() * static_cast<double>(bet)), bet);
    winId = 0;
    winAmount = 0;
    ClearBet();
    // Back to ready, so that Leave finds no open hand to spin again.
    state = kQ7StateReady;
    m_q7.UpDateVirtualMoney(seat);
}

// One request serves both spins, and the state decides which one is made.
EMachineAct CMLSlotServerPlayer::Spin(long handlePull)
{
    if (bet <= 0)
        return m_q7.Refuse("ProcessIncomingData", "no bet is set in playerobject when trying to Spin!");
    if (state == kQ7StateReady)
        return FirstSpin(kQ7BrcSpinFirst, handlePull);
    if (state == kQ7StateSpun)
        return SecondSpin(handlePull, true);
    return m_q7.Refuse("ProcessIncomingData", "Unable to spin...");
}

EMachineAct CMLSlotServerPlayer::BetMax()
{
    if (state != kQ7StateReady) {
        xErrorf("%s", "CMLSlotServerPlayer::BetMax: player is in wrong state for a BetMax!.");
        return EMachineAct::Refused;
    }
    // At a bet of 2 this asks for 3 more coins. At 5 it asks for none and goes straight on to the
    // spin.
    if (!ChangeBet(kQ7MaxBet - bet)) {
        xErrorf("%s", "CMLSlotServerPlayer::BetMax: unable to add the bet for the player.");
        return EMachineAct::Refused;
    }
    return FirstSpin(kQ7BrcBetMax, 0);
}

EMachineAct CMLSlotServerPlayer::OldBet()
{
    if (state != kQ7StateReady) {
        xErrorf("%s", "CMSlotServerPlayer::OldBet: player is in wrong state for an OldBet!.");
        return EMachineAct::Refused;
    }
    if (oldBet <= 0) {
        xErrorf("%s", "CMLSlotServerPlayer::OldBet: the oldBet is zero, cannot set bet to that.");
        return EMachineAct::Refused;
    }
    // The difference may be negative: an old bet of 2 with 4 coins placed gives -2, and two coins
    // return to the credits.
    if (!ChangeBet(oldBet - bet)) {
        xErrorf("%s", "CMLSlotServerPlayer::OldBet: unable to set the bet to oldBet.");
        return EMachineAct::Refused;
    }
    return FirstSpin(kQ7BrcOldBet, 0);
}

EMachineAct CMLSlotServerPlayer::DoCashOut()
{
    const long seat = Seat();
    if (state != kQ7StateReady) {
        xErrorf("%s", "CMLSlotServerPlayer::DoCashOut: player is in wrong state for a CashOut!.");
        return EMachineAct::Refused;
    }
    // No money moves: the credits and a bet not yet staked were never taken
    // from the player's cash.
    ClearBet();
    // ClearBet has already dropped the placed coins and kept their number as the old bet, so the
    // machine is now empty.
    m_q7.credits[seat] = 0;
    m_q7.UpDateVirtualMoney(seat);
    if (!m_q7.BrCastCashOut(seat))
        return m_q7.Fail(
            "ProcessIncomingData", "unable to broadcast MLCASHOUT! (lPlayerId=%lu)", m_q7.SeatPlayer(seat));
    return EMachineAct::Done;
}

EMachineAct CMLSlotServerPlayer::ToggleHold(long reel)
{
    const unsigned long player = m_q7.SeatPlayer(Seat());
    // The reel comes from the request and counts from 0 to 4, so it is checked before it is used
    // as an index.
    if (reel < 0 || reel >= kQ7Reels)
        return m_q7.Refuse("ProcessIncomingData",
            "incorrect data! (type=MLHOLDBUTTONCHANGE;lHoldReel=%ld;playerId=%lu)", reel, player);
    if (state != kQ7StateSpun)
        return m_q7.Refuse("ProcessIncomingData",
            "incorrect data! (player in wrong state for holdbuttonchange) (type=MLHOLDBUTTONCHANGE;lHoldReel=%ld;"
            "playerId=%lu)",
            reel, player);
    const long hold = m_reels.ToggleReelHold(reel);
    if (!m_q7.BrCastHoldChange(Seat(), reel, hold))
        return m_q7.Fail("ProcessIncomingData",
            "unable to send broadcast MLHOLDBUTTONCHANGE! (type=MLHOLDBUTTONCHANGE;lHoldReel=%ld;playerId=%lu)", reel,
            player);
    return EMachineAct::Done;
}

void CMLSlotServerPlayer::Leave()
{
    if (state != kQ7StateSpun)
        return;
    // A crashed player's stored round keeps his hand for the restore; one
    // that could not be stored is played out now.
    if (m_q7.crashing && m_q7.roundStored)
        return;
    // Uses the holds already set. The result is not needed, as a win that cannot be booked is
    // dealt with by VoidHand.
    SecondSpin(0, false);
}

// --- the game store ---------------------------------------------------------------------

long CMLSlotServerPlayer::StoreGame()
{
    // The order is a contract with ReadGame: old bet, win amount, win id, then a stop and a hold
    // for each reel, 13 numbers in all. A change here needs the same change there.
    long ok = m_q7.SSAddLong(oldBet);
    ok &= m_q7.SSAddLong(winAmount);
    ok &= m_q7.SSAddLong(winId);
    long stops[kQ7Reels];
    m_reels.GetStops(stops);
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        ok &= m_q7.SSAddLong(stops[reel]);
        ok &= m_q7.SSAddLong(m_reels.IsReelHeld(reel) ? 1 : 0);
    }
    return ok ? 1 : 0;
}

// Reads into the pending members only, so a bad value halfway leaves the live game untouched until
// TakeGame.
long CMLSlotServerPlayer::ReadGame()
{
    // Stops are checked against the strip now loaded: one of 40 stops accepts 0 to 39.
    const long size = static_cast<long>(m_q7.ReelData().strip.size());
    if (!m_q7.SSGetLong(&m_readOldBet) || m_readOldBet < 0 || m_readOldBet > kQ7MaxBet)
        return 0;
    if (!m_q7.SSGetLong(&m_readWinAmount) || m_readWinAmount < 0 || m_readWinAmount > kQ7MaxPay)
        return 0;
    if (!m_q7.SSGetLong(&m_readWinId) || m_readWinId < 0 || m_readWinId >= kQ7Classes)
        return 0;
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        if (!m_q7.SSGetLong(&m_readStops[reel]) || m_readStops[reel] < 0 || m_readStops[reel] >= size)
            return 0;
        if (!m_q7.SSGetLong(&m_readHolds[reel]) || m_readHolds[reel] < 0 || m_readHolds[reel] > 1)
            return 0;
    }
    return 1;
}

// Relies on the range checks of ReadGame and makes none itself, so it may only follow a successful
// read.
void CMLSlotServerPlayer::TakeGame()
{
    oldBet = m_readOldBet;
    winAmount = m_readWinAmount;
    winId = m_readWinId;
    m_reels.SetStops(m_readStops);
    for (long reel = 0; reel < kQ7Reels; ++reel)
        m_reels.SetReelHold(reel, m_readHolds[reel]);
}
