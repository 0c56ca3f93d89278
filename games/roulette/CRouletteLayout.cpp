/*
 * Answers what a bet position covers and which positions win on a number, all from constant
 * tables. The constructor picks the variant's wheel size, la partage start and zero area, then
 * turns the position table round into one list of winners per number, closed by 0. Coverage, odds
 * and group queries go through Position, which hides where the zero area comes from. The objects
 * shared through Of are const, so callers can keep references to them.
 */
#include "CRouletteLayout.h"

namespace {

// Value-initialized, so its count of 0 makes Has false and Covers find nothing.
const TWqPosition kNoPosition {};

} // namespace

const TWqVariant& CRouletteLayout::Variant(EWqVariant variant)
{
    for (const TWqVariant& entry : kWqVariants)
        if (entry.variant == variant)
            return entry;
    // An unlisted variant gets the first entry, so the reference is valid in any case.
    return kWqVariants[0];
}

const TWqVariant* CRouletteLayout::VariantOfTable(long tableId)
{
    // Division truncates toward zero, so an id such as -5 would otherwise turn into code 0.
    if (tableId < 0)
        return nullptr;
    const long code = tableId / kWqVariantDivisor;
    for (const TWqVariant& entry : kWqVariants)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

const CRouletteLayout& CRouletteLayout::Of(EWqVariant variant)
{
    static const CRouletteLayout s_american(EWqVariant::American);
    static const CRouletteLayout s_european(EWqVariant::European);
    static const CRouletteLayout s_french(EWqVariant::French);
    switch (variant) {
    case EWqVariant::European:
        return s_european;
    case EWqVariant::French:
        return s_french;
    case EWqVariant::American:
        break;
    }
    return s_american;
}

CRouletteLayout::CRouletteLayout(EWqVariant variant)
    : m_variant(variant)
    , m_pockets(Variant(variant).pockets)
    , m_laPartageStart(Variant(variant).laPartageStart)
    , m_zeroArea(variant == EWqVariant::American ? kWqAmericanPositions + (kWqFirstZeroArea - kWqFirstPosition)
                                                 : kWqEuropeanZeroArea)
    , m_winners {}
{
    for (long number = 0; number < m_pockets; ++number) {
        long count = 0;
        // Rising positions keep each list sorted; stopping at kMaxWinners leaves the extra slot
        // for the closing 0.
        for (long position = kWqFirstPosition; position <= kWqLastPosition && count < kMaxWinners; ++position)
            if (Covers(position, number))
                m_winners[number][count++] = position;
        m_winners[number][count] = 0;
    }
}

const TWqPosition& CRouletteLayout::Position(long position) const
{
    if (position < kWqFirstPosition || position > kWqLastPosition)
        return kNoPosition;
    if (position >= kWqFirstZeroArea)
        return m_zeroArea[position - kWqFirstZeroArea];
    return kWqAmericanPositions[position - kWqFirstPosition];
}

bool CRouletteLayout::Covers(long position, long number) const
{
    const TWqPosition& entry = Position(position);
    for (long i = 0; i < entry.count; ++i)
        if (entry.numbers[i] == number)
            return true;
    return false;
}

long CRouletteLayout::WinningPosition(long number, long i) const
{
    const long* winners = Winners(number);
    // i may equal kMaxWinners, because that is the slot of the closing 0 in a full list.
    if (!winners || i < 0 || i > kMaxWinners)
        return 0;
    for (long k = 0; k < i; ++k)
        if (!winners[k])
            return 0;
    return winners[i];
}

const long* CRouletteLayout::Winners(long number) const
{
    if (number < 0 || number >= m_pockets)
        return nullptr;
    return m_winners[number];
}

long CRouletteLayout::StraightPosition(long number) const
{
    if (number == 0)
        return kWqStraightZero;
    if (number == kWqDoubleZero)
        return m_pockets == kWqAmericanPockets ? kWqStraightDoubleZero : 0;
    if (number < 1 || number > 36)
        return 0;
    // Each column of three numbers takes 12 positions and each number in it 2: 17 gives 32 + 12 *
    // 5 + 2 * 1 = 94.
    return kWqFirstPosition + 12 * ((number - 1) / 3) + 2 * ((number - 1) % 3);
}
