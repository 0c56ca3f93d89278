/*
 * Computes on rectangles held as four 32-bit edges. SetXYWH, Inflate and Move work out new edges
 * and hand them to Set, which narrows them from long. Intersect and Union run Normalize on both
 * arguments first, because their comparisons take left <= right and top <= bottom for granted.
 */
#include "corekit/CRect.h"

#include <algorithm>

void CRect::Set(long l, long t, long r, long b)
{
    left = static_cast<int32_t>(l);
    top = static_cast<int32_t>(t);
    right = static_cast<int32_t>(r);
    bottom = static_cast<int32_t>(b);
}

void CRect::SetXYWH(long x, long y, long width, long height)
{
    // The minus one puts the far edges inside: x = 10 with width 5 gives left 10 and right 14.
    Set(x, y, x + width - 1, y + height - 1);
}

long CRect::Width() const
{
    long d = static_cast<long>(right) - left;
    // Swapped edges give the same result: 10 to 14 and 14 to 10 are both 4.
    return d < 0 ? -d : d;
}

long CRect::Height() const
{
    long d = static_cast<long>(bottom) - top;
    return d < 0 ? -d : d;
}

void CRect::SetEmpty()
{
    left = top = right = bottom = 0;
}

long CRect::IsEmpty() const
{
    // Both differences must be zero: a single row such as (0, 0, 5, 0) is not empty.
    return right == left && bottom == top;
}

long CRect::IsNull() const
{
    return left == 0 && top == 0 && right == 0 && bottom == 0;
}

long CRect::IsPntInRect(long x, long y) const
{
    // Swapped edges contain no point until Normalize has run.
    return left <= x && x <= right && top <= y && y <= bottom;
}

void CRect::Copy(const CRect* other)
{
    left = other->left;
    top = other->top;
    right = other->right;
    bottom = other->bottom;
}

long CRect::IsEqual(const CRect* other) const
{
    return left == other->left && top == other->top && right == other->right && bottom == other->bottom;
}

void CRect::Inflate(long dx, long dy)
{
    Set(left - dx, top - dy, right + dx, bottom + dy);
}

void CRect::Move(long dx, long dy)
{
    Set(left + dx, top + dy, right + dx, bottom + dy);
}

void CRect::Normalize()
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

long CRect::Intersect(CRect* a, CRect* b)
{
    a->Normalize();
    b->Normalize();
    if (a->right < b->left || b->right < a->left || a->bottom < b->top || b->bottom < a->top)
        return 0;
    // With both normalised and overlapping, the middle two of the four sorted
    // edges are the larger start and the smaller end.
    left = std::max(a->left, b->left);
    // Each edge depends on the same edge of a and b alone, so either may be this rectangle.
    right = std::min(a->right, b->right);
    top = std::max(a->top, b->top);
    bottom = std::min(a->bottom, b->bottom);
    return 1;
}

void CRect::Union(CRect* a, CRect* b)
{
    a->Normalize();
    b->Normalize();
    left = std::min(a->left, b->left);
    top = std::min(a->top, b->top);
    right = std::max(a->right, b->right);
    bottom = std::max(a->bottom, b->bottom);
}
