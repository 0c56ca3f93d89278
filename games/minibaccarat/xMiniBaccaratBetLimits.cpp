/*
 * Turns the nine numbers of a bet level into named limits and measures a seat's three bets against
 * them. CheckBetLimits judges without touching the bets and words the first broken limit through
 * FormatLimitText, while TrimBetsToLimits repairs silently by zeroing bets. Both take the bets as
 * real amounts, so xZqtBetsAreAmounts has to pass first.
 */
#include "xMiniBaccaratBetLimits.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "common/core/xMoney.h"

TZqtTableLimits TZqtTableLimits::FromLevel(const long* level)
{
    TZqtTableLimits limits;
    // The pointers stand in index order, so level[0] lands in minTable and level[8] in maxTie. The
    // assert below pins only the two ends, so a swap in the middle would still compile.
    double* const fields[kZqtLimitsPerLevel] = { &limits.minTable, &limits.maxTable, &limits.minPlayer,
        &limits.maxPlayer, &limits.minBanker, &limits.maxBanker, &limits.minLoneTie, &limits.minTie, &limits.maxTie };
    static_assert(kZqtMinTable == 0 && kZqtMaxTie == kZqtLimitsPerLevel - 1, "the level's order");
    for (long i = 0; i < kZqtLimitsPerLevel; ++i)
        *fields[i] = static_cast<double>(level[i]);
    return limits;
}

long CheckBetLimits(const TZqtBets& given, double cash, const TZqtTableLimits& l, long final, const char** text)
{
    const double tie = xCents(given.tie);
    const double banker = xCents(given.banker);
    const double player = xCents(given.player);
    const double total = xCents(tie + banker + player);
    // Row order decides which refusal is shown. A spot left at 0 skips its own minimum, but the
    // total has no such exemption, so an empty final bet fails any table minimum above 0. With
    // minTie 5 and minLoneTie 10, a tie of 5 on its own passes the first and is refused by the
    // second.
    const struct {
        bool broken;
        const char* text;
        double shown;
    } kTests[] = {
        { banker > xCents(l.maxBanker), "The maximum banker bet is $", l.maxBanker },
        { player > xCents(l.maxPlayer), "The maximum player bet is $", l.maxPlayer },
        { tie > xCents(l.maxTie), "The maximum tie bet is $", l.maxTie },
        { final && tie > 0 && tie < xCents(l.minTie), "The minimum tie bet is $", l.minTie },
        { final && banker > 0 && banker < xCents(l.minBanker), "The minimum banker bet is $", l.minBanker },
        { final && player > 0 && player < xCents(l.minPlayer), "The minimum player bet is $", l.minPlayer },
        { final && tie > 0 && banker < xCents(l.minBanker) && player < xCents(l.minPlayer)
                && tie < xCents(l.minLoneTie),
            "The minimum lone tie bet is $", l.minLoneTie },
        { final && total < xCents(l.minTable), "The table minimum is $", l.minTable },
        { total > xCents(l.maxTable), "The table maximum is $", l.maxTable },
        { total > xCents(cash), "Not enough money $", cash },
    };
    for (const auto& test : kTests) {
        if (test.broken) {
            if (text)
                *text = FormatLimitText(test.text, test.shown);
            return 0;
        }
    }
    // Clears the caller's pointer so that no refusal from an earlier check lingers.
    if (text)
        *text = nullptr;
    return 1;
}

// Table limits and cash are not looked at, so trimmed bets can still fail CheckBetLimits.
long TrimBetsToLimits(TZqtBets* bets, const TZqtTableLimits& l)
{
    const auto below = [](double bet, double limit) { return xCents(bet) < xCents(limit); };
    const auto above = [](double bet, double limit) { return xCents(bet) > xCents(limit); };
    if (below(bets->player, l.minPlayer))
        bets->player = 0;
    if (below(bets->banker, l.minBanker))
        bets->banker = 0;
    if (below(bets->tie, l.minTie))
        bets->tie = 0;
    if (above(bets->player, l.maxPlayer))
        bets->player = 0;
    if (above(bets->banker, l.maxBanker))
        bets->banker = 0;
    if (above(bets->tie, l.maxTie))
        bets->tie = 0;
    // Has to run last: a banker bet zeroed above for passing its maximum can leave the tie alone,
    // which then needs minLoneTie.
    if (bets->tie > 0 && below(bets->tie, l.minLoneTie) && below(bets->banker, l.minBanker)
        && below(bets->player, l.minPlayer))
        bets->tie = 0;
    return 1;
}

const char* FormatLimitText(const char* text, double amount)
{
    static char s_buffer[256];
    // Rounding comes before the whole test, so 25 prints as "25" and 2.5 as "2.50".
    const double cents = xCents(amount);
    const bool whole = cents == std::trunc(cents);
    std::snprintf(s_buffer, sizeof(s_buffer), whole ? "%s%0.0lf" : "%s%0.2lf", text ? text : "", cents);
    return s_buffer;
}

bool xZqtBetsAreAmounts(const TZqtBets& bets)
{
    // NaN is not below 0 either, so only the isfinite test stops it.
    for (double bet : { bets.tie, bets.banker, bets.player })
        if (!std::isfinite(bet) || bet < 0 || !xOnChipGrid(bet, kZqtBetUnit))
            return false;
    return true;
}
