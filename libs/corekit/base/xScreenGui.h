#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The three places where a screen hands work to the window manager
// (glb->winCtrl). Without a window manager in the process they do nothing:
// a screen without windows has nothing to redraw.

class CRect;

// A dirty area of the current pass, for every window it covers; its result
// says whether the area goes on to the screen's blit list.
long xScreenValidateArea(CRect* area, long index);
// Every window is drawn again at the next draw pass.
void xScreenValidateAll();
// The window manager's default bitmaps follow a new screen palette.
void xScreenRemapDefaults();

COREKIT_PUBLIC_END
