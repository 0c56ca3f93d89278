/*
 * Works out what a bet wins or loses on a roll and how a seat's book changes with it. WinValue
 * judges one position without touching the book and answers a payment or a mark for lost, returned
 * or undecided. CalcWin collects these answers first, then stores the old table, updates the come
 * flags, clears settled bets and moves come bets to the number rolled. MaxReturn reads the same
 * pay tables for the largest payment per stake, from which CCrapsLimits derives its bounds.
 */
#include "CCrapsRules.h"

namespace {

bool IsPointNumber(long sum)
{
    return CCrapsRules::PointOffset(sum) >= 0;
}

// A stake given back with the winnings a factor of it, rounded down.
TJzTenths StakeAnd(TJzTenths stake, TJzRatio winnings)
{
    // A stake of 55 tenths with winnings of 1/2 gives 55 + 27 = 82.
    return stake + CCrapsRules::RoundDownToTenth(stake, winnings);
}

TJzRatio OnePlus(TJzRatio r)
{
    // Turns winnings into a payment with the stake included: 3/2 becomes 5/2.
    return { r.den + r.num, r.den };
}

TJzRatio Larger(TJzRatio a, TJzRatio b)
{
    // Compares by cross-multiplying, which needs positive denominators: 3/2 against 7/5 is 15
    // against 14.
    return a.num * b.den >= b.num * a.den ? a : b;
}

const TJzOneRoll* FindOneRoll(long position)
{
    for (const TJzOneRoll& bet : kJzOneRolls)
        if (bet.position == position)
            return &bet;
    return nullptr;
}

const TJzHardWay* FindHardWay(long position)
{
    for (const TJzHardWay& bet : kJzHardWays)
        if (bet.position == position)
            return &bet;
    return nullptr;
}

// A bet that works on this roll only when it is not a come-out roll or the
// seat lets it work then: the decision, or no decision.
TJzTenths IfWorking(bool working, TJzTenths decision)
{
    return working ? decision : kJzNoDecision;
}

} // namespace

long CCrapsRules::GetRollCode(long die1, long die2)
{
    // The codes leave a gap after the sums 4, 6, 8 and 10 for the same sum thrown as a pair: 1 and
    // 3 give 3, 2 and 2 give 4.
    static const long kCodes[13] = { 0, 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15 };
    const long sum = die1 + die2;
    // Must come before the table is read, as the sum of bad dice can lie outside it.
    if (die1 < 1 || die1 > 6 || die2 < 1 || die2 > 6)
        return 0;
    const bool hard = die1 == die2 && (sum == 4 || sum == 6 || sum == 8 || sum == 10);
    return kCodes[sum] + (hard ? 1 : 0);
}

TJzRatio CCrapsRules::GetTrueOddsFactor(long number)
{
    const long offset = PointOffset(number);
    return offset < 0 ? TJzRatio { 0, 1 } : kJzTrueOddsFactor[offset];
}

TJzTenths CCrapsRules::RoundDownToTenth(TJzTenths stake, TJzRatio factor)
{
    // Stakes and factors are never negative: the quotient is the floor.
    return stake * factor.num / factor.den;
}

long CCrapsRules::PointOffset(long number)
{
    // The offset also indexes the pay tables of the point groups, so their rows must follow the
    // order of kJzPointNumbers.
    for (long offset = 0; offset < kJzPointCount; ++offset)
        if (kJzPointNumbers[offset] == number)
            return offset;
    return -1;
}

long CCrapsRules::ComePointOf(long number)
{
    const long offset = PointOffset(number);
    return offset < 0 ? -1 : kJzComePoint + offset;
}

TJzTenths CCrapsRules::WinValue(const TJzSeatBook& book, long position, const TJzRoll& roll)
{
    const TJzTenths stake = book.bets[position];
    const long s = roll.Sum();
    const bool comeOut = roll.comeOut != 0;
    const long pointOffset = PointOffset(roll.point);
    const TJzTenths even = RoundDownToTenth(stake, kJzEvenMoney);

    if (const TJzOneRoll* bet = FindOneRoll(position)) {
        // Entries with sum 0 are unused. A one-roll bet never stays on the table: without a
        // matching sum it is lost.
        for (const TJzSumPay& win : bet->wins)
            if (win.sum != 0 && win.sum == s)
                return RoundDownToTenth(stake, win.pays);
        return kJzLost;
    }
    if (const TJzHardWay* bet = FindHardWay(position)) {
        const bool working = !comeOut || book.working.hard;
        // Only the pair wins: for the number 8, 4 and 4 pays, 5 and 3 loses, and so does a 7.
        // While the bet is not working it stands through all of these.
        if (s == bet->number && roll.die1 == roll.die2)
            return IfWorking(working, RoundDownToTenth(stake, bet->pays));
        if (s == bet->number || s == 7)
            return IfWorking(working, kJzLost);
        return kJzNoDecision;
    }

    switch (position) {
    case kJzPassLine:
        if (comeOut)
            return s == 7 || s == 11 ? even : s == 2 || s == 3 || s == 12 ? kJzLost : kJzNoDecision;
        return s == roll.point ? even : s == 7 ? kJzLost : kJzNoDecision;
    case kJzPassOdds:
        if (comeOut || pointOffset < 0)
            return kJzNoDecision;
        // Without a pass line bet under them the odds stay undecided on the point, but a 7 takes
        // them either way.
        if (s == roll.point && book.bets[kJzPassLine] > 0)
            return RoundDownToTenth(stake, kJzTrueOddsReturn[pointOffset]);
        return s == 7 ? kJzLost : kJzNoDecision;
    case kJzDontPass:
        // On a come-out 2 the pass line loses, yet the don't pass does not win: the bet just
        // stands.
        if (comeOut)
            return s == 3 || s == 12 ? even : s == 7 || s == 11 ? kJzLost : kJzNoDecision;
        return s == 7 ? even : s == roll.point ? kJzLost : kJzNoDecision;
    case kJzDontPassOdds:
        if (comeOut || pointOffset < 0)
            return kJzNoDecision;
        if (s == 7 && book.bets[kJzDontPass] > 0)
            return StakeAnd(stake, kJzLaidOddsWin[pointOffset]);
        return s == roll.point ? kJzLost : kJzNoDecision;
    case kJzCome:
        if (comeOut)
            return kJzNoDecision;
        return s == 7 || s == 11 ? even : s == 2 || s == 3 || s == 12 ? kJzLost : kJzNoDecision;
    case kJzDontCome:
        if (comeOut)
            return kJzNoDecision;
        return s == 3 || s == 12 ? even : s == 7 || s == 11 ? kJzLost : kJzNoDecision;
    case kJzBig6:
    case kJzBig8: {
        const long number = position == kJzBig6 ? 6 : 8;
        return s == number ? even : s == 7 ? kJzLost : kJzNoDecision;
    }
    default:
        break;
    }

    const long start = xJzGroupStart(position);
    if (start < 0)
        return kJzNoDecision;
    const long offset = position - start;
    const long n = kJzPointNumbers[offset];
    switch (start) {
    case kJzComePoint:
        // The flag is indexed by the number itself and set by CalcWin when a come bet moves here;
        // without it no roll decides the bet.
        if (!book.comeFlags[n])
            return kJzNoDecision;
        return s == n ? even : s == 7 ? kJzLost : kJzNoDecision;
    case kJzComeOdds: {
        if (!book.comeFlags[n] || (s != n && s != 7))
            return kJzNoDecision;
        // Odds that do not work on a come-out roll go back to the player.
        if (comeOut && !book.working.comeOdds)
            return kJzReturned;
        return s == n ? RoundDownToTenth(stake, kJzTrueOddsReturn[offset]) : kJzLost;
    }
    case kJzDontComePoint:
        if (!book.dontComeFlags[n])
            return kJzNoDecision;
        return s == n ? kJzLost : s == 7 ? even : kJzNoDecision;
    case kJzDontComeOdds:
        // Unlike the come odds, these have no working switch and are decided on a come-out roll
        // too.
        if (!book.dontComeFlags[n])
            return kJzNoDecision;
        return s == n ? kJzLost : s == 7 ? StakeAnd(stake, kJzLaidOddsWin[offset]) : kJzNoDecision;
    case kJzPlace: {
        const bool working = !comeOut || book.working.place;
        return s == n ? IfWorking(working, RoundDownToTenth(stake, kJzPlaceReturn[offset]))
            : s == 7  ? IfWorking(working, kJzLost)
                      : kJzNoDecision;
    }
    case kJzBuy: {
        // Switched off on a come-out roll, the bet neither wins on its number nor loses on a 7.
        const bool working = !comeOut || book.working.buy;
        return s == n ? IfWorking(working, StakeAnd(stake, kJzBuyWin[offset]))
            : s == 7  ? IfWorking(working, kJzLost)
                      : kJzNoDecision;
    }
    case kJzLay:
        return s == 7 ? StakeAnd(stake, kJzLayWin[offset]) : s == n ? kJzLost : kJzNoDecision;
    default:
        return kJzNoDecision;
    }
}

void CCrapsRules::CalcWin(TJzSeatBook& book, const TJzRoll& roll)
{
    const long s = roll.Sum();
    book.chipsToMove = 0;
    // All answers are taken before any bet is cleared, because WinValue looks at the line bet when
    // it judges the odds on it.
    for (long i = 0; i < kJzPositions; ++i)
        book.wins[i] = book.bets[i] > 0 ? WinValue(book, i, roll) : 0;
    for (long i = 0; i < kJzPositions; ++i)
        book.oldBets[i] = book.bets[i];

    // Runs after the wins, which need the flags from before this roll, and before the come bets
    // are cleared or moved, since the new flags are read from them.
    if (IsPointNumber(s) && !roll.comeOut) {
        book.comeFlags[s] = book.bets[kJzCome] > 0 ? 1 : 0;
        book.dontComeFlags[s] = book.bets[kJzDontCome] > 0 ? 1 : 0;
    } else if (s == 7) {
        for (long n = 0; n < 13; ++n)
            book.comeFlags[n] = book.dontComeFlags[n] = 0;
    }

    book.winAmount = 0;
    book.looseAmount = 0;
    for (long i = 0; i < kJzPositions; ++i) {
        const TJzTenths win = book.wins[i];
        if (win > 0) {
            book.chipsToMove += 2;
            // The stake is added to looseAmount on a win too, so the difference of the two sums is
            // the net result: 50 paid with 100 adds 100 and 50.
            book.winAmount += win;
            book.looseAmount += book.bets[i];
            book.bets[i] = 0;
        } else if (win == kJzLost) {
            book.chipsToMove += 1;
            book.looseAmount += book.bets[i];
            book.bets[i] = 0;
        } else if (win == kJzReturned) {
            // The stake goes back to the player: it leaves this book as it
            // leaves the client's table.
            book.chipsToMove += 1;
            book.bets[i] = 0;
        }
    }

    const long target = ComePointOf(s);
    // Runs after settling, so a come bet that this roll decided is already 0 and is skipped. A
    // come bet of 50 on a roll of 6 becomes 50 on the come point of 6; a don't come bet goes to
    // the same offset in its own group.
    if (target >= 0) {
        for (const long from : { kJzCome, kJzDontCome }) {
            if (book.bets[from] <= 0)
                continue;
            const long to = target + (from == kJzDontCome ? kJzDontComePoint - kJzComePoint : 0);
            book.bets[to] += book.bets[from];
            book.bets[from] = 0;
        }
    }
}

TJzRatio CCrapsRules::MaxReturn(long position)
{
    if (const TJzOneRoll* bet = FindOneRoll(position)) {
        TJzRatio most = { 0, 1 };
        for (const TJzSumPay& win : bet->wins)
            if (win.sum != 0)
                most = Larger(most, win.pays);
        return most;
    }
    if (const TJzHardWay* bet = FindHardWay(position))
        return bet->pays;
    const long start = xJzGroupStart(position);
    const long offset = start < 0 ? 0 : position - start;
    switch (start) {
    // The Return tables hold whole payments and the Win tables only the winnings, so the latter
    // need OnePlus, as they need StakeAnd in WinValue.
    case kJzComeOdds:
        return kJzTrueOddsReturn[offset];
    case kJzDontComeOdds:
        return OnePlus(kJzLaidOddsWin[offset]);
    case kJzPlace:
        return kJzPlaceReturn[offset];
    case kJzBuy:
        return OnePlus(kJzBuyWin[offset]);
    case kJzLay:
        return OnePlus(kJzLayWin[offset]);
    default:
        break;
    }
    if (position != kJzPassOdds && position != kJzDontPassOdds)
        return kJzEvenMoney;
    TJzRatio most = { 0, 1 };
    // The point is not known here, so the line odds take the largest payment over all points.
    for (long o = 0; o < kJzPointCount; ++o)
        most = Larger(most, position == kJzPassOdds ? kJzTrueOddsReturn[o] : OnePlus(kJzLaidOddsWin[o]));
    return most;
}
