/*
 * Estimates house edges by repeated random play. The constructor sorts the layout's positions into
 * one list per family; each spin then picks from those lists, draws a number and adds every
 * family's net result and its square to running sums. Edge and StandardError only read these sums,
 * so they can be asked at any point between spins.
 */
#include "CRouletteSimulation.h"

#include <cmath>

#include "corekit/xRandom.h"

const char* xWqFamilyName(EWqFamily family)
{
    // The names stand in the order of EWqFamily, whose value is the index.
    static const char* const kNames[kWqFamilies]
        = { "straight", "split", "street", "corner", "five number", "six line", "column or dozen", "even chance" };
    return kNames[static_cast<long>(family)];
}

EWqFamily xWqFamilyOf(const CRouletteLayout& layout, long position)
{
    if (layout.GetVariant() == EWqVariant::American && position == 185)
        return EWqFamily::FiveNumber;
    switch (layout.Group(position)) {
    case 2:
        return EWqFamily::Split;
    case 3:
        return EWqFamily::Street;
    case 4:
        return EWqFamily::Corner;
    case kWqGroupSixLine:
        return EWqFamily::SixLine;
    case kWqGroupColumnDozen:
        return EWqFamily::ColumnDozen;
    case kWqGroupEvenChance:
        return EWqFamily::EvenChance;
    default:
        return EWqFamily::Straight;
    }
}

CRouletteSimulation::CRouletteSimulation(EWqVariant variant, long laPartage)
    : m_layout(CRouletteLayout::Of(variant))
    , m_laPartage(laPartage)
    , m_family {}
    , m_stakes {}
    , m_positions {}
{
    for (long position = kWqFirstPosition; position <= kWqLastPosition; ++position) {
        m_family[position] = static_cast<long>(xWqFamilyOf(m_layout, position));
        if (m_layout.Has(position)) {
            const long family = m_family[position];
            // The family's count doubles as the next free index of its list.
            m_positions[family][m_stakes[family]++] = position;
        }
    }
}

// The family must have at least one position, or the modulo divides by zero. The state starts from
// a fixed nonzero value, so each new simulation repeats the same choices.
long CRouletteSimulation::Choose(long family)
{
    // xorshift64*: the player's choices need no more than an even spread.
    m_choice ^= m_choice >> 12;
    m_choice ^= m_choice << 25;
    m_choice ^= m_choice >> 27;
    const uint64_t draw = (m_choice * 0x2545F4914F6CDD1Dull) >> 32;
    return m_positions[family][draw % static_cast<uint64_t>(m_stakes[family])];
}

void CRouletteSimulation::Spin()
{
    long chosen[kWqFamilies] = {};
    for (long family = 0; family < kWqFamilies; ++family)
        chosen[family] = m_stakes[family] ? Choose(family) : 0;
    const long number = static_cast<long>(xRand(static_cast<uint32_t>(m_layout.Pockets())));
    double returned[kWqFamilies] = {};
    m_layout.Returns(number, m_laPartage, [&](long position, double perUnit, bool) {
        const long family = m_family[position];
        if (position == chosen[family])
            returned[family] += perUnit;
    });
    for (long family = 0; family < kWqFamilies; ++family) {
        if (!m_stakes[family])
            continue;
        // The return includes the stake: a return of 36 nets 35, 0.5 nets -0.5 and a lost stake
        // -1.
        const double net = returned[family] - 1.0;
        m_sum[family] += net;
        m_squares[family] += net * net;
    }
    ++m_spins;
}

void CRouletteSimulation::Play(long spins)
{
    for (long i = 0; i < spins; ++i)
        Spin();
}

double CRouletteSimulation::Edge(EWqFamily family) const
{
    if (m_spins == 0)
        return 0;
    // With one return of 36 in 37 spins the sum is 35 - 36 = -1, an edge of 1/37 or about 0.027.
    return -m_sum[static_cast<long>(family)] / static_cast<double>(m_spins);
}

double CRouletteSimulation::StandardError(EWqFamily family) const
{
    if (m_spins < 2)
        return 0;
    const auto n = static_cast<double>(m_spins);
    const double mean = m_sum[static_cast<long>(family)] / n;
    // The factor n / (n - 1) makes this the sample variance, hence the two spins needed above.
    // Rounding can push it just below zero, which the next line catches.
    const double variance = (m_squares[static_cast<long>(family)] / n - mean * mean) * n / (n - 1);
    return std::sqrt(variance > 0 ? variance / n : 0);
}
