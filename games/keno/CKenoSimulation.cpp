/*
 * Plays keno draws without a table and gathers, for each ticket size, the win per unit staked. The
 * constructor copies the pay table and prepares one ticket per size; Play then settles every
 * ticket against the same draw and adds each result.
 */
#include "CKenoSimulation.h"

#include <algorithm>

#include "corekit/xErrorf.h"
#include "xKenoPayTable.h"

CKenoSimulation::CKenoSimulation(const double* payTable, const double* values, long valueIndex)
    : m_stake(values[valueIndex])
    , m_valueIndex(valueIndex)
{
    std::copy(payTable, payTable + kQkPayTableSize, m_payTable);
    // Every draw is uniform, so the tickets may keep their numbers: the
    // ticket of p picks holds 1 to p.
    m_ready = m_draw.Alloc(kQkDrawn) == 1;
    for (unsigned long picks = kQkMinPicks; picks <= kQkMaxPicks; ++picks) {
        m_ready = m_ready && m_tickets[picks].Alloc(kQkMaxPicks) == 1;
        for (uint32_t number = 1; m_ready && number <= picks; ++number)
            m_tickets[picks].Add(number);
    }
}

long CKenoSimulation::Play(long draws)
{
    if (!m_ready)
        return xErrorf("CKenoSimulation::Play: no memory");
    for (long round = 0; round < draws; ++round) {
        if (!m_draw.Draw())
            return xErrorf("CKenoSimulation::Play: the draw failed");
        for (unsigned long picks = kQkMinPicks; picks <= kQkMaxPicks; ++picks) {
            const unsigned long hits = m_draw.CountHits(&m_tickets[picks]);
            // A win of 1.00 on a stake of 0.50 counts as 2, and a draw that pays nothing as 0; the
            // stake must not be 0.
            m_returns[picks].Add(xQkPay(m_payTable, m_valueIndex, picks, hits) / m_stake);
        }
        ++m_draws;
    }
    return 1;
}
