/*
 * Keeps one seat's stakes from the bet request to the payout. GetIncomingBets changes the stakes
 * and answers through SendTableToPlayers; at the spin, Spin works out a result without changing
 * the seat, and AddSpinChunk writes that result into the packet. The cash, the limits, the packet
 * node and the variable store are all reached through the owning table, which must therefore
 * outlive the seat.
 */
#include "CRouletteServerPlayer.h"

#include <cmath>

#include "CRouletteLayout.h"
#include "CRouletteServerTable.h"
#include "common/core/xMoney.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xRouletteBetRequest.h"

namespace {

const char* const kSend = "CRouletteServerPlayer::SendTableToPlayers:";

} // namespace

CRouletteServerPlayer::CRouletteServerPlayer(CRouletteServerTable* table, long slot)
    : CRouletteServerPlayer(table, slot, EWqVariant::American)
{
}

CRouletteServerPlayer::CRouletteServerPlayer(CRouletteServerTable* table, long slot, EWqVariant variant)
    : bets {}
    , slotIndex(slot)
    , finalFlag(0)
    , m_table(table)
    , m_layout(&CRouletteLayout::Of(variant))
    , m_variant(&CRouletteLayout::Variant(variant))
{
}

long CRouletteServerPlayer::GetWinningPosition(long number, long i) const
{
    return m_layout->WinningPosition(number, i);
}

long CRouletteServerPlayer::GetStraightPosition(long number) const
{
    return m_layout->StraightPosition(number);
}

long CRouletteServerPlayer::GetOdds(long position) const
{
    return m_layout->Odds(position);
}

long CRouletteServerPlayer::GetWinLogId() const
{
    return m_variant->winLogId;
}

long CRouletteServerPlayer::GetBetLogId() const
{
    return m_variant->betLogId;
}

// Looked up by slot on each call and not kept here, so the record follows whoever holds the seat.
unsigned long CRouletteServerPlayer::PlayerId() const
{
    return m_table->SeatPlayer(slotIndex);
}

// Clears this record only; the flag that GetIncomingBets sets through the table's SetBetFlag is
// not touched.
void CRouletteServerPlayer::ResetSeat()
{
    for (double& stake : bets)
        stake = 0;
    finalFlag = 0;
}

double CRouletteServerPlayer::TotalBet() const
{
    double sum = 0;
    for (double stake : bets)
        sum += stake;
    return sum;
}

bool CRouletteServerPlayer::HasStakes() const
{
    for (long position = kWqFirstPosition; position <= kWqLastPosition; ++position)
        if (bets[position] != 0)
            return true;
    return false;
}

// --- bets ---------------------------------------------------------------------------

long CRouletteServerPlayer::GetIncomingBets()
{
    static const char* const kWho = "CRouletteServerPlayer::GetIncomingBets:";
    CRouletteLimits& limits = m_table->limits;
    TWqBetRequest request;
    if (!xWqReadBetRequest(*m_table->tableNode->GetRecvKCBL(), limits, &request))
        return 0;
    const unsigned long player = PlayerId();
    double cash = 0;
    if (!m_table->ReadUserCash(player, &cash, kWho))
        return 0;
    // What his other seats hold is not his to stake again.
    const double available = cash - m_table->StakeOfOtherSeats(player, slotIndex);
    double total = 0;
    const char* message = nullptr;

    if (!request.wholeTable) {
        const long position = request.index;
        const double old = bets[position];
        // A stake that can stand on no table is refused like one the
        // limits refuse.
        if (!xWqIsStake(request.stake))
            return SendTableToPlayers(0, position);
        // The new stake goes in before the check because CheckBets judges a whole table. With 100
        // in cash and 30 staked on another seat, this table with the new stake in it is checked
        // against 70. A refusal puts the old stake back, and the answer then carries the old
        // stake.
        bets[position] = request.stake;
        if (limits.CheckBets(bets, available, &total, 0, &message, 0))
            return SendTableToPlayers(1, position);
        bets[position] = old;
        return SendTableToPlayers(0, position);
    }

    long success = limits.CheckBets(request.table, available, &total, request.final, &message, 0);
    // CleanBets returns 1 whatever it finds, so only a second check tells whether the cleaned
    // table can stand.
    if (!success) {
        limits.CleanBets(request.table, available, &total, request.final, &message);
        success = limits.CheckBets(request.table, available, &total, request.final, &message, 0);
    }
    // The table is taken over even when the second check failed, so the seat then holds what
    // cleaning left.
    for (long entry = 0; entry < kWqTableEntries; ++entry)
        bets[entry] = request.table[entry];
    // A table that failed both checks is not finished, whatever the request said; the player has
    // to send it again.
    finalFlag = success ? request.final : 0;
    if (!m_table->SetBetFlag(slotIndex, finalFlag))
        return 0;
    return SendTableToPlayers(success, 0);
}

long CRouletteServerPlayer::SendTableToPlayers(long success, long position)
{
    // Position 0 stands for the whole table, which works because no bet position is 0. The stake
    // is read from bets when the item is built, so bets must already hold its final value.
    return m_table->SendSeatInfo(slotIndex, "WqPlayerTableInfo", 1, success, kSend, [this, position](CCommNode* node) {
        if (position) {
            if (!node->NewItem("index", KLONG, position, KDOUBLE, bets[position], KEND))
                return xErrorf("%s  NewItem 'index' failed", kSend);
            return 1L;
        }
        char text[kWqBetTextSize];
        const long length = m_table->limits.EncodeBetTable(bets, text, sizeof(text));
        if (!length || !node->NewItem("Table", KSTRING, text, KEND) || !node->NewItem("TableLen", KLONG, length, KEND))
            return xErrorf("%s  NewItem 'Table' failed", kSend);
        return 1L;
    });
}

// --- the spin -----------------------------------------------------------------------

long CRouletteServerPlayer::Spin(long number, double cash, TWqSeatResult* result) const
{
    *result = TWqSeatResult {};
    double total = 0;
    const char* message = nullptr;
    // Checked as a finished table that may be empty: a seat without stakes passes and plays with a
    // stake of 0. On a failure the result stays as cleared above, with playing at 0.
    if (!m_table->limits.CheckBets(bets, cash, &total, 1, &message, 1))
        return xErrorf("%s", message ? message : "");
    result->playing = 1;
    result->stake = total;
    double payout = 0;
    // perUnit is what comes back for each unit staked, the stake included. A winning stake of 10
    // at 2 to 1 returns 3 per unit and adds 30; under la partage a stake of 10 returns half and
    // adds 5. The latter comes with won false, so it counts in the payout but stays out of
    // winTable.
    m_layout->Returns(number, m_table->GetSingleZeroPayback(), [&](long position, double perUnit, bool won) {
        if (won)
            result->winTable[position] = bets[position];
        payout += perUnit * bets[position];
    });
    result->payout = xCents(payout);
    return 1;
}

long CRouletteServerPlayer::AddSpinChunk(const TWqSeatResult& result) const
{
    static const char* const kWho = "CRouletteServerPlayer::Spin:";
    CCommNode* node = m_table->tableNode;
    if (!m_table->SendEnterPlayerData(node, slotIndex, PlayerId(), "WqPlayerSpin"))
        return xErrorf("%s SendEnterPlayerData failed", kWho);
    if (!node->NewItem("WinAmount", KDOUBLE, result.payout, KEND))
        return xErrorf("%s NewItem 'WinAmount' failed", kWho);
    char text[kWqBetTextSize];
    // The text carries the winning stakes only, not the seat's whole table.
    const long length = m_table->limits.EncodeBetTable(result.winTable, text, sizeof(text));
    if (!length || !node->NewItem("Table", KSTRING, text, KEND))
        return xErrorf("%s NewItem 'Table' failed", kWho);
    if (!node->NewItem("TableLen", KLONG, length, KEND))
        return xErrorf("%s  NewItem 'Table' failed", kSend);
    if (!m_table->SendExitPlayerData(node))
        return xErrorf("%s SendExitPlayerData failed", kWho);
    return 1;
}

// --- the game store -----------------------------------------------------------------

long CRouletteServerPlayer::Store() const
{
    // Restore reads in this same order, the stakes from entry 0 up and then the final flag, so a
    // change here needs the same change there. The results are combined with a bitwise and, which
    // counts on 1 for success; a failure does not stop the remaining values from being written.
    long ok = 1;
    for (double stake : bets)
        ok &= m_table->SSAddDouble(stake);
    ok &= m_table->SSAddLong(finalFlag);
    return ok ? 1 : 0;
}

long CRouletteServerPlayer::Restore(CRouletteServerPlayer* read) const
{
    *read = *this;
    // The copy made first gives *read this seat's slot, table and layout; only the stakes and the
    // flag are then overwritten. This seat itself stays unchanged, so a damaged record costs it
    // nothing.
    long ok = 1;
    for (double& stake : read->bets)
        ok &= m_table->SSGetDouble(&stake);
    ok &= m_table->SSGetLong(&read->finalFlag);
    bool good = ok && (read->finalFlag == 0 || read->finalFlag == 1);
    // An entry of 0 passes anywhere, even below the first position. Any other value needs a
    // position of the layout and a whole number of quarters: 0.25 and 4095.75 pass, 0.3 and 4096
    // do not.
    for (long entry = 0; entry < kWqTableEntries && good; ++entry) {
        const double stake = read->bets[entry];
        // Only a stake that can stand, on a position of this variant.
        good = stake == 0 || (entry >= kWqFirstPosition && m_layout->Has(entry) && xWqIsStake(stake));
    }
    if (!good)
        return xErrorf("CRouletteServerPlayer::Restore: the stored record of seat %ld is damaged", slotIndex);
    return 1;
}
