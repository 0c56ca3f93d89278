#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The rectangle of the whole system: screen areas, dirty and clip rectangles,
// window and control frames, parts of bitmaps.
//
// Right and bottom are INSIDE the rectangle: a bitmap's full rectangle is
// (0, 0, width - 1, height - 1). Width() and Height() are the coordinate
// differences (pixel size - 1), not pixel counts. Only Normalize, Intersect
// and Union reorder the edges; every other operation takes them as they are.

#include <cstdint>

class CRect {
public:
    CRect() = default;
    CRect(long l, long t, long r, long b) { Set(l, t, r, b); }
    virtual ~CRect() = default;
    CRect(const CRect&) = default;
    CRect& operator=(const CRect&) = default;

    void Set(long l, long t, long r, long b);
    void SetXYWH(long x, long y, long width, long height);
    long Width() const;
    long Height() const;
    void SetEmpty();
    long IsEmpty() const;
    long IsNull() const;
    long IsPntInRect(long x, long y) const;
    void Copy(const CRect* other);
    long IsEqual(const CRect* other) const;
    void Inflate(long dx, long dy);
    void Move(long dx, long dy);
    void Normalize();
    // Both arguments are normalised in place. 0 (this unchanged) when they do
    // not overlap; rectangles sharing only an edge overlap in that edge.
    long Intersect(CRect* a, CRect* b);
    // Both arguments are normalised in place.
    void Union(CRect* a, CRect* b);

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

COREKIT_PUBLIC_END
