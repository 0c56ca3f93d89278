#include "corekit/base/xScreenGui.h"

#include "corekit/SGlobals.h"
#include "corekit/gui/CWinCtrl.h"

long xScreenValidateArea(CRect* area, long index)
{
    // The windowed screen presents every shadow area, whoever covers it.
    if (glb && glb->winCtrl)
        glb->winCtrl->Validate(area, index);
    return 1;
}

void xScreenValidateAll()
{
    if (glb && glb->winCtrl)
        glb->winCtrl->Validate();
}

void xScreenRemapDefaults()
{
    if (glb && glb->winCtrl)
        glb->winCtrl->RemapDefaults();
}
