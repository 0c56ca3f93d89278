#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A pile of casino chips for an amount, drawn onto the screen or stamped into
// the persistent picture, and its slide from one point to another over a
// number of frames (the table games' bets and wins).
//
// The chip sheet holds six chips seen from the side, each one chip wide plus
// one pixel: the five chip values in order, then the odd-amount chip. A pile
// rises 3 pixels a chip; pure green (0, 255, 0) is its transparent colour.
//
// Ownership: the sheet is the caller's; the stack's own picture is its own.

#include <cstdint>

class CBitmap;

class CChipStack {
public:
    static constexpr long kValues = 5;
    static constexpr long kCounts = kValues + 1; // the values, then the odd chip
    static constexpr long kRise = 3; // pixels a chip
    // Largest pile built (a guard against amounts far beyond the chip values).
    static constexpr long kMaxChips = 10000;

    CChipStack();
    ~CChipStack();
    CChipStack(const CChipStack&) = delete;
    CChipStack& operator=(const CChipStack&) = delete;

    // Makes the own picture (once); 1.
    long Init();
    // Frees the own picture; 1.
    long Exit();

    long SetChipValues(long v1, long v2, long v3, long v4, long v5);
    void SetChipBitmap(CBitmap* sheet) { m_sheet = sheet; }
    void SetDimension(long chipWidth, long chipHeight);
    void SetSpeed(long steps) { m_steps = steps < 1 ? 1 : steps; }
    void SetAnimation(long on) { m_animation = on ? 1 : 0; }
    // The chips of the last pile built into the own picture: one count per
    // value, then the odd chip.
    const long* GetChipAmounts() const { return m_counts; }

    // The pile's chips for an amount, largest values first, the odd chip
    // last (its count in counts[kValues]); 0 with the current error for an
    // amount that is negative, not finite or not a whole number of cents.
    long SplitAmount(double amount, long counts[kCounts]) const;
    // The chip a right click takes off a bet on a table's layout: of the
    // bet cut to a whole number, the largest of 500, 100, 25 and 5 that it
    // is at least and a multiple of, else 1 while it is at least 1; 0 when
    // there is nothing to take.
    static long ChipToTakeOff(double bet);
    // Builds the pile of the amount into picture (null: only the height), 24
    // bits made screen format, green where no chip is; height receives the
    // pile's height (0 for an amount of 0, which builds nothing).
    long CreateChipBitmap(double amount, CBitmap* picture, long* height);
    // Piles of an amount other than 0 with the bottom chip centred on (x, y):
    // onto the screen, or into the persistent picture.
    long Draw(double amount, long x, long y);
    long Stamp(double amount, long x, long y);

    long InitMove(long stampAtTarget, double amount, long fromX, long fromY, long toX, long toY);
    // One frame of the move; done is set once no move runs.
    long Move(long* done);
    long IsMoveDone() const { return m_done; }
    // Where the next frame draws the pile (its bottom chip's centre).
    double GetMoveX() const { return m_x; }
    double GetMoveY() const { return m_y; }
    CBitmap* GetBitmap() const { return m_own; }
    long GetBitmapHeight() const { return m_ownHeight; }

private:
    long DrawAt(long x, long y, bool persistent);
    void PlaceMove();

    long m_values[kValues] = { 1, 5, 25, 100, 500 };
    CBitmap* m_sheet = nullptr;
    long m_chipWidth = 30;
    long m_chipHeight = 13;
    long m_steps = 20;
    long m_animation = 1;
    CBitmap* m_own = nullptr;
    long m_ownHeight = 0;
    long m_counts[kCounts] = {};

    // The move: start, target, frames done and frames in all.
    double m_x = 0;
    double m_y = 0;
    double m_stepX = 0;
    double m_stepY = 0;
    double m_fromX = 0;
    double m_fromY = 0;
    long m_targetX = 0;
    long m_targetY = 0;
    long m_frame = 0;
    long m_moveSteps = 0;
    long m_stamp = 0;
    long m_done = 1;
};

COMMON_PUBLIC_END
