/*
 * Works out hands, the dealer's qualification and the payouts from its arguments alone, keeping no
 * state between calls. Evaluate turns card ids into a TVqHand, Compare sets two of these against
 * each other, and CallWin turns the outcome into gross amounts. JackpotWin needs only the
 * category, as the side bet does not depend on the dealer.
 */
#include "CCaribbeanPokerRules.h"

#include <cmath>

#include "common/cards/CPokerCalc.h"
#include "common/core/xMoney.h"

double xVqCents(double amount)
{
    return xCents(amount);
}

namespace {

constexpr long kAce = 0;
constexpr long kKing = 12;

// Ranks with the ace highest, for the qualification.
long Rank(long value)
{
    // Card values run from 0 for the ace to 12 for the king, so the ace is lifted to 13.
    return value == kAce ? 13 : value;
}

} // namespace

long CCaribbeanPokerRules::Evaluate(CPokerCalc& calc, const long* cards, TVqHand* hand, long* sorted, long* qualifies)
{
    cardarray given[kVqHandCards];
    for (long i = 0; i < kVqHandCards; ++i) {
        if (cards[i] < 0 || cards[i] >= kVqDeckCards)
            return 0;
        // An id is suit * 13 + value: 25 is suit 1, value 12, a king.
        given[i] = { static_cast<int32_t>(cards[i] / 13), static_cast<int32_t>(cards[i] % 13) };
    }
    long category = 0;
    const long score = calc.BestHand(given, kVqHandCards, &category, 0);
    // Score and category both 0 mean the evaluator found no hand; either alone may be 0.
    if (score == 0 && category == 0)
        return 0;
    hand->category = category;
    hand->score = score;
    hand->kicker = calc.GetRestValue();
    if (!sorted && !qualifies)
        return 1;
    cardarray order[CPokerCalc::kMaxCards];
    const long count = calc.GetSortedCards(order);
    if (count != kVqHandCards)
        return 0;
    // The evaluator puts the most significant card first, so the order is reversed: order[0] lands
    // in sorted[4].
    if (sorted)
        for (long i = 0; i < kVqHandCards; ++i)
            sorted[kVqHandCards - 1 - i] = order[i].suit * 13 + order[i].value;
    if (qualifies)
        *qualifies = Qualifies(category, order[0].value, order[1].value) ? 1 : 0;
    return 1;
}

bool CCaribbeanPokerRules::Qualifies(long category, long highest, long second)
{
    if (category >= WIN_PAIR)
        return true;
    return Rank(highest) == Rank(kAce) && Rank(second) == Rank(kKing);
}

EVqOutcome CCaribbeanPokerRules::Compare(const TVqHand& seat, const TVqHand& dealer, bool dealerQualifies)
{
    // This comes before the hands are compared, so even a seat with the weaker hand gets this
    // outcome.
    if (!dealerQualifies)
        return EVqOutcome::DealerNotQualified;
    if (seat.score != dealer.score)
        return seat.score > dealer.score ? EVqOutcome::SeatAhead : EVqOutcome::DealerAhead;
    if (seat.kicker != dealer.kicker)
        return seat.kicker > dealer.kicker ? EVqOutcome::SeatAhead : EVqOutcome::DealerAhead;
    return EVqOutcome::Tie;
}

TVqCallWin CCaribbeanPokerRules::CallWin(EVqOutcome outcome, long category, double ante, double payoutLimit)
{
    const double a = xVqCents(ante);
    TVqCallWin win;
    switch (outcome) {
    case EVqOutcome::DealerNotQualified:
        win = { 2 * a, 2 * a, kVqWinWon };
        break;
    case EVqOutcome::SeatAhead: {
        const long pays = category >= 0 && category < kVqCategories ? kVqCallPays[category] : 0;
        // With ante 10 and a pay of 50 to 1, anteWin is 20 and betWin 20 + 20 * 50 = 1020.
        win = { 2 * a, 2 * a + 2 * a * static_cast<double>(pays), kVqWinWon };
        break;
    }
    case EVqOutcome::DealerAhead:
        win = { 0, 0, kVqWinLost };
        break;
    case EVqOutcome::Tie:
        // A tie pays as a win, ante and call 1 to 1: a rule of this game.
        win = { 2 * a, 4 * a, kVqWinTie };
        break;
    }
    const double limit = xVqCents(payoutLimit);
    // The stakes are 3 * a, and the whole cut falls on the call. In the example above the net is
    // 20 + 1020 - 30 = 1010; a limit of 500 makes betWin 500 - 10 + 20 = 510, a net of 500.
    if (limit > 0 && win.anteWin + win.betWin - 3 * a > limit)
        win.betWin = limit - (win.anteWin - a) + 2 * a;
    win.anteWin = xVqCents(win.anteWin);
    win.betWin = xVqCents(win.betWin);
    return win;
}

double CCaribbeanPokerRules::JackpotWin(long category, double jackpotSize, const TVqJackpotValues& values)
{
    if (category < 0 || category >= kVqCategories)
        return 0;
    switch (kVqJackpotWins[category]) {
    case EVqJackpotWin::None:
        return 0;
    case EVqJackpotWin::Flush:
        return xVqCents(values.winFlush);
    case EVqJackpotWin::FullHouse:
        return xVqCents(values.winFullHouse);
    case EVqJackpotWin::FourOfAKind:
        return xVqCents(values.winFourOfAKind);
    // The small addend keeps a product such as 123455.9999999 cents from losing a cent to binary
    // rounding.
    case EVqJackpotWin::Tenth:
        // Cut to the cent, so the share is never more than the jackpot holds.
        return std::floor(jackpotSize * kVqJackpotShare * 100.0 + 1e-6) / 100.0;
    case EVqJackpotWin::Whole:
        return xVqCents(jackpotSize);
    }
    return 0;
}
