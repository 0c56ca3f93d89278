#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A filled pie of an ellipse, drawn into a bitmap: the part of the ellipse
// inside the box (left, top) to (right, bottom) (right and bottom outside,
// as the box of a pie always was) that an arc sweeps clockwise (y downward)
// from the ray through (startX, startY) to the ray through (endX, endY).
// Equal start and end points give the whole ellipse. A pixel belongs to the
// pie when its centre does; nothing outside the bitmap's clip is written.

#include "corekit/ansi/TRGBA.h"

class CBitmap;

void xFillPie(CBitmap& target, long left, long top, long right, long bottom, long startX, long startY, long endX,
    long endY, const TRGBA& colour);

// Whether the centre of pixel (x, y) lies in that pie.
bool xPieHolds(
    long x, long y, long left, long top, long right, long bottom, long startX, long startY, long endX, long endY);

COREKIT_PUBLIC_END
