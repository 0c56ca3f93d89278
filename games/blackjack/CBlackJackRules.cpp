/*
 * Decides what a hand may do and how it ends, from totals, card counts and the table's options
 * alone. FinalTotal reduces each side to one total and a blackjack mark, Settle compares two such
 * results and picks an outcome, and PayRow looks that outcome up in the pay table.
 */
#include "CBlackJackRules.h"

#include <algorithm>

bool CBlackJackRules::MayDouble(const CBlackJackHand& hand) const
{
    if (hand.Count() != 2)
        return false;
    if (m_doubleSums.empty())
        return true;
    long high = 0;
    long low = 0;
    hand.Totals(&high, &low);
    const auto listed = [this](long total) {
        return std::find(m_doubleSums.begin(), m_doubleSums.end(), static_cast<uint32_t>(total)) != m_doubleSums.end();
    };
    return listed(high) || listed(low);
}

bool CBlackJackRules::MaySplit(const CBlackJackHand& hand, bool split)
{
    return !split && hand.IsPair();
}

bool CBlackJackRules::DealerStands(long high, long low) const
{
    // Ace, six, ten is 27 or 17 and stands on the low total; ace, five, ten is 26 or 16 and draws.
    const bool stands = high >= kQjDealerStands && (high <= kQjBlackjack || low >= kQjDealerStands);
    const bool soft17 = high == kQjDealerStands && low != kQjDealerStands;
    return stands && !(m_drawOnSoft17 && soft17);
}

TQjFinal CBlackJackRules::FinalTotal(long high, long low, long cards, bool split)
{
    if (high == kQjBlackjack && cards == 2 && !split)
        return { kQjBlackjack, true };
    return { high <= kQjBlackjack ? high : low, false };
}

const TQjPayRow& CBlackJackRules::PayRow(EQjOutcome outcome)
{
    for (const TQjPayRow& row : kQjPayTable)
        if (row.outcome == outcome)
            return row;
    return kQjPayTable[0];
}

const TQjPayRow& CBlackJackRules::Settle(const TQjFinal& player, const TQjFinal& dealer)
{
    if (player.blackjack)
        return PayRow(dealer.blackjack ? EQjOutcome::BothBlackjack : EQjOutcome::PlayerBlackjack);
    if (dealer.blackjack)
        return PayRow(EQjOutcome::DealerBlackjack);
    // Tested before the dealer's total, so a bust player loses even when the dealer is over 21
    // too.
    if (player.total > kQjBlackjack)
        return PayRow(EQjOutcome::PlayerBust);
    if (dealer.total < player.total || dealer.total > kQjBlackjack)
        return PayRow(EQjOutcome::PlayerAhead);
    if (dealer.total == player.total)
        return PayRow(EQjOutcome::Equal);
    return PayRow(EQjOutcome::DealerAhead);
}
