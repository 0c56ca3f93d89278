/*
 * Keeps one seat's coup from bet request to reported result. A request that passes its checks in
 * GetIncomingBets overwrites the bets and the final flag; Settle turns those bets into at most one
 * booking, and SendWin reports what that booking holds. The settled, booked and result fields
 * carry the state from one to the other, so Settle has to run before SendWin, and ResetSeat before
 * the next coup can be booked. Money and cash are reached through the owning table, which also
 * owns the node the packets go out on.
 */
#include "CMiniBaccaratServerPlayer.h"

#include <cmath>
#include <initializer_list>

#include "CMiniBaccaratServerTable.h"
#include "common/core/xMoney.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xMiniBaccaratPackets.h"

namespace {

const char* const kRefusedText
    = "<Dealer> Your bets could not be booked to your account: they neither cost nor paid. Please contact support.";

} // namespace

CMiniBaccaratServerPlayer::CMiniBaccaratServerPlayer(CMiniBaccaratServerTable* table, long seat)
    : seatIndex(seat)
    , m_table(table)
{
    ResetSeat();
}

// The seat index and the table pointer stay, because the record belongs to the seat and not to a
// player. Clearing settled is what lets the next coup be booked: Settle returns at once while it
// is set.
void CMiniBaccaratServerPlayer::ResetSeat()
{
    bets = TZqtBets {};
    totalBet = 0;
    finalFlag = 0;
    settled = 0;
    booked = 0;
    result = TZqtSettlement {};
}

unsigned long CMiniBaccaratServerPlayer::PlayerId() const
{
    return m_table->SeatPlayer(seatIndex);
}

// totalBet is a copy that does not follow the bets by itself, so call this after each change to
// them; Store writes the copy as it stands.
double CMiniBaccaratServerPlayer::TotalBet()
{
    totalBet = xCents(bets.Total());
    return totalBet;
}

// Falls to 0 as soon as Settle has run, refused booking included. The table takes this figure off
// the player's cash, and a stake already booked would otherwise be counted twice. With 5 on the
// tie and 100 on the banker it is 105 before Settle and 0 after.
double CMiniBaccaratServerPlayer::Pending() const
{
    return settled ? 0.0 : xCents(bets.Total());
}

// --- bets ---------------------------------------------------------------------------

long CMiniBaccaratServerPlayer::GetIncomingBets()
{
    static const char* const kWho = "CMiniBaccaratServerPlayer::GetIncomingBets:";
    CKCBL& packet = *m_table->tableNode->GetRecvKCBL();
    TZqtBets wanted;
    long final = 0;
    if (!xZqtReadBetRequest(packet, &wanted, &final, kWho))
        return 0;
    const unsigned long player = PlayerId();
    double cash = 0;
    if (!m_table->ReadUserCash(player, &cash, kWho))
        return 0;
    // What his other seats have bet is not his to bet again.
    const double available = xCents(cash - m_table->StakeOfOtherSeats(player, seatIndex));
    // A refused bet changes nothing: the client is told the bets that stand
    // and shows its own refusal.
    if (CheckBetLimits(wanted, available, m_table->limits, final, nullptr)) {
        // The request replaces the earlier bets as a whole and does not add to them. That is why
        // the seat's own standing bets are left out of the stake taken off his cash above.
        bets = TZqtBets { xCents(wanted.tie), xCents(wanted.banker), xCents(wanted.player) };
        TotalBet();
        finalFlag = final;
        if (!m_table->SetBetFlag(seatIndex, final))
            return 0;
    }
    return SendTableToPlayers(1, 1);
}

long CMiniBaccaratServerPlayer::SendTableToPlayers(long packetFlag, long success)
{
    static const char* const kWho = "CMiniBaccaratServerPlayer::SendTableToPlayers:";
    return m_table->SendSeatInfo(seatIndex, "zqt_tableinfo", packetFlag, success, kWho, [this](CCommNode* node) {
        if (!node->NewItem("Bet1", KDOUBLE, bets.tie, KEND) || !node->NewItem("Bet2", KDOUBLE, bets.banker, KEND)
            || !node->NewItem("Bet3", KDOUBLE, bets.player, KEND))
            return xErrorf("%s NewItem 'bet' failed", kWho);
        // 1L and not 1: the lambda's return type is deduced, so both returns must have the same
        // type, the long that xErrorf gives.
        return 1L;
    });
}

// --- settlement -----------------------------------------------------------------------

long CMiniBaccaratServerPlayer::Settle(long outcome)
{
    // A repeated call for the same coup moves no money and reports success.
    if (settled)
        return 1;
    // Set before the booking is tried, so a refused booking is not tried again and the seat's
    // stake no longer counts as pending.
    settled = 1;
    booked = 0;
    result = TZqtSettlement {};
    // Bets without the final flag cost and pay nothing. The seat still counts as settled, with
    // booked 0 and an empty result.
    if (!finalFlag)
        return 1;
    const TZqtSettlement due = CMiniBaccaratRules::Settle(outcome, bets);
    // With nothing to take and nothing to pay the database is not asked, and the seat counts as
    // booked with a zero result.
    if (due.debit <= 0 && due.win <= 0) {
        booked = 1;
        return 1;
    }
    if (!m_table->BookSettlement(seatIndex, due.debit, kZqtCodeBet, due.win, kZqtCodeWin,
            "CMiniBaccaratServerPlayer::SendWin:", kRefusedText))
        return 0;
    booked = 1;
    // Stored only after the booking went through. After a refusal the result keeps the zeros set
    // above.
    result = due;
    return 1;
}

// Adds a chunk to a packet that the caller has already opened with SendInit and sends afterwards,
// as CheckAndSendWin does for all playing seats together.
long CMiniBaccaratServerPlayer::SendWin(long outcome)
{
    static const char* const kWho = "CMiniBaccaratServerPlayer::SendWin:";
    CCommNode* node = m_table->tableNode;
    // Only what was booked is shown.
    const TZqtSettlement shown = booked ? result : TZqtSettlement {};
    if (!m_table->SendEnterPlayerData(node, seatIndex, PlayerId(), "zqt_windata"))
        return xErrorf("%s SendEnterPlayerData failed", kWho);
    if (!node->NewItem("WinAmount", KDOUBLE, shown.winAmount, KEND))
        return xErrorf("%s NewItem 'WinAmount' failed", kWho);
    // The outcome is sent as it fell even when nothing was booked for the seat; only the amounts
    // are zero then.
    if (!node->NewItem("WinCondition", KLONG, outcome, KEND))
        return xErrorf("%s NewItem 'WinCondition' failed", kWho);
    if (!node->NewItem("Bet1", KDOUBLE, shown.paid.tie, KEND)
        || !node->NewItem("Bet2", KDOUBLE, shown.paid.banker, KEND)
        || !node->NewItem("Bet3", KDOUBLE, shown.paid.player, KEND))
        return xErrorf("%s NewItem 'bet' failed", kWho);
    if (!m_table->SendExitPlayerData(node))
        return xErrorf("%s SendExitPlayerData failed", kWho);
    return 1;
}

// --- the game store -----------------------------------------------------------------

long CMiniBaccaratServerPlayer::Store()
{
    CMiniBaccaratServerTable& t = *m_table;
    // The single & keeps every call running after one has failed, where && would skip the rest; ok
    // stays 1 only if each call gave 1.
    long ok = t.SSAddDouble(totalBet) & t.SSAddLong(seatIndex) & t.SSAddLong(finalFlag);
    ok &= t.SSAddDouble(bets.tie) & t.SSAddDouble(bets.banker) & t.SSAddDouble(bets.player);
    // The coup's booking goes too: a restored coup is never booked twice.
    ok &= t.SSAddLong(settled) & t.SSAddLong(booked);
    for (double amount :
        { result.debit, result.win, result.paid.tie, result.paid.banker, result.paid.player, result.winAmount })
        ok &= t.SSAddDouble(amount);
    return ok ? 1 : 0;
}

long CMiniBaccaratServerPlayer::Restore()
{
    CMiniBaccaratServerTable& t = *m_table;
    // The values are read into a copy, which also carries the table pointer that is not stored.
    // The live record is overwritten only after all checks have passed.
    CMiniBaccaratServerPlayer read(*this);
    long ok = t.SSGetDouble(&read.totalBet) & t.SSGetLong(&read.seatIndex) & t.SSGetLong(&read.finalFlag);
    ok &= t.SSGetDouble(&read.bets.tie) & t.SSGetDouble(&read.bets.banker) & t.SSGetDouble(&read.bets.player);
    ok &= t.SSGetLong(&read.settled) & t.SSGetLong(&read.booked);
    TZqtSettlement& r = read.result;
    for (double* amount : { &r.debit, &r.win, &r.paid.tie, &r.paid.banker, &r.paid.player, &r.winAmount })
        ok &= t.SSGetDouble(amount);

    const auto isFlag = [](long value) { return value == 0 || value == 1; };
    // isfinite is needed beside the sign test, because positive infinity would pass value >= 0.
    const auto isAmount = [](double value) { return std::isfinite(value) && value >= 0; };
    // The stored seat number must be this record's own, which catches values that belong to
    // another seat.
    bool good = ok && read.seatIndex == seatIndex && isFlag(read.finalFlag) && isFlag(read.settled)
        && isFlag(read.booked) && xZqtBetsAreAmounts(read.bets) && isAmount(read.totalBet);
    for (double amount : { r.debit, r.win, r.paid.tie, r.paid.banker, r.paid.player, r.winAmount })
        good = good && isAmount(amount);
    if (!good)
        return xErrorf("CMiniBaccaratServerPlayer::Restore: the stored record of seat %ld is damaged", seatIndex);
    *this = read;
    return 1;
}
