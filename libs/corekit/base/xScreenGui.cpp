/*
 * Stands in for a window manager: every area is passed on.
 */
#include "corekit/base/xScreenGui.h"

long xScreenValidateArea(CRect* /*area*/, long /*index*/)
{
    return 1;
}

void xScreenValidateAll() { }

void xScreenRemapDefaults() { }
