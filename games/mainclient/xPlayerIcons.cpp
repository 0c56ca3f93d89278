/*
 * Reads the layout of an icon strip from the script, works out where a given icon lies in it and
 * copies that icon to a control. ShowPlayerIcon relies on PlayerIconOrigin for the position, and
 * both need a strip record that was filled beforehand.
 */
#include "xPlayerIcons.h"

#include <algorithm>

#include "corekit/CKCBL.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

long ReadPlayerIconStrip(CResData* script, TPlayerIconStrip& strip)
{
    if (!script || !script->EnterDataChunk())
        return xErrorf("%s", "Couldn't find datachunk in res script");
    // The first missing item is only noted here, so that the data chunk is left before the error
    // is reported. Items read before it stay in the strip record.
    const char* missing = nullptr;
    if (!script->GetItem("PLAYERICONS_WIDTH", KLONG, &strip.width, KEND))
        missing = "Couldn't find picture width";
    else if (!script->GetItem("PLAYERICONS_HEIGHT", KLONG, &strip.height, KEND))
        missing = "Couldn't find picture height";
    else if (!script->GetItem("PLAYERICONS_MALE", KLONG, &strip.male, KEND))
        missing = "Couldn't find picture number of male pictures";
    else if (!script->GetItem("PLAYERICONS_FEMALE", KLONG, &strip.female, KEND))
        missing = "Couldn't find picture number of female pictures";
    else if (!script->GetItem("PLAYERICONS_OTHER", KLONG, &strip.other, KEND))
        missing = "Couldn't find picture number of other picture";
    if (!script->ExitDataChunk())
        return xErrorf("%s", "Couldn't exit data chunk");
    if (missing)
        return xErrorf("%s", missing);
    return 1;
}

void PlayerIconOrigin(const TPlayerIconStrip& strip, long gender, long index, bool otherRowForOthers, long& x, long& y)
{
    const long n = std::max(0L, index);
    // Kept at 0 or above, so that an empty other row yields column 0 and not -1.
    const long lastOther = std::max(0L, strip.other - 1);
    long row = 2;
    long column = 0;
    if (gender == 0 || gender == 1) {
        const long own = gender == 0 ? strip.male : strip.female;
        if (n < own) {
            row = gender;
            column = n;
        } else {
            // With 10 male and 3 other icons, male index 11 becomes column 1 of the other row, and
            // index 40 stops at column 2.
            column = std::min(n - own, lastOther);
        }
    } else if (otherRowForOthers) {
        column = std::min(n, lastOther);
    } else {
        x = 0;
        y = 0;
        return;
    }
    // For icons of 32 by 32, column 1 of row 2 starts at x = 34, y = 67.
    x = column * (strip.width + 1) + 1;
    y = row * (strip.height + 1) + 1;
}

void ShowPlayerIcon(CControlBase* control, CBitmap* strip, CBitmap* picture, const TPlayerIconStrip& icons,
                    long gender, long index, bool otherRowForOthers)
{
    if (!control || !strip || !picture)
        return;
    long x = 0, y = 0;
    PlayerIconOrigin(icons, gender, index, otherRowForOthers, x, y);
    long w = 0, h = 0;
    control->GetSize(w, h);
    // The smaller of the two sizes is used, so the copy takes in no neighbouring icon and does not
    // exceed the control.
    picture->Blt(strip, x, y, 0, 0, std::min(w, icons.width), std::min(h, icons.height), 0, 0, 0);
    control->SetBitmap(picture, picture, picture, picture);
    control->Invalidate();
    control->Validate();
}
