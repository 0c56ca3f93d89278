/*
 * Moves a control by reading its position and setting the sum.
 */
#include "corekit/gui/xGuiParts.h"

#include "corekit/gui/CControlBase.h"

void xMovePartBy(CControlBase* part, long dx, long dy)
{
    if (!part)
        return;
    long x = 0, y = 0;
    part->GetPos(x, y);
    part->SetPos(x + dx, y + dy);
}
