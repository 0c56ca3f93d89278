#include "CKenoSimulation.h"

#include <algorithm>

#include "CKenoNumbers.h"
#include "corekit/xErrorf.h"
#include "xKenoPayTable.h"

CKenoSimulation::CKenoSimulation(const double* payTable, const double* values, long valueIndex)
    : m_stake(values[valueIndex])
    , m_valueIndex(valueIndex)
{
    std::copy(payTable, payTable + kQkPayTableSize, m_payTable);
}

long CKenoSimulation::Play(long draws)
{
    CKenoNumbers draw;
    CKenoNumbers tickets[kQkMaxPicks + 1];
    if (!draw.Alloc(kQkDrawn))
        return xErrorf("CKenoSimulation::Play: no memory");
    // Every draw is uniform, so the tickets may keep their numbers: the
    // ticket of p picks holds 1 to p.
    for (unsigned long picks = kQkMinPicks; picks <= kQkMaxPicks; ++picks) {
        if (!tickets[picks].Alloc(kQkMaxPicks))
            return xErrorf("CKenoSimulation::Play: no memory");
        for (uint32_t number = 1; number <= picks; ++number)
            tickets[picks].Add(number);
    }
    for (long round = 0; round < draws; ++round) {
        if (!draw.Draw())
            return xErrorf("CKenoSimulation::Play: the draw failed");
        for (unsigned long picks = kQkMinPicks; picks <= kQkMaxPicks; ++picks) {
            const unsigned long hits = draw.CountHits(&tickets[picks]);
            m_returns[picks].Add(xQkPay(m_payTable, m_valueIndex, picks, hits) / m_stake);
        }
        ++m_draws;
    }
    return 1;
}
