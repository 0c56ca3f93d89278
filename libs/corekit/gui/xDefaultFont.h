#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The window manager's default font belongs to the resource script that set
// it. Scripts come and go in any order (the program's, a table's, an options
// window's), so the manager keeps the fonts each new default replaced, and a
// script that goes hands the default back instead of leaving none: a window
// or message box made afterwards still draws its texts.

class CFont;
class CWinCtrl;

// A font about to be freed: it is no longer one to go back to, and when it
// is the manager's default, the default goes back to the latest earlier
// default still there (none when there is none).
void xForgetDefaultFont(CWinCtrl* manager, const CFont* font);

COREKIT_PUBLIC_END
