/*
 * Turns a final hand into a win id and a win id into coins; the id is the row of kQfPays, so poker
 * categories and table rows must keep the same numbering.
 */
#include "xVideoPokerRules.h"

#include "GameTables.h"
#include "common/cards/CPokerCalc.h"
#include "corekit/xErrorf.h"

long xQfEvaluateHand(CPokerCalc& calc, const long* hand)
{
    cardarray five[kQfHandCards];
    for (long i = 0; i < kQfHandCards; ++i) {
        if (hand[i] < 0 || hand[i] >= kQfDeckCards)
            return kQfWinNone;
        // Id 23 gives 23 / 13 = 1 and 23 % 13 = 10, a jack; value 0 is the ace.
        five[i] = { static_cast<int32_t>(hand[i] / 13), static_cast<int32_t>(hand[i] % 13) };
    }
    long category = 0;
    calc.BestHand(five, kQfHandCards, &category, 0);
    if (category == kPokerHighCard || category == kPokerNothing)
        return kQfWinNone;
    if (category != kPokerPair)
        return category;
    // A pair pays from jacks up, aces included.
    for (long i = 0; i < kQfHandCards; ++i)
        for (long j = i + 1; j < kQfHandCards; ++j)
            if (five[i].value == five[j].value && (five[i].value >= 10 || five[i].value == 0))
                return kQfWinJacksOrBetter;
    // Only a low pair gets here, such as two tens with value 9.
    return kQfWinNone;
}

long xQfWonCoins(long winId, long coins)
{
    if (winId < 0 || winId >= kQfWinIds)
        return xErrorf("%s", "CQFServerMachine::GetWonCoins(), illegal winID!");
    if (coins < 1 || coins > kQfMaxBet)
        return xErrorf("%s", "CQFServerMachine::GetWonCoins(), illegal bet!");
    // Bets start at 1 but columns at 0, so 3 coins read column 2.
    return kQfPays[winId][coins - 1];
}
