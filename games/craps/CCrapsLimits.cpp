/*
 * Judges a seat's bets position by position and can correct them in the same pass. CheckBets
 * applies the minimum and the maxima, then Rule, which compares the new table with that of the
 * last roll; each breach becomes a verdict that says how to correct the bet. LimitStake derives a
 * position's largest bet from the limits alone, and MaxStake and CheckTravel set it against what a
 * table text can carry. m_limits and m_tenths hold the same limits in two units, so SetLimits
 * replaces them together.
 */
#include "CCrapsLimits.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "CCrapsRules.h"
#include "xCrapsTableText.h"

namespace {

double Units(TJzTenths tenths)
{
    return static_cast<double>(tenths) / static_cast<double>(kJzTenthsPerUnit);
}

bool IsComePoint(long position)
{
    return position >= kJzComePoint && position < kJzComePoint + kJzPointCount;
}

// The largest bet whose largest win a table text carries.
TJzTenths TravelStake(long position)
{
    // MaxReturn is the payment per stake, so the bound is divided by it: a bound of 1000 and a
    // return of 5/2 allow a stake of 400.
    const TJzRatio most = CCrapsRules::MaxReturn(position);
    return std::min(kJzMaxTravelTenths, kJzMaxTravelTenths * most.den / most.num);
}

// The limit times a bet, both tenths (a limit of 3 is 30 tenths).
TJzTenths Times(TJzTenths limit, TJzTenths bet)
{
    return limit * bet / kJzTenthsPerUnit;
}

const TJzPropositionLimit* FindPropositionLimit(long position)
{
    for (const TJzPropositionLimit& row : kJzPropositionLimits)
        if (row.position == position)
            return &row;
    return nullptr;
}

} // namespace

CCrapsLimits::CCrapsLimits()
    : m_message {}
    , m_recorded(false)
{
    SetLimits(kJzDefaultLimits);
}

void CCrapsLimits::GetLimits(double* limits) const
{
    std::copy(m_limits, m_limits + kJzLimits, limits);
}

long CCrapsLimits::SetLimits(const double* limits)
{
    TJzTenths tenths[kJzLimits];
    // Converting into a local array first keeps the two member arrays in step when a later value
    // is refused.
    for (long i = 0; i < kJzLimits; ++i)
        if (!xJzToTenths(limits[i], INT32_MAX, &tenths[i]))
            return 0;
    std::copy(limits, limits + kJzLimits, m_limits);
    std::copy(tenths, tenths + kJzLimits, m_tenths);
    return 1;
}

void CCrapsLimits::Record(const char* format, ...)
{
    // Later texts of the same check are dropped, so the order of the Record calls decides what the
    // player reads.
    if (m_recorded)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_message, sizeof(m_message), format, args);
    va_end(args);
    m_recorded = true;
}

CCrapsLimits::TVerdict CCrapsLimits::Refused(EFix fix)
{
    TVerdict verdict;
    verdict.invalid = true;
    verdict.fix = fix;
    return verdict;
}

CCrapsLimits::TVerdict CCrapsLimits::AtMost(TJzTenths bet, TJzTenths bound, const char* text, long number)
{
    TVerdict verdict;
    if (bet <= bound)
        return verdict;
    // A nonzero number needs a text that takes the number before the bound; the format arguments
    // would not match otherwise.
    if (number)
        Record(text, number, Units(bound));
    else
        Record(text, Units(bound));
    verdict.invalid = true;
    return verdict;
}

TJzTenths CCrapsLimits::LimitStake(long position) const
{
    const long start = xJzGroupStart(position);
    const TJzTenths multiple = m_tenths[kJzOddsMultiple];
    // Odds are bounded by the limit of the bet they stand on: a multiple of 3 (30 tenths) and a
    // line limit of 1000 tenths give 3000.
    if (position == kJzPassOdds)
        return Times(multiple, LimitStake(kJzPassLine));
    if (position == kJzDontPassOdds) // the factor of 4 and 10 is the largest
        return Times(multiple, LimitStake(kJzDontPass)) * 2;
    // Come and don't come odds lie 6 positions after the point bet they belong to.
    if (start == kJzComeOdds)
        return Times(multiple, LimitStake(position - 6));
    if (start == kJzDontComeOdds)
        return CCrapsRules::RoundDownToTenth(
            Times(multiple, LimitStake(position - 6)), kJzTrueOddsFactor[position - start]);
    if (start == kJzLay)
        return m_tenths[kJzLayLimit[position - start]];
    if (const TJzPropositionLimit* row = FindPropositionLimit(position))
        return std::min(m_tenths[kJzMaxBet], m_tenths[row->limit]);
    return m_tenths[kJzMaxBet];
}

TJzTenths CCrapsLimits::MaxStake(long position) const
{
    return std::min(LimitStake(position), TravelStake(position));
}

long CCrapsLimits::CheckTravel(long* position, TJzTenths* largest) const
{
    for (long i = 0; i < kJzPositions; ++i) {
        const TJzRatio most = CCrapsRules::MaxReturn(i);
        // MaxStake would not do here: it is already cut to the travel bound, so the test could
        // never fail.
        const TJzTenths stake = LimitStake(i);
        const TJzTenths win = stake > kJzMaxTravelTenths ? stake : stake * most.num / most.den;
        if (stake > kJzMaxTravelTenths || win > kJzMaxTravelTenths) {
            *position = i;
            *largest = win;
            return 0;
        }
    }
    return 1;
}

// Compares the bet now (b), the bet at the last roll (o) and the come bet of that roll (c). The
// amount may change only after a 7 or the position's own number n.
CCrapsLimits::TVerdict CCrapsLimits::ComePointRule(
    long position, const TJzTenths* bets, const TJzTenths* oldBets, long sum) const
{
    const long n = kJzPointNumbers[position - kJzComePoint];
    const TJzTenths b = bets[position];
    const TJzTenths o = oldBets[position];
    const TJzTenths c = oldBets[kJzCome];
    const bool sevenOrN = sum == 7 || sum == n;
    const TVerdict verdict;
    if (b != o && !sevenOrN)
        return Refused(EFix::OldCome);
    if (c == 0) {
        if (b == 0)
            return verdict;
        // No come bet could move in, so an unchanged bet after a 7 or n is one that the roll has
        // already settled.
        if (b == o)
            return sevenOrN ? Refused(EFix::Remove) : verdict;
        return Refused(EFix::Restore);
    }
    if (c != b) {
        if (b == 0)
            return verdict;
        if (b != o)
            return Refused(EFix::Remove);
        return sum == 7 ? Refused(EFix::Remove) : verdict;
    }
    // Here the bet equals the last come bet. With o 0, c 50 and b 50 it passes only if n was
    // rolled and the come bet moved in. With all three at 50, n also passes, as one bet was paid
    // and an equal one took its place; a 7 leaves neither.
    if (b != o)
        return sum == n ? verdict : Refused(EFix::Remove);
    return sum == 7 ? Refused(EFix::Remove) : verdict;
}

CCrapsLimits::TVerdict CCrapsLimits::DontComePointRule(
    long position, const TJzTenths* bets, const TJzTenths* oldBets, long sum) const
{
    const long n = kJzPointNumbers[position - kJzDontComePoint];
    const TJzTenths b = bets[position];
    const TJzTenths o = oldBets[position];
    const TJzTenths d = oldBets[kJzDontCome];
    const TVerdict verdict;
    // The bet can grow only by a don't come bet moving in, which takes a roll of n.
    if (b > o) {
        if (d == 0)
            return Refused(EFix::Restore);
        return sum == n ? verdict : Refused(EFix::Remove);
    }
    // An amount equal to the last don't come bet may be that bet just moved in, so only a 7
    // refuses it. Any other amount is refused after n too, because n settled the old bet.
    if (d != 0 && b == d)
        return sum == 7 ? Refused(EFix::Remove) : verdict;
    return sum == 7 || sum == n ? Refused(EFix::Remove) : verdict;
}

CCrapsLimits::TVerdict CCrapsLimits::Rule(
    long position, const TJzTenths* bets, const TJzTenths* oldBets, long comeOut, long point, long sum)
{
    const TJzTenths b = bets[position];
    const TJzTenths multiple = m_tenths[kJzOddsMultiple];
    const TVerdict verdict;
    switch (position) {
    case kJzPassLine:
    case kJzDontPass: {
        // Outside a come-out roll a line bet stands as it was: the pass line
        // can be neither raised nor taken down, the don't pass only lowered.
        if (comeOut)
            return verdict;
        const TJzTenths o = oldBets[position];
        if (o == 0)
            return Refused(EFix::Remove);
        if (position == kJzPassLine ? b != o : b > o)
            return Refused(EFix::Restore);
        return verdict;
    }
    case kJzPassOdds:
        if (comeOut || bets[kJzPassLine] <= 0)
            return Refused(EFix::Remove);
        return AtMost(b, Times(multiple, bets[kJzPassLine]), kJzMaxPassOddsText);
    case kJzDontPassOdds: {
        if (comeOut || bets[kJzDontPass] <= 0)
            return Refused(EFix::Remove);
        // For 50 tenths, a multiple of 3 and a factor of 3/2 the bound is 150 * 3/2 = 225. A point
        // that is no point number gives the factor 0/1, so the bound is 0 and any odds are
        // refused.
        const TJzRatio factor = CCrapsRules::GetTrueOddsFactor(point);
        return AtMost(
            b, CCrapsRules::RoundDownToTenth(Times(multiple, bets[kJzDontPass]), factor), kJzMaxDontPassOddsText);
    }
    case kJzCome:
    case kJzDontCome:
        return comeOut ? Refused(EFix::Remove) : verdict;
    default:
        break;
    }
    const long start = xJzGroupStart(position);
    switch (start) {
    case kJzComePoint:
        return ComePointRule(position, bets, oldBets, sum);
    case kJzDontComePoint:
        return DontComePointRule(position, bets, oldBets, sum);
    case kJzComeOdds:
        // The bet at position - 6 comes earlier in the loop of CheckBets, so when fixing, the odds
        // are measured against its corrected amount.
        if (bets[position - 6] == 0)
            return Refused(EFix::Remove);
        return AtMost(b, Times(multiple, bets[position - 6]), kJzMaxComeOddsText);
    case kJzDontComeOdds: {
        if (bets[position - 6] == 0)
            return Refused(EFix::Remove);
        const TJzRatio factor = kJzTrueOddsFactor[position - start];
        return AtMost(
            b, CCrapsRules::RoundDownToTenth(Times(multiple, bets[position - 6]), factor), kJzMaxDontComeOddsText);
    }
    case kJzLay: {
        const long offset = position - start;
        return AtMost(b, m_tenths[kJzLayLimit[offset]], kJzMaxLayText, kJzPointNumbers[offset]);
    }
    default:
        break;
    }
    if (const TJzPropositionLimit* row = FindPropositionLimit(position))
        return AtMost(b, m_tenths[row->limit], row->text, row->number);
    return verdict;
}

long CCrapsLimits::CheckBets(TJzTenths* bets, const TJzTenths* oldBets, TJzTenths money, long comeOut, long point,
    long sum, TJzTenths* total, long final, long fix)
{
    m_message[0] = '\0';
    m_recorded = false;
    *total = 0;
    long valid = 1;
    for (long i = 0; i < kJzPositions; ++i) {
        const TJzTenths b = bets[i];
        // A pass line that stood through the last roll is a contract during
        // a point: taking it down is checked like any other change.
        const bool passLineTakenDown = i == kJzPassLine && !comeOut && oldBets[i] > 0;
        // A come point at 0 is still checked, since it may be a bet taken down without a roll that
        // settled it.
        if (b == 0 && !IsComePoint(i) && !passLineTakenDown)
            continue;
        TVerdict verdict;
        if (b < 0) {
            verdict.invalid = true;
        } else {
            if (b > 0) {
                const long minimum = xJzIsOdds(i) ? kJzMinOdds : i < kJzPropositions ? kJzMinBet : kJzMinProposition;
                if (b < m_tenths[minimum]) {
                    Record(minimum == kJzMinOdds   ? kJzMinOddsText
                            : minimum == kJzMinBet ? kJzMinBetText
                                                   : kJzMinPropositionText,
                        Units(m_tenths[minimum]));
                    verdict.invalid = true;
                }
                // Odds and lay bets have their own bounds in Rule; the general maximum could
                // refuse a lay that its own limit allows.
                if (!xJzIsOdds(i) && !xJzIsLay(i) && AtMost(b, m_tenths[kJzMaxBet], kJzMaxBetText).invalid)
                    verdict.invalid = true;
                if (AtMost(b, TravelStake(i), kJzMaxBetText).invalid)
                    verdict.invalid = true;
            }
            const TVerdict rule = Rule(i, bets, oldBets, comeOut, point, sum);
            // The correction of Rule wins over removal: a pass line lowered below the minimum
            // during a point is restored, not cleared.
            if (rule.invalid)
                verdict = rule;
        }
        if (verdict.invalid) {
            valid = 0;
            // Only stays as the message when nothing more specific was recorded; b is still the
            // amount before the correction.
            Record(kJzNotAllowedText, Units(b), kJzPositionNames[i]);
            if (fix)
                bets[i] = verdict.fix == EFix::Restore ? oldBets[i]
                    : verdict.fix == EFix::OldCome     ? oldBets[kJzCome]
                                                       : 0;
        }
        *total += bets[i];
    }
    if (*total > money) {
        valid = 0;
        Record(kJzNoMoneyText, Units(*total));
        if (final && fix) {
            *total = 0;
            // The pass line and come points stay because Rule does not let the player take them
            // back at will. The other bets go, odds included, and the total is summed again to
            // match; the answer stays 0.
            for (long i = 0; i < kJzPositions; ++i) {
                if (i != kJzPassLine && !IsComePoint(i))
                    bets[i] = 0;
                *total += bets[i];
            }
        }
    }
    return valid;
}

long CCrapsLimits::CheckBets(double* bets, const double* oldBets, double money, long comeOut, long point, long sum,
    double* total, long final, long fix)
{
    // Far above every limit, and small enough for the products of the check.
    constexpr TJzTenths kLargest = 1000000000;
    TJzTenths newTenths[kJzPositions];
    TJzTenths oldTenths[kJzPositions];
    for (long i = 0; i < kJzPositions; ++i) {
        // An amount that cannot be converted must not pass for an empty position, so it becomes a
        // refused bet, while such an old bet counts as none.
        if (!xJzToTenths(bets[i], kLargest, &newTenths[i]))
            newTenths[i] = kJzNoDecision;
        if (!xJzToTenths(oldBets[i], kLargest, &oldTenths[i]))
            oldTenths[i] = 0;
    }
    TJzTenths sumTenths = 0;
    const long valid
        = CheckBets(newTenths, oldTenths, xJzCashTenths(money), comeOut, point, sum, &sumTenths, final, fix);
    if (fix)
        for (long i = 0; i < kJzPositions; ++i)
            bets[i] = Units(newTenths[i]);
    *total = Units(sumTenths);
    return valid;
}
