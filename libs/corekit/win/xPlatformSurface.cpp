// Pixel surfaces over SDL2: the windowed screen's picture, the full-screen
// screen's two pages and the bitmaps it keeps in the display's format.
#include "corekit/win/xPlatformInternal.h"

void xPlatDisplayLost()
{
}
