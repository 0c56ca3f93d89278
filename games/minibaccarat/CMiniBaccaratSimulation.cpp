/*
 * Plays coups from one shoe, replaced when spent, and settles a bet of 1 on each spot, so a single
 * coup feeds all the running sums. Edge and StandardError read only those sums and the coup count.
 */
#include "CMiniBaccaratSimulation.h"

#include <cmath>

long CMiniBaccaratSimulation::PlayCoup()
{
    // A spent shoe is replaced before the next coup, as the table cuts one.
    if (!m_shoe.valid && !m_shoe.NewShoe())
        return 0;
    TZqtCoup coup;
    if (!CMiniBaccaratRules::DealCoup(m_shoe, &coup))
        return 0;
    const long outcome = CMiniBaccaratRules::Outcome(coup);
    ++m_coups;
    ++m_wins[outcome];
    static const TZqtBets kUnitBets[kZqtSpots] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    for (long spot = 0; spot < kZqtSpots; ++spot) {
        const TZqtSettlement s = CMiniBaccaratRules::Settle(outcome, kUnitBets[spot]);
        const double net = s.win - s.debit;
        m_sums[spot].sum += net;
        m_sums[spot].squares += net * net;
    }
    return 1;
}

long CMiniBaccaratSimulation::Play(long coups)
{
    for (long i = 0; i < coups; ++i)
        if (!PlayCoup())
            return 0;
    return 1;
}

long CMiniBaccaratSimulation::Wins(long outcome) const
{
    // Slot 0 of m_wins stays unused, as outcomes start at 1.
    return outcome >= kZqtWinPlayer && outcome <= kZqtWinTie ? m_wins[outcome] : 0;
}

double CMiniBaccaratSimulation::Edge(long spot) const
{
    return m_coups ? -m_sums[spot].sum / static_cast<double>(m_coups) : 0.0;
}

double CMiniBaccaratSimulation::StandardError(long spot) const
{
    if (m_coups < 2)
        return 0;
    const double n = static_cast<double>(m_coups);
    const double mean = m_sums[spot].sum / n;
    // Dividing by n - 1 needs two coups: nets of 1 and -1 give mean 0, variance 2 and an error of
    // 1.
    const double variance = (m_sums[spot].squares - n * mean * mean) / (n - 1);
    // Rounding can leave a slightly negative variance, which sqrt would turn into NaN.
    return std::sqrt(variance > 0 ? variance / n : 0.0);
}
