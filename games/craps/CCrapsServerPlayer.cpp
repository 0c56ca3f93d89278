/*
 * Keeps one seat's craps bets between the client's requests, the table's rolls and the stored
 * game. GetIncomingBets asks the table for the money the seat may use, then TakeSingle or
 * TakeTable holds the request against the booked bets and the limits, changes the book as far as
 * it passes and sends the seat's state back. After a roll CalcWin settles the book, and SendWin or
 * SendOldTableToPlayers reports from what it left there. Dice, point, limits and node belong to
 * the table and are read through m_table at each call. Amounts stay in tenths inside the book and
 * are converted where they are sent or stored singly.
 */
#include "CCrapsServerPlayer.h"

#include <algorithm>

#include "CCrapsServerTable.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xCrapsBetRequest.h"
#include "xCrapsTableText.h"

namespace {

bool IsComePoint(long position)
{
    return position >= kJzComePoint && position < kJzComePoint + kJzPointCount;
}

bool IsDontComePoint(long position)
{
    return position >= kJzDontComePoint && position < kJzDontComePoint + kJzPointCount;
}

// The most a sum of a seat's amounts can be (66 wins of a table text).
constexpr TJzTenths kMostStored = kJzPositions * kJzMaxTravelTenths;

} // namespace

CCrapsServerPlayer::CCrapsServerPlayer(CCrapsServerTable* table, long seat)
    : seatIndex(seat)
    , betFlag(0)
    , m_table(table)
{
    Reset();
}

void CCrapsServerPlayer::Reset()
{
    book = TJzSeatBook {};
    betFlag = 0;
}

unsigned long CCrapsServerPlayer::PlayerId() const
{
    return m_table->SeatPlayer(seatIndex);
}

// --- settlement -------------------------------------------------------------------------

long CCrapsServerPlayer::CalcWin()
{
    // CurrentRoll is put together from the table's present dice, come-out flag and point, so the
    // seats must settle before the table moves these on for the next roll.
    CCrapsRules::CalcWin(book, m_table->CurrentRoll());
    return 1;
}

// Works from oldBets, since the settlement may already have removed or moved entries in bets. An
// old bet of 50 becomes a returned code in wins and one chip to move, and both bet tables end
// empty.
void CCrapsServerPlayer::VoidRoll()
{
    // oldBets holds the bets as they stood before the roll.
    book.chipsToMove = 0;
    for (long i = 0; i < kJzPositions; ++i) {
        book.wins[i] = book.oldBets[i] > 0 ? kJzReturned : 0;
        if (book.oldBets[i] > 0)
            ++book.chipsToMove;
        // Clearing bets as well drops a bet the settlement had moved to a come point; left there,
        // it would stand on although its stake was returned.
        book.bets[i] = 0;
        book.oldBets[i] = 0;
    }
    // The flags tell of bets standing on a number, and no bet stands any more.
    for (long n = 0; n < 13; ++n)
        book.comeFlags[n] = book.dontComeFlags[n] = 0;
    book.winAmount = 0;
    book.looseAmount = 0;
}

TJzTenths CCrapsServerPlayer::TotalBet() const
{
    TJzTenths total = 0;
    for (TJzTenths bet : book.bets)
        total += bet;
    return total;
}

TJzTenths CCrapsServerPlayer::ContractBets() const
{
    TJzTenths sum = 0;
    for (long i = kJzPassLine; i < kJzComePoint + kJzPointCount; ++i) {
        const bool contract = i == kJzPassLine || i == kJzCome || IsComePoint(i);
        // oldBets is summed, not bets, so a stake put down after the roll does not count. The code
        // in wins leaves out positions the roll has decided.
        if (contract && book.wins[i] == kJzNoDecision)
            sum += book.oldBets[i];
    }
    return sum;
}

void CCrapsServerPlayer::ForgetRollBookedOnLeaving()
{
    // Only the amounts go: wins and oldBets stay, so ContractBets still gives the same sum
    // afterwards.
    book.winAmount = 0;
    book.looseAmount = 0;
}

// --- bets ---------------------------------------------------------------------------

bool CCrapsServerPlayer::MayChange(long position, TJzTenths amount) const
{
    // The booked amount is the yardstick for each rule below. With 50 booked on a don't come
    // point, a request for 30 or 50 passes and 60 does not; on a come point only 50 passes.
    const TJzTenths booked = book.bets[position];
    if (IsComePoint(position))
        return amount == booked;
    if (IsDontComePoint(position))
        return amount <= booked;
    // Once a point stands the pass line is fixed and "Dont pass" may only shrink; on a come-out
    // roll both fall through to the free case.
    if (!m_table->comeOutRoll && position == kJzPassLine)
        return amount == booked;
    if (!m_table->comeOutRoll && position == kJzDontPass)
        return amount <= booked;
    return true;
}

// Corrects the caller's table in place instead of refusing it. A come point or fixed pass line
// goes back to its booked amount; for the don't bets, 150 asked over 100 booked becomes 100.
void CCrapsServerPlayer::KeepBookedPositions(TJzTenths* bets) const
{
    for (long i = 0; i < kJzPositions; ++i)
        if (!MayChange(i, bets[i]))
            bets[i] = IsComePoint(i) || i == kJzPassLine ? book.bets[i] : std::min(bets[i], book.bets[i]);
}

long CCrapsServerPlayer::GetIncomingBets()
{
    static const char* const kWho = "CCrapsServerPlayer::GetIncomingBets:";
    TJzBetRequest request;
    if (!xJzReadBetRequest(*m_table->tableNode->GetRecvKCBL(), &request))
        return 0;
    TJzTenths money = 0;
    // The money is the player's cash less the bets on his other seats: cash of 1000 tenths with
    // 300 on another seat leaves 700 for this one.
    if (!m_table->MoneyForSeat(seatIndex, &money, kWho))
        return 0;
    return request.single ? TakeSingle(request, money) : TakeTable(request, money);
}

long CCrapsServerPlayer::TakeSingle(const TJzBetRequest& request, TJzTenths money)
{
    const long i = request.index;
    // MayChange is asked only when the amount was readable, as it compares that amount with the
    // book.
    long valid = request.amountOk && MayChange(i, request.amount);
    if (valid) {
        // The limits judge the whole table, so the new amount is tried in a copy; a refusal leaves
        // the book as it was.
        TJzTenths trial[kJzPositions];
        std::copy(std::begin(book.bets), std::end(book.bets), trial);
        trial[i] = request.amount;
        TJzTenths total = 0;
        valid = m_table->limits.CheckBets(
            trial, book.oldBets, money, m_table->comeOutRoll, m_table->point, m_table->OldSum(), &total, 0, 0);
        if (valid)
            book.bets[i] = request.amount;
    }
    // The answer goes out on refusal too, with the amount then booked, so clients fall back to the
    // bet that stands.
    return SendTableToPlayers(1, valid, i);
}

long CCrapsServerPlayer::TakeTable(const TJzBetRequest& request, TJzTenths money)
{
    CCrapsLimits& limits = m_table->limits;
    TJzTenths bets[kJzPositions];
    std::copy(std::begin(request.table), std::end(request.table), bets);
    // Must come before the check, so that the limits and the total are worked out on the positions
    // as they will really stand.
    KeepBookedPositions(bets);
    const long comeOut = m_table->comeOutRoll;
    const long point = m_table->point;
    const long sum = m_table->OldSum();
    TJzTenths total = 0;
    long success = 1;
    if (!limits.CheckBets(bets, book.oldBets, money, comeOut, point, sum, &total, request.final, 0)) {
        limits.CheckAndFixBets(bets, book.oldBets, money, comeOut, point, sum, &total, request.final);
        // The corrected table is checked again and total is filled anew. If this still fails but
        // total is 650 against money of 700, the table is booked below, yet betFlag stays 0.
        success = limits.CheckBets(bets, book.oldBets, money, comeOut, point, sum, &total, request.final, 0);
    }
    // Every bet that stands is settled on the coming roll, final or not: a
    // table the money still does not cover after its correction is not
    // taken, and the seat keeps the bets it had.
    if (success || total <= money)
        std::copy(bets, bets + kJzPositions, book.bets);
    // An empty final table is what a client sends when its bet time runs
    // out: the seat sat the round out, and its idle rounds count on.
    betFlag = success && total > 0 ? request.final : 0;
    if (request.final)
        book.working = request.working;
    if (!m_table->SetBetFlag(seatIndex, betFlag))
        return 0;
    // Sends the booked table, not the requested one, so a refused or corrected request is put
    // right at the clients.
    return SendWholeTable(1, success, request.final);
}

// --- table messages ---------------------------------------------------------------------

long CCrapsServerPlayer::AddTable(const char* item, const char* lengthItem, const TJzTenths* table, const char* who)
{
    CCommNode* node = m_table->tableNode;
    char text[kJzTableTextSize];
    // A length of 0 means the text could not be made, and nothing is added to the node.
    const long length = xJzEncodeTable(table, text, sizeof(text));
    if (!length)
        return 0;
    if (!node->NewItem(item, KSTRING, text, KEND))
        return xErrorf("%s NewItem '%s' failed", who, item);
    if (!node->NewItem(lengthItem, KLONG, length, KEND))
        return xErrorf("%s NewItem '%s' failed", who, lengthItem);
    return 1;
}

long CCrapsServerPlayer::SendWholeTable(long ownPacket, long success, long final)
{
    static const char* const kWho = "CCrapsServerPlayer::SendWholeTable:";
    return m_table->SendSeatInfo(seatIndex, "JzPlayerTableInfo", ownPacket, success, kWho, [&](CCommNode* node) {
        if (!node->NewItem("FinalFlag", KLONG, final, KEND))
            return xErrorf("%s NewItem 'FinalFlag' failed", kWho);
        return AddTable("Table", "TableLen", book.bets, kWho);
    });
}

long CCrapsServerPlayer::SendOldTableToPlayers(long ownPacket, long success)
{
    static const char* const kWho = "CCrapsServerPlayer::SendOldTableToPlayers:";
    return m_table->SendSeatInfo(seatIndex, "JzPlayerTableInfo", ownPacket, success, kWho, [&](CCommNode*) {
        return AddTable("Table", "TableLen", book.bets, kWho) && AddTable("OldTable", "OldTableLen", book.oldBets, kWho)
            ? 1L
            : 0L;
    });
}

long CCrapsServerPlayer::SendTableToPlayers(long ownPacket, long success, long position)
{
    static const char* const kWho = "CCrapsServerPlayer::SendTableToPlayers:";
    return m_table->SendSeatInfo(seatIndex, "JzPlayerTableInfo", ownPacket, success, kWho, [&](CCommNode* node) {
        // The amount is read from the book after the decision, not from the request.
        if (!node->NewItem("index", KLONG, position, KDOUBLE, xJzAmount(book.bets[position]), KEND))
            return xErrorf("%s NewItem 'index' failed", kWho);
        return 1L;
    });
}

// Adds the seat's chunk only; the caller opens the packet beforehand and sends it afterwards.
long CCrapsServerPlayer::SendWin()
{
    static const char* const kWho = "CCrapsServerPlayer::SendWin:";
    CCommNode* node = m_table->tableNode;
    if (!m_table->SendEnterPlayerData(node, seatIndex, PlayerId(), "JzPlayerWin"))
        return xErrorf("%s SendEnterPlayerData failed", kWho);
    if (!node->NewItem("WinAmount", KDOUBLE, xJzAmount(book.winAmount), KEND))
        return xErrorf("%s NewItem 'WinAmount' failed", kWho);
    if (!node->NewItem("LooseAmount", KDOUBLE, xJzAmount(book.looseAmount), KEND))
        return xErrorf("%s NewItem 'LooseAmount' failed", kWho);
    if (!AddTable("Table", "TableLen", book.wins, kWho))
        return 0;
    if (!m_table->SendExitPlayerData(node))
        return xErrorf("%s SendExitPlayerData failed", kWho);
    return 1;
}

// --- the game store -----------------------------------------------------------------

long CCrapsServerPlayer::Store()
{
    CCrapsServerTable& t = *m_table;
    long ok = 1;
    // The values are stored without names, so Restore must read the tables in this same sequence:
    // bets, oldBets, wins. A failed add clears ok but does not stop the loop.
    for (const TJzTenths* table : { book.bets, book.oldBets, book.wins })
        for (long i = 0; i < kJzPositions; ++i)
            ok &= t.SSAddDouble(xJzAmount(table[i]));
    for (const long* flags : { book.comeFlags, book.dontComeFlags })
        for (long n = 0; n < 13; ++n)
            ok &= t.SSAddLong(flags[n]);
    ok &= t.SSAddLong(betFlag);
    ok &= t.SSAddDouble(xJzAmount(book.winAmount)) & t.SSAddDouble(xJzAmount(book.looseAmount));
    ok &= t.SSAddLong(book.chipsToMove);
    return ok ? 1 : 0;
}

long CCrapsServerPlayer::Restore()
{
    CCrapsServerTable& t = *m_table;
    // Reading goes into a copy, which keeps the seat index and table pointer and leaves the live
    // record untouched until everything has passed.
    CCrapsServerPlayer read(*this);
    bool good = true;
    const auto amount = [&](TJzTenths* out, TJzTenths most, bool code) {
        double value = 0;
        good &= t.SSGetDouble(&value) != 0;
        // Win tables hold codes beside amounts, so these three negatives are taken as they are;
        // for bets and sums code is false and they go through the amount check.
        if (code && (value == -1 || value == -2 || value == -3))
            *out = static_cast<TJzTenths>(value);
        else
            good &= xJzToTenths(value, most, out) != 0;
    };
    const auto flag = [&](long* out, long most) {
        good &= t.SSGetLong(out) != 0;
        // A value out of range marks the record as damaged, for example a come flag of 2.
        good &= *out >= 0 && *out <= most;
    };
    for (long i = 0; i < kJzPositions; ++i)
        amount(&read.book.bets[i], kJzMaxTravelTenths, false);
    for (long i = 0; i < kJzPositions; ++i)
        amount(&read.book.oldBets[i], kJzMaxTravelTenths, false);
    for (long i = 0; i < kJzPositions; ++i)
        amount(&read.book.wins[i], kJzMaxTravelTenths, true);
    for (long* flags : { read.book.comeFlags, read.book.dontComeFlags })
        for (long n = 0; n < 13; ++n)
            flag(&flags[n], 1);
    flag(&read.betFlag, 1);
    amount(&read.book.winAmount, kMostStored, false);
    amount(&read.book.looseAmount, kMostStored, false);
    // A position adds at most 2 to the chips to move, so 66 positions give an upper limit of 132.
    flag(&read.book.chipsToMove, 2 * kJzPositions);
    if (!good)
        return xErrorf("CCrapsServerPlayer::Restore: the stored record of seat %ld is damaged", seatIndex);
    *this = read;
    return 1;
}
