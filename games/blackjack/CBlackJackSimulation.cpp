/*
 * Plays blackjack rounds in memory and gathers their results; the two strategies that can play the
 * seat are here too. Play runs PlayRound, which deals, settles blackjacks early, lets PlayHand ask
 * the strategy for each step, then plays the dealer and nets the hands with SettleHand. Bets, bust
 * marks, the split flag and the bonus are members reset at the start of a round, so PlayHand and
 * SettleHand depend on PlayRound having set them up. The sums behind Return and StandardError grow
 * only in Play; a direct call of PlayRound leaves them alone.
 */
#include "CBlackJackSimulation.h"

#include <cmath>

namespace {

constexpr long H = kQjActionHit;
constexpr long S = kQjActionStand;
constexpr long D = kQjActionDouble; // double, else hit
// A code for the tables alone, outside the action codes 1 to 5; xQjBasicStrategy turns it into a
// double or a stand before it returns.
constexpr long T = 7; // double, else stand
constexpr long P = kQjActionSplit;

// Rows by the player's total, columns by the dealer's up card 2 to 10, then
// the ace.
const long kHard[22][10] = {
    /* 0-4 */ {}, {}, {}, {}, {},
    /* 5 */ { H, H, H, H, H, H, H, H, H, H },
    /* 6 */ { H, H, H, H, H, H, H, H, H, H },
    /* 7 */ { H, H, H, H, H, H, H, H, H, H },
    /* 8 */ { H, H, H, H, H, H, H, H, H, H },
    /* 9 */ { H, D, D, D, D, H, H, H, H, H },
    /* 10 */ { D, D, D, D, D, D, D, D, H, H },
    /* 11 */ { D, D, D, D, D, D, D, D, D, H },
    /* 12 */ { H, H, S, S, S, H, H, H, H, H },
    /* 13 */ { S, S, S, S, S, H, H, H, H, H },
    /* 14 */ { S, S, S, S, S, H, H, H, H, H },
    /* 15 */ { S, S, S, S, S, H, H, H, H, H },
    /* 16 */ { S, S, S, S, S, H, H, H, H, H },
    /* 17 */ { S, S, S, S, S, S, S, S, S, S },
    /* 18 */ { S, S, S, S, S, S, S, S, S, S },
    /* 19 */ { S, S, S, S, S, S, S, S, S, S },
    /* 20 */ { S, S, S, S, S, S, S, S, S, S },
    /* 21 */ { S, S, S, S, S, S, S, S, S, S },
};
// Soft totals 12 (two aces that may not split) to 21.
const long kSoft[22][10] = {
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    /* 12 */ { H, H, H, H, H, H, H, H, H, H },
    /* 13 */ { H, H, H, D, D, H, H, H, H, H },
    /* 14 */ { H, H, H, D, D, H, H, H, H, H },
    /* 15 */ { H, H, D, D, D, H, H, H, H, H },
    /* 16 */ { H, H, D, D, D, H, H, H, H, H },
    /* 17 */ { H, D, D, D, D, H, H, H, H, H },
    /* 18 */ { S, T, T, T, T, S, S, H, H, H },
    /* 19 */ { S, S, S, S, S, S, S, S, S, S },
    /* 20 */ { S, S, S, S, S, S, S, S, S, S },
    /* 21 */ { S, S, S, S, S, S, S, S, S, S },
};
// Pairs by their points (ace 1); 0 plays the pair as its total.
const long kPairs[11][10] = {
    {},
    /* A */ { P, P, P, P, P, P, P, P, P, P },
    /* 2 */ { P, P, P, P, P, P, H, H, H, H },
    /* 3 */ { P, P, P, P, P, P, H, H, H, H },
    /* 4 */ { H, H, H, P, P, H, H, H, H, H },
    /* 5 */ { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    /* 6 */ { P, P, P, P, P, H, H, H, H, H },
    /* 7 */ { P, P, P, P, P, P, H, H, H, H },
    /* 8 */ { P, P, P, P, P, P, P, P, P, P },
    /* 9 */ { P, P, P, P, P, S, P, P, S, S },
    /* 10 */ { S, S, S, S, S, S, S, S, S, S },
};

// Maps the up card's points to a table column: 2 gives 0, 10 gives 8, and the ace, counted as 1,
// goes last to 9.
long Column(long dealerUp)
{
    return dealerUp == 1 ? 9 : dealerUp - 2;
}

} // namespace

long xQjSimpleStrategy(const TQjView& view)
{
    const long total = view.high <= kQjBlackjack ? view.high : view.low;
    return total < kQjDealerStands ? kQjActionHit : kQjActionStand;
}

// Looks for a pair entry first, then falls back to the soft or hard total. Aces that may not split
// come as 12/2 and use the soft 12 row; a pair of fives finds 0 and plays as hard 10.
long xQjBasicStrategy(const TQjView& view)
{
    const long column = Column(view.dealerUp);
    long action = 0;
    if (view.pairPoints && view.maySplit)
        action = kPairs[view.pairPoints][column];
    if (action == 0) {
        // An ace counts as 11 only while that total holds: ace and 6 are 17/7 and read soft 17,
        // but with a 9 added they are 26/16 and read hard 16.
        const bool soft = view.high != view.low && view.high <= kQjBlackjack;
        const long total = soft ? view.high : view.low;
        if (total > kQjBlackjack)
            return kQjActionStand;
        // A pair of twos that may not split totals 4, below the first filled row, so it borrows
        // the row of 5.
        action = soft ? kSoft[total][column] : kHard[total < 5 ? 5 : total][column];
    }
    if (action == D)
        return view.mayDouble ? kQjActionDouble : kQjActionHit;
    // Soft 18 against a 4 doubles if it may and otherwise stands, where a D entry would hit.
    if (action == T)
        return view.mayDouble ? kQjActionDouble : kQjActionStand;
    return action;
}

CBlackJackSimulation::CBlackJackSimulation(const CBlackJackRules& rules, TQjStrategy strategy)
    : m_rules(rules)
    , m_strategy(strategy)
{
    m_shoe.Init(kQjShoeDecks, kQjDeckCards);
}

long CBlackJackSimulation::Draw()
{
    return m_shoe.GetCard();
}

void CBlackJackSimulation::PlayHand(int index)
{
    CBlackJackHand& hand = m_hands[index];
    for (;;) {
        long high = 0;
        long low = 0;
        hand.Totals(&high, &low);
        if (low > kQjBlackjack) {
            m_bust[index] = true;
            return;
        }
        // Built anew for each decision, since every card changes the totals and what is allowed.
        // Once m_split is set maySplit stays false, so a split can happen only in hand 0 and
        // PlayHand calls itself at most once.
        const TQjView view { high, low, hand.Count(), hand.IsPair() ? xQjCardPoints(hand.Card(0)) : 0,
            m_rules.MayDouble(hand), !m_split && CBlackJackRules::MaySplit(hand, m_split),
            xQjCardPoints(m_dealer.Card(0)) };
        const long action = m_strategy(view);
        if (action == kQjActionHit && !hand.IsFull()) {
            hand.Add(Draw());
            if (m_rules.PaysTripleSeven(hand))
                m_bonus += m_bets[index];
            continue;
        }
        if (action == kQjActionDouble && view.mayDouble) {
            hand.Add(Draw());
            // The bet doubles before the bonus is added, so three sevens reached by a double earn
            // a bonus of 2 instead of 1.
            m_bets[index] *= 2;
            m_bust[index] = hand.Low() > kQjBlackjack;
            if (m_rules.PaysTripleSeven(hand))
                m_bonus += m_bets[index];
            return;
        }
        if (action == kQjActionSplit && view.maySplit) {
            // Set before PlayHand(1) runs, because that call reads the flag to refuse another
            // split.
            m_split = true;
            m_bets[1] = m_bets[0];
            const bool aces = m_hands[0].IsAcePair();
            m_hands[1].Clear();
            m_hands[1].Add(m_hands[0].TakeSecond());
            m_hands[1].Add(Draw());
            // Split aces get one card each and no decisions. An ace with one more card cannot
            // bust, so both bust marks rightly stay false.
            if (aces) {
                m_hands[0].Add(Draw());
                return;
            }
            PlayHand(1);
            // Hand 1 is finished before hand 0 draws its second card; the loop then goes on with
            // hand 0.
            m_hands[0].Add(Draw());
            continue;
        }
        return; // a stand, or what may not be done
    }
}

double CBlackJackSimulation::SettleHand(int index) const
{
    const CBlackJackHand& hand = m_hands[index];
    const TQjFinal player = CBlackJackRules::FinalTotal(hand.High(), hand.Low(), hand.Count(), m_split);
    const TQjFinal dealer = CBlackJackRules::FinalTotal(m_dealer.High(), m_dealer.Low(), m_dealer.Count(), false);
    // The payout includes the stake, so the bet is taken off: a win on a doubled bet of 2 nets 2.0
    // * 2 - 2 = 2, a push 0.
    return CBlackJackRules::Settle(player, dealer).payout * m_bets[index] - m_bets[index];
}

double CBlackJackSimulation::PlayRound()
{
    m_shoe.Shuffle();
    m_hands[0].Clear();
    m_hands[1].Clear();
    m_dealer.Clear();
    m_bets[0] = 1;
    m_bets[1] = 0;
    m_bust[0] = m_bust[1] = false;
    m_split = false;
    m_bonus = 0;

    m_hands[0].Add(Draw());
    m_hands[0].Add(Draw());
    const long up = Draw();
    // Drawn now to keep the deal order but added to m_dealer only after the seat has played.
    const long hole = Draw();
    m_dealer.Add(up);

    const bool dealerBlackjack = (xQjIsAce(up) && xQjIsTenValue(hole)) || (xQjIsTenValue(up) && xQjIsAce(hole));
    if (dealerBlackjack) {
        m_dealer.Add(hole);
        return SettleHand(0);
    }
    if (m_hands[0].IsTwoCard21()) {
        const TQjFinal player { kQjBlackjack, true };
        // The dealer has no blackjack here, so the rest of that hand cannot change the result; a
        // three-card 22 fills its place. The payout 2.5 less the stake gives 1.5.
        return CBlackJackRules::Settle(player, CBlackJackRules::FinalTotal(22, 22, 3, false)).payout - 1;
    }

    PlayHand(0);
    m_dealer.Add(hole);
    // The dealer draws only if some hand is still alive. m_bust[1] is also false without a split,
    // hence the test of m_split.
    if (!m_bust[0] || (m_split && !m_bust[1])) {
        long high = 0;
        long low = 0;
        for (m_dealer.Totals(&high, &low); !m_rules.DealerStands(high, low); m_dealer.Totals(&high, &low))
            m_dealer.Add(Draw());
    }
    double net = m_bonus + SettleHand(0);
    if (m_split)
        net += SettleHand(1);
    return net;
}

void CBlackJackSimulation::Play(long rounds)
{
    for (long i = 0; i < rounds; ++i) {
        const double net = PlayRound();
        ++m_rounds;
        m_sum += net;
        m_sumSquares += net * net;
    }
}

double CBlackJackSimulation::Return() const
{
    return m_rounds ? 1.0 + m_sum / static_cast<double>(m_rounds) : 0.0;
}

double CBlackJackSimulation::StandardError() const
{
    if (m_rounds < 2)
        return 0;
    const double n = static_cast<double>(m_rounds);
    const double mean = m_sum / n;
    // The factor n / (n - 1) makes this the sample variance. Nets of 1 and -1 give a mean of 0, a
    // variance of 1 * 2 / 1 = 2 and an error of sqrt(2 / 2) = 1.
    const double variance = (m_sumSquares / n - mean * mean) * n / (n - 1);
    // Rounding can push the variance of nearly equal results just below zero, which the square
    // root must not see.
    return std::sqrt(variance > 0 ? variance / n : 0);
}
