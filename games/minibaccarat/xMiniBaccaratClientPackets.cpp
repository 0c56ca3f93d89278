/*
 * Checks and unpacks what the table sends its clients. Each reader fills local variables, tests
 * them all and writes the caller's struct as its last step, so a refused packet leaves the
 * caller's old values standing. The error text comes from the caller and passes through "%s", so a
 * percent sign in it is plain text.
 */
#include "xMiniBaccaratClientPackets.h"

#include <cmath>

#include "common/core/xMoney.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "xMiniBaccaratBetLimits.h"

namespace {

bool IsCard(long card)
{
    return card == kZqtNoCard || (card >= 0 && card < kZqtDeckCards);
}

// An amount the table pays: finite, not below 0, in whole cents.
bool IsPaidAmount(double amount)
{
    return std::isfinite(amount) && amount >= 0 && amount < 1e12 && xCents(amount) == amount;
}

bool IsHand(const long* cards)
{
    // IsCard lets "no card" pass for all three places, so the first two are tested again; just the
    // third may be empty.
    return IsCard(cards[0]) && IsCard(cards[1]) && IsCard(cards[2]) && cards[0] != kZqtNoCard && cards[1] != kZqtNoCard;
}

} // namespace

long xZqtReadDealCards(CKCBL& packet, TZqtCoup* coup, const char* who)
{
    long cards[6] = { kZqtNoCard, kZqtNoCard, kZqtNoCard, kZqtNoCard, kZqtNoCard, kZqtNoCard };
    if (!packet.GetItem("Cards", KLONGARRAY, 6L, cards, KEND) || !IsHand(cards) || !IsHand(cards + 3))
        return xErrorf("%s", who);
    // The array holds the banker first: cards[0] to cards[2] are his, and cards[4] is the player's
    // second card.
    for (long n = 0; n < 3; ++n) {
        coup->banker[n] = cards[n];
        coup->player[n] = cards[3 + n];
    }
    return 1;
}

long xZqtReadSeatBets(CKCBL& chunk, TZqtBets* bets, const char* who)
{
    TZqtBets read;
    if (!chunk.GetItem("Bet1", KDOUBLE, &read.tie, KEND) || !chunk.GetItem("Bet2", KDOUBLE, &read.banker, KEND)
        || !chunk.GetItem("Bet3", KDOUBLE, &read.player, KEND) || !xZqtBetsAreAmounts(read))
        return xErrorf("%s", who);
    *bets = read;
    return 1;
}

long xZqtReadWinData(CKCBL& chunk, TZqtWinData* data, const char* missing, const char* unpaid)
{
    TZqtWinData read;
    // The range test needs kZqtWinPlayer to be the lowest and kZqtWinTie the highest of the win
    // constants.
    if (!chunk.GetItem("WinAmount", KDOUBLE, &read.winAmount, KEND)
        || !chunk.GetItem("WinCondition", KLONG, &read.winCondition, KEND) || !IsPaidAmount(read.winAmount)
        || read.winCondition < kZqtWinPlayer || read.winCondition > kZqtWinTie)
        return xErrorf("%s", missing);
    if (!chunk.GetItem("Bet1", KDOUBLE, &read.paid.tie, KEND)
        || !chunk.GetItem("Bet2", KDOUBLE, &read.paid.banker, KEND)
        || !chunk.GetItem("Bet3", KDOUBLE, &read.paid.player, KEND) || !IsPaidAmount(read.paid.tie)
        || !IsPaidAmount(read.paid.banker) || !IsPaidAmount(read.paid.player))
        return xErrorf("%s", unpaid);
    *data = read;
    return 1;
}
