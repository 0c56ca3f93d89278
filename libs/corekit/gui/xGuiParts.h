#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Helpers of the controls that own other controls (sliders, buttons).

class CControlBase;

// Moves an owned part by (dx, dy) when its owner moves; a null part is left.
void xMovePartBy(CControlBase* part, long dx, long dy);

COREKIT_PUBLIC_END
