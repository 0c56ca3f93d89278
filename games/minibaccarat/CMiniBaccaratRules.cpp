/*
 * Draws a baccarat coup from a shoe, decides the third cards, names the winner and works out the
 * money. DealCoup fills the hands using HandTotal and the two drawing rules; Outcome then compares
 * the finished hands, and its result selects the branch in Settle. Nothing is kept between calls:
 * the shoe and the coup belong to the caller.
 */
#include "CMiniBaccaratRules.h"

#include <cmath>
#include <initializer_list>

#include "CMiniBaccaratShoe.h"
#include "common/core/xMoney.h"

long BaccaratCardValue(long card)
{
    // The remainder by 13 gives the rank, so card 13 is an ace again (0 + 1 = 1) and card 12 gives
    // 13, which is capped.
    const long value = card % 13 + 1;
    return value > kZqtTenValue ? kZqtTenValue : value;
}

long CMiniBaccaratRules::HandTotal(const long* cards, long count)
{
    long sum = 0;
    // A negative entry is an empty place, so a two-card hand can be passed with all three places.
    for (long i = 0; i < count; ++i)
        if (cards[i] >= 0)
            sum += BaccaratCardValue(cards[i]);
    return sum % kZqtTotalModulo;
}

bool CMiniBaccaratRules::PlayerDraws(long playerTotal, long bankerTotal)
{
    if (IsNatural(playerTotal) || IsNatural(bankerTotal))
        return false;
    return playerTotal < kZqtPlayerStandsFrom;
}

bool CMiniBaccaratRules::DecideExtraBankCard(long playerTotal, long bankerTotal, long playerThird)
{
    if (IsNatural(playerTotal) || IsNatural(bankerTotal))
        return false;
    // The player stood: the banker plays as he would, drawing to 5.
    const bool playerStood = playerTotal >= kZqtPlayerStandsFrom;
    // A banker's 6 falls through to the switch, where DealCoup's third of 0 makes him stand.
    if (playerStood && bankerTotal <= 5)
        return true;
    // This is the card's own value, not the player's new total.
    const long t = playerThird;
    switch (bankerTotal) {
    case 0:
    case 1:
    case 2:
        return true;
    case 3:
        return t != 8;
    case 4:
        return t >= 2 && t <= 7;
    case 5:
        return t >= 4 && t <= 7;
    case 6:
        return t == 6 || t == 7;
    default:
        return false;
    }
}

long CMiniBaccaratRules::Outcome(long playerTotal, long bankerTotal)
{
    if (playerTotal == bankerTotal)
        return kZqtWinTie;
    return bankerTotal < playerTotal ? kZqtWinPlayer : kZqtWinBanker;
}

long CMiniBaccaratRules::Outcome(const TZqtCoup& coup)
{
    return Outcome(HandTotal(coup.player, 3), HandTotal(coup.banker, 3));
}

TZqtSettlement CMiniBaccaratRules::Settle(long outcome, const TZqtBets& bets)
{
    TZqtSettlement s;
    switch (outcome) {
    case kZqtWinPlayer:
        s.debit = bets.Total();
        s.paid.player = xCents(bets.player * kZqtPlayerReturns);
        break;
    case kZqtWinBanker:
        s.debit = bets.Total();
        s.paid.banker = xCents(bets.banker * kZqtBankerReturns);
        break;
    case kZqtWinTie:
        // The banker and player bets neither lose nor win: they are not
        // booked at all.
        s.debit = bets.tie;
        s.paid.tie = xCents(bets.tie * kZqtTieReturns);
        break;
    default:
        return s;
    }
    s.debit = xCents(s.debit);
    s.win = s.paid.Total();
    // The whole debit counts, lost side bets included, so a winning bet outweighed by the others
    // gives 0 here.
    s.winAmount = std::fmax(0.0, xCents(s.win - s.debit));
    return s;
}

long CMiniBaccaratRules::DealCoup(CMiniBaccaratShoe& shoe, TZqtCoup* coup)
{
    *coup = TZqtCoup {};
    for (long* card : { &coup->player[0], &coup->player[1], &coup->banker[0], &coup->banker[1] }) {
        *card = shoe.DrawCard();
        // On failure the coup stays partly filled and the cards already drawn are not put back.
        if (*card < 0)
            return 0;
    }
    // Both totals are taken before any third card, because the banker's rule needs the player's
    // two-card total.
    const long p = HandTotal(coup->player, 2);
    const long b = HandTotal(coup->banker, 2);
    long third = 0;
    if (PlayerDraws(p, b)) {
        coup->player[2] = shoe.DrawCard();
        if (coup->player[2] < 0)
            return 0;
        third = BaccaratCardValue(coup->player[2]);
    }
    if (DecideExtraBankCard(p, b, third)) {
        coup->banker[2] = shoe.DrawCard();
        if (coup->banker[2] < 0)
            return 0;
    }
    return 1;
}
