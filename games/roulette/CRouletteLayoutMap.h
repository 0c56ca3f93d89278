#pragma once
// Where each bet position of our table picture lies: which position a point
// of the 800 by 600 table is on, where a position's chip stack stands, the
// order in which the stacks are drawn, and the layout map (the 8-bit
// picture at half size whose pixel values are positions) made from it.
//
// The layout lies flat to the right of the wheel, as at a real table: the
// number grid of twelve columns of three (1 at the bottom of the first
// column, 3 at its top), the zero area at its left, the columns' 2 to 1
// fields at its right, the dozens and the even chances below it. A split,
// corner, street or six line is laid on the lines between the numbers
// (within kWqLineBand pixels of them): the street and six line on the grid's
// bottom edge, the splits and corners with the zero on the zero's edge.
// Positions the variant does not have are not on its map.

#include "GameTables.h"

// The grid and the fields, in table pixels.
constexpr long kWqGridLeft = 300;
constexpr long kWqGridTop = 226;
constexpr long kWqCellWidth = 36;
constexpr long kWqCellHeight = 52;
constexpr long kWqGridColumns = 12;
constexpr long kWqGridRight = kWqGridLeft + kWqGridColumns * kWqCellWidth;
constexpr long kWqGridBottom = kWqGridTop + 3 * kWqCellHeight;
constexpr long kWqZeroWidth = 44;
constexpr long kWqColumnBetWidth = 44;
constexpr long kWqDozenHeight = 40;
constexpr long kWqEvenHeight = 44;
constexpr long kWqLineBand = 9;
constexpr long kWqTableWidth = 800;
constexpr long kWqTableHeight = 600;
constexpr long kWqMapWidth = kWqTableWidth / 2;
constexpr long kWqMapHeight = kWqTableHeight / 2;

class CRouletteLayoutMap {
public:
    // The map of the variant; the object lives as long as the program.
    static const CRouletteLayoutMap& Of(EWqVariant variant);

    explicit CRouletteLayoutMap(EWqVariant variant);

    // The position under the table point (x, y); 0 for none.
    long PositionAt(long x, long y) const;
    // The foot of the position's chip stack (the middle of its field or
    // line); 0 for a position the variant does not have. 1 when it has it.
    long ChipFoot(long position, long* x, long* y) const;
    // The field of a number on the layout (0 to 36, 37 for the American
    // 00): its left, top, width and height in table pixels; 0 for a number
    // the variant does not have.
    long NumberField(long number, long* left, long* top, long* width, long* height) const;
    // The positions of the variant from the back of the table to the front
    // (stacks drawn later lie in front); Count of them.
    const long* DrawingOrder() const { return m_order; }
    long Count() const { return m_count; }
    // The layout map: kWqMapWidth by kWqMapHeight bytes, row by row, each
    // the position under the table point (2x, 2y).
    void Render(unsigned char* pixels) const;

private:
    long GridPosition(long x, long y) const;
    long ZeroPosition(long x, long y) const;

    EWqVariant m_variant;
    long m_footX[kWqTableEntries];
    long m_footY[kWqTableEntries];
    long m_order[kWqPositionCount];
    long m_count;
};
