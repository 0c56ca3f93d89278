#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A dialog's control shown, hidden, enabled or disabled only when that
// changes: a window brought up to date every frame then asks no redraw while
// it stands still. A control the dialog lacks (or no dialog) is left alone.

class CDialog;

// Shown is any state but hidden (a disabled control counts as shown and
// stays disabled); showing makes a hidden control released.
void xShowControl(CDialog* dialog, long id, bool shown);
// Enabled is any state but disabled (a hidden control stays hidden);
// enabling makes a disabled control released.
void xEnableControl(CDialog* dialog, long id, bool enabled);

COREKIT_PUBLIC_END
