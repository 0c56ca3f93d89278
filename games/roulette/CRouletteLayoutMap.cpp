/*
 * Turns table points into bet positions by arithmetic on the grid constants. PositionAt picks the
 * region, leaves the grid and the zero area to GridPosition and ZeroPosition, and drops what the
 * variant lacks. The constructor samples it over the whole table to find the chip feet and the
 * drawing order, and Render samples it again for the map, so clicks, stacks and map agree.
 * NumberField works from the constants alone and has to be kept in step with GridPosition.
 */
#include "CRouletteLayoutMap.h"

#include <algorithm>
#include <cstdlib>

#include "CRouletteLayout.h"

namespace {

// The position of row r's straight-up in the grid's column c (r 0 for the
// bottom number), and the others of that column by their offsets.
constexpr long kStraight = 0;
// Within a column the straights take offsets 0, 2 and 4, the splits between them 1 and 3, the
// splits to the next column 6, 8 and 10, and the corners 7 and 9; with 5 and 11 the twelve are
// complete.
constexpr long kSplitUp = 1;
constexpr long kStreet = 5;
constexpr long kSplitRight = 6;
constexpr long kCornerRight = 7;
constexpr long kSixLine = 11;
constexpr long kPerColumn = 12;

long GridBase(long column)
{
    return kWqFirstPosition + kPerColumn * column;
}

// The zero area's positions.
constexpr long kZero = 182;
constexpr long kZeroDoubleZero = 183;
constexpr long kDoubleZero = 184;
constexpr long kTopLine = 185; // 0/1/2/3, with 00 on the American table
constexpr long kZeroOne = 186;
constexpr long kZeroOneTwo = 187;
constexpr long kZeroTwo = 188;
constexpr long kZeroDoubleZeroTwo = 189;
constexpr long kDoubleZeroTwo = 190;
constexpr long kZeroOrDoubleZeroTwoThree = 191;
constexpr long kZeroOrDoubleZeroThree = 192;
// On the European layout the zero's splits with 2 and 3 are 189 and 192.
constexpr long kEuroZeroTwo = 189;

// Half the height of the grid, 226 + 78 = 304, which runs through the middle of the row of 2.
constexpr long kMiddleY = kWqGridTop + 3 * kWqCellHeight / 2;

} // namespace

const CRouletteLayoutMap& CRouletteLayoutMap::Of(EWqVariant variant)
{
    static const CRouletteLayoutMap s_american(EWqVariant::American);
    static const CRouletteLayoutMap s_european(EWqVariant::European);
    static const CRouletteLayoutMap s_french(EWqVariant::French);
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

// PositionAt is called while the object is still being built; that works because it reads only
// m_variant, which is already set.
CRouletteLayoutMap::CRouletteLayoutMap(EWqVariant variant)
    : m_variant(variant)
    , m_footX {}
    , m_footY {}
    , m_order {}
    , m_count(0)
{
    // Each foot is the middle of the points the position covers on the
    // map, so that the stack stands where a click lays it.
    long sumX[kWqTableEntries] = {};
    long sumY[kWqTableEntries] = {};
    long points[kWqTableEntries] = {};
    // The step of 2 visits the same points as Render. Points on no bet add up under index 0, which
    // the next loop never reads.
    for (long y = 0; y < kWqTableHeight; y += 2) {
        for (long x = 0; x < kWqTableWidth; x += 2) {
            const long position = PositionAt(x, y);
            sumX[position] += x;
            sumY[position] += y;
            ++points[position];
        }
    }
    for (long position = kWqFirstPosition; position <= kWqLastPosition; ++position) {
        // A position that no sample hit stays out of the order and keeps the foot (0, 0), which
        // ChipFoot takes as none.
        if (!points[position])
            continue;
        m_footX[position] = sumX[position] / points[position];
        m_footY[position] = sumY[position] / points[position];
        m_order[m_count++] = position;
    }
    // A smaller y lies further back and is drawn first, then the smaller x; equal feet stay in
    // position order.
    std::stable_sort(m_order, m_order + m_count, [this](long a, long b) {
        return m_footY[a] != m_footY[b] ? m_footY[a] < m_footY[b] : m_footX[a] < m_footX[b];
    });
}

long CRouletteLayoutMap::PositionAt(long x, long y) const
{
    // y grows downward, so the column bets count back from the top: y 226 gives
    // kWqFirstColumnDozen + 2, y 330 gives kWqFirstColumnDozen. A dozen is four cells wide, an
    // even chance two.
    long position = 0;
    // The grid is tested first and reaches kWqLineBand past its left and bottom edges, so bets on
    // those edges win over the zero area and the dozens there.
    if (x >= kWqGridLeft - kWqLineBand && x < kWqGridRight && y >= kWqGridTop && y < kWqGridBottom + kWqLineBand)
        position = GridPosition(x, y);
    else if (x >= kWqGridLeft - kWqZeroWidth && x < kWqGridLeft && y >= kWqGridTop && y < kWqGridBottom)
        position = ZeroPosition(x, y);
    else if (x >= kWqGridRight && x < kWqGridRight + kWqColumnBetWidth && y >= kWqGridTop && y < kWqGridBottom)
        position = kWqFirstColumnDozen + 2 - (y - kWqGridTop) / kWqCellHeight;
    else if (x >= kWqGridLeft && x < kWqGridRight && y >= kWqGridBottom && y < kWqGridBottom + kWqDozenHeight)
        position = kWqFirstColumnDozen + 3 + (x - kWqGridLeft) / (4 * kWqCellWidth);
    else if (x >= kWqGridLeft && x < kWqGridRight && y >= kWqGridBottom + kWqDozenHeight
        && y < kWqGridBottom + kWqDozenHeight + kWqEvenHeight)
        position = kWqFirstEvenChance + (x - kWqGridLeft) / (2 * kWqCellWidth);
    return position && CRouletteLayout::Of(m_variant).Has(position) ? position : 0;
}

long CRouletteLayoutMap::GridPosition(long x, long y) const
{
    const bool american = m_variant == EWqVariant::American;
    const long gx = x - kWqGridLeft;
    const long gy = y - kWqGridTop;
    // The nearest line between two columns (0: the zero's edge).
    const long line = std::clamp((gx + kWqCellWidth / 2) / kWqCellWidth, 0L, kWqGridColumns);
    const bool onLine = std::labs(gx - line * kWqCellWidth) < kWqLineBand && line < kWqGridColumns;
    const long column = std::clamp(gx / kWqCellWidth, 0L, kWqGridColumns - 1);

    // The grid's bottom edge: streets, six lines and the top line.
    if (gy >= 3 * kWqCellHeight - kWqLineBand) {
        if (onLine && line == 0)
            return kTopLine;
        // line is at least 1 here; a bet across two columns is numbered from the left one.
        if (onLine)
            return GridBase(line - 1) + kSixLine;
        return GridBase(column) + kStreet;
    }
    // The bottom band has returned above, so gy is at most 146 and fromTop at most 2. Rows count
    // from the bottom, the other way round from y.
    const long fromTop = gy / kWqCellHeight;
    const long inCell = gy % kWqCellHeight;
    const long row = 2 - fromTop;
    // The line between two rows, by its lower row; -1 for none.
    long lower = -1;
    // Both sides of a line give the same lower row: gy 50 (row 2, 50 into the cell) and gy 55 (row
    // 1, 3 into the cell) both give 1. The fromTop tests leave out the grid's outer edges.
    if (inCell < kWqLineBand && fromTop > 0)
        lower = row;
    else if (inCell >= kWqCellHeight - kWqLineBand && fromTop < 2)
        lower = row - 1;

    // The bets touching the zero. The lines between rows come before the rows themselves, so what
    // reaches the variant test is the middle row only.
    if (onLine && line == 0) {
        if (lower == 0)
            return kZeroOneTwo;
        if (lower == 1)
            return kZeroOrDoubleZeroTwoThree;
        if (row == 0)
            return kZeroOne;
        if (row == 2)
            return kZeroOrDoubleZeroThree;
        if (!american)
            return kEuroZeroTwo;
        // On the American table 0 lies beside the lower half of this row and 00 beside the upper:
        // y 300 gives 189, y 315 gives 188, y 290 gives 190.
        if (std::labs(y - kMiddleY) < kWqLineBand)
            return kZeroDoubleZeroTwo;
        return y > kMiddleY ? kZeroTwo : kDoubleZeroTwo;
    }
    if (onLine) {
        const long left = line - 1;
        // A corner takes the left column and the lower row: gx 40 with gy 50 gives 32 + 7 + 2 =
        // 41.
        if (lower >= 0)
            return GridBase(left) + kCornerRight + 2 * lower;
        return GridBase(left) + kSplitRight + 2 * row;
    }
    if (lower >= 0)
        return GridBase(column) + kSplitUp + 2 * lower;
    // Has to match CRouletteLayout::StraightPosition: column 5, row 1, the field of 17, gives 94
    // in both.
    return GridBase(column) + kStraight + 2 * row;
}

long CRouletteLayoutMap::ZeroPosition(long, long y) const
{
    if (m_variant != EWqVariant::American)
        return kZero;
    // The band round the middle is the split of the two zeros and is tested before the halves.
    if (std::labs(y - kMiddleY) < kWqLineBand)
        return kZeroDoubleZero;
    return y > kMiddleY ? kZero : kDoubleZero;
}

long CRouletteLayoutMap::ChipFoot(long position, long* x, long* y) const
{
    // The foot (0, 0) can mark a missing one because no field comes near that corner of the table.
    // The outputs are written on failure too.
    if (position < kWqFirstPosition || position > kWqLastPosition || !CRouletteLayout::Of(m_variant).Has(position)
        || (m_footX[position] == 0 && m_footY[position] == 0)) {
        *x = 0;
        *y = 0;
        return 0;
    }
    *x = m_footX[position];
    *y = m_footY[position];
    return 1;
}

long CRouletteLayoutMap::NumberField(long number, long* left, long* top, long* width, long* height) const
{
    const bool american = m_variant == EWqVariant::American;
    *left = *top = *width = *height = 0;
    // 17 is in column 5, second row from the top, so its field starts at x 300 + 180 = 480 and y
    // 226 + 52 = 278.
    if (number >= 1 && number <= 36) {
        *left = kWqGridLeft + (number - 1) / 3 * kWqCellWidth;
        *top = kWqGridTop + (2 - (number - 1) % 3) * kWqCellHeight;
        *width = kWqCellWidth;
        *height = kWqCellHeight;
        return 1;
    }
    if (number != 0 && !(american && number == kWqDoubleZero))
        return 0;
    // The zero area: 0 below 00 on the American table, alone elsewhere.
    *left = kWqGridLeft - kWqZeroWidth;
    *width = kWqZeroWidth;
    *top = american && number == 0 ? kMiddleY : kWqGridTop;
    *height = american ? kMiddleY - kWqGridTop : kWqGridBottom - kWqGridTop;
    return 1;
}

void CRouletteLayoutMap::Render(unsigned char* pixels) const
{
    // The caller provides 400 * 300 = 120,000 bytes. Positions end at 192, so each fits in one
    // byte.
    for (long y = 0; y < kWqMapHeight; ++y)
        for (long x = 0; x < kWqMapWidth; ++x)
            pixels[y * kWqMapWidth + x] = static_cast<unsigned char>(PositionAt(2 * x, 2 * y));
}
