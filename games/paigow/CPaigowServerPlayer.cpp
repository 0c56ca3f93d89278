/*
 * Carries one hand's bet from request to booking and keeps its record in step with the table. A
 * request is checked in ProcessBet, which sets bet and finalFlag; from then on Stake reports the
 * money at risk until saveOutcome sets booked, and ResetSeat empties the record again. Cash,
 * packets, stored values and the identity of the seated player are all reached through the owning
 * table, so a record is of no use without it. Store and Restore move the same fields, and Restore
 * rejects values that cannot form a record.
 */
#include "CPaigowServerPlayer.h"

#include <cmath>

#include "CPaigowServerTable.h"
#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/xCashBooking.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "xPaigowHand.h"
#include "xPaigowSettle.h"

CPaigowServerPlayer::CPaigowServerPlayer(CPaigowServerTable* table, long seat)
    : seatIndex(seat)
    , m_table(table)
{
    ResetSeat();
    handIn = 1;
}

void CPaigowServerPlayer::ResetSeat()
{
    // seatIndex is left alone, because it ties the record to its seat and PlayerId looks the
    // player up by it.
    for (long i = 0; i < kQvHandCards; ++i)
        cards[i] = dealt[i] = 0;
    handIn = 1;
    win = 0;
    bet = 0;
    houseWay = 0;
    firstResult = secondResult = 0;
    finalFlag = 0;
    booked = 0;
}

unsigned long CPaigowServerPlayer::PlayerId() const
{
    return m_table->SeatPlayer(seatIndex);
}

double CPaigowServerPlayer::Stake() const
{
    // A bet that is not final can still be changed or withdrawn, so it is no stake yet. A final
    // bet of 50 counts as 50 until saveOutcome sets booked, then as 0.
    return finalFlag && bet > 0 && !booked ? xCents(bet) : 0.0;
}

double CPaigowServerPlayer::GetMoney()
{
    double cash = 0;
    if (!m_table->ReadUserCash(PlayerId(), &cash, "CPaigowServerPlayer::GetMoney:"))
        return 0.0;
    return cash;
}

long CPaigowServerPlayer::ProcessBet()
{
    static const char* const kWho = "CPaigowServerPlayer::ProcessBet:";
    CKCBL& packet = *m_table->tableNode->GetRecvKCBL();
    double given = 0;
    if (!packet.GetItem("Bet", KDOUBLE, &given, KEND))
        return xErrorf("%s GetItem 'Bet' failed", kWho);
    long final = 0;
    double cash = 0;
    if (!m_table->ReadBetFinalAndCash(seatIndex, &final, &cash, kWho))
        return 0;
    // A final bet is closed: a later request leaves it as it is and is answered with success 0.
    if (finalFlag) {
        m_table->ClearThinking(seatIndex);
        return SendTableToPlayers(1, 0);
    }
    // The limits hold for every bet the table accepts, not only the final
    // one: above the maximum it is the maximum; a final one below the
    // minimum is no bet.
    double amount = std::isfinite(given) ? xCents(given) : -1.0;
    if (amount > m_table->maxTable)
        amount = xCents(m_table->maxTable);
    // Only a final bet is measured against the minimum. With a minimum of 10, a final 5 becomes 0,
    // while a 5 that is not final stays 5 and can still be raised.
    if (final && amount >= 0 && amount < m_table->minTable)
        amount = 0;
    // The player's cash stakes all his seats at once: what his other seats
    // hold is no longer his to bet here.
    const double available = xCents(cash - m_table->StakeOfOtherSeats(PlayerId(), seatIndex));
    // A NaN or infinite request became -1 above and is turned away here. With cash of 100 and 70
    // on his other seats, 30 is available, so a bet of 40 is refused; a refusal also wipes the
    // earlier bet of this seat.
    if (amount < 0 || amount > available || !xOnChipGrid(amount, kQvBetUnit)) {
        bet = 0;
        return SendTableToPlayers(1, 0);
    }
    bet = amount;
    finalFlag = final ? 1 : 0;
    if (!m_table->SetBetFlag(seatIndex, finalFlag))
        return 0;
    return SendTableToPlayers(1, 1);
}

long CPaigowServerPlayer::ResetBet()
{
    bet = 0;
    finalFlag = 0;
    if (!SendTableToPlayers(1, 1))
        return xErrorf("%s", "CPaigowServerTable::RemoveBetFlagForInvalidPlayers: SendTableToPlayers failed");
    return 1;
}

long CPaigowServerPlayer::SendTableToPlayers(long packetFlag, long success)
{
    static const char* const kWho = "CPaigowServerPlayer::SendTableToPlayers:";
    // The flag sent is the connection's betFlag, not this record's finalFlag, so the two must be
    // changed together. The dealer is reported as final without touching a connection, and an
    // empty seat as 0.
    const long final = seatIndex == kQvDealer ? 1 : (PlayerId() ? m_table->playerConnection[seatIndex]->betFlag : 0);
    return m_table->SendSeatInfo(seatIndex, "qvPlayerTableInfo", packetFlag, success, kWho, [&](CCommNode* node) {
        if (!node->NewItem("finalFlag", KLONG, final, KEND))
            return xErrorf("%s NewItem 'finalFlag' failed", kWho);
        if (!node->NewItem("Bet", KDOUBLE, bet, KEND))
            return xErrorf("%s NewItem 'Bet' failed", kWho);
        // The lambda's return type is deduced, so this must be a long like the other returns; a
        // plain 1 would not compile.
        return 1L;
    });
}

long CPaigowServerPlayer::saveOutcome()
{
    const TQvBooking booking = xQvBooking(xCents(bet), xCents(win));
    win = 0;
    // Set before the database is asked, so a refused booking also ends the stake: Stake then gives
    // 0 and StakeOfOtherSeats passes over the seat.
    booked = 1;
    const unsigned long player = PlayerId();
    if (booking.stake <= 0 || !player)
        return 1;
    return xBookPlayer(*m_table, player, seatIndex, { booking.stake, kQvCodeBet, booking.paid, kQvCodeWin },
        "CPaigowServerPlayer::saveOutcome:", nullptr);
}

// --- the game store -----------------------------------------------------------------

long CPaigowServerPlayer::Store()
{
    CPaigowServerTable& t = *m_table;
    long ok = 1;
    // The values are stored without names, so Restore has to read the cards, the dealt cards and
    // the flags in this same sequence.
    for (long card : cards)
        ok &= t.SSAddLong(card);
    for (long card : dealt)
        ok &= t.SSAddLong(card);
    for (long value : { handIn, houseWay, firstResult, secondResult, finalFlag, booked, seatIndex })
        ok &= t.SSAddLong(value);
    ok &= t.SSAddDouble(win) & t.SSAddDouble(bet);
    return ok ? 1 : 0;
}

long CPaigowServerPlayer::Restore()
{
    CPaigowServerTable& t = *m_table;
    long ok = 1;
    for (long& card : cards)
        ok &= t.SSGetLong(&card);
    for (long& card : dealt)
        ok &= t.SSGetLong(&card);
    for (long* value : { &handIn, &houseWay, &firstResult, &secondResult, &finalFlag, &booked, &seatIndex })
        ok &= t.SSGetLong(value);
    ok &= t.SSGetDouble(&win) & t.SSGetDouble(&bet);
    if (!ok)
        return 0;
    for (long i = 0; i < kQvHandCards; ++i)
        if (!xQvIsCard(cards[i]) || !xQvIsCard(dealt[i]))
            return 0;
    // The finite checks are needed because NaN compares false with every bound and would slip past
    // bet < 0. A negative win is valid, being a loss.
    if (!std::isfinite(bet) || !std::isfinite(win) || bet < 0 || seatIndex < 0 || seatIndex > kQvDealer)
        return 0;
    return 1;
}
