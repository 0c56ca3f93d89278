#pragma once
// The player-icon strip of the process script (string 10511): three rows of
// icons of one size, with a one-pixel line before and between them: male at
// y = 1, female at y = height + 2, other at y = 2 * height + 3; icon i of a
// row at x = i * (width + 1) + 1.

struct TPlayerIconStrip {
    long width = 0;
    long height = 0;
    long male = 0;
    long female = 0;
    long other = 0;
};

// Reads PLAYERICONS_WIDTH, _HEIGHT, _MALE, _FEMALE and _OTHER of the
// script's "Data" chunk: 1, or 0 with the missing item's text in the
// current error.
class CResData;
long ReadPlayerIconStrip(CResData* script, TPlayerIconStrip& strip);

// The strip point of an icon. A negative index counts as 0; gender 0 and 1
// take their own row while the index lies below its count and run on into
// the other row beyond it, capped at the last other icon. Any other gender
// takes the other row at the index (capped) when otherRowForOthers is set,
// else the strip's point (0, 0).
void PlayerIconOrigin(const TPlayerIconStrip& strip, long gender, long index, bool otherRowForOthers, long& x,
                      long& y);

// Cuts the icon at PlayerIconOrigin from the strip picture into picture (at
// most the control's and an icon's size), shows it on the control in every
// state and redraws the control.
class CBitmap;
class CControlBase;
void ShowPlayerIcon(CControlBase* control, CBitmap* strip, CBitmap* picture, const TPlayerIconStrip& icons,
                    long gender, long index, bool otherRowForOthers);
