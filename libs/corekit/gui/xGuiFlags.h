#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The GUI's named numbers: window flags (XWIN_), control flags (CNTRL_),
// control states (XGUI_), animation modes (ANIM_), control type codes and
// the fixed control ids. Resource scripts write the flag, state and mode
// names; the table of names the script reader uses is kGuiFlagNames.

#include <cstdint>

// Window flags.
enum : long {
    XWIN_TITLEBAR = 0x1,
    XWIN_FRAME = 0x2,
    XWIN_CLOSE = 0x4,
    XWIN_MODAL = 0x8,
    XWIN_SIZE = 0x10,
    XWIN_DRAG = 0x20,
    XWIN_CENTER = 0x40,
    XWIN_POPUP = 0x80,
    XWIN_AUTORESIZE = 0x100,
    XWIN_BORDER = 0x200,
    XWIN_ALPHA = 0x400,
    XWIN_HIGHLIGHTIFINACTIVE = 0x800,
    XWIN_SYSTEMWINDOW = 0x1000,
    XWIN_ZORDERFIRST = 0x2000,
    XWIN_ZORDERLAST = 0x4000,
    XWIN_ZORDER = 0x8000,
    XWIN_ALWAYSLAST = 0x10000,
    // A click activates the window but leaves it where it stands in the
    // z-order: a window kept under others (one that slides out from under
    // them) is not lifted over them by a click.
    XWIN_STAYBEHIND = 0x20000,
};
// The window's own bits beside the flags.
constexpr long kWinHidden = 0x40000000;
constexpr long kWinDragging = static_cast<long>(0x80000000u);

// Control flags.
enum : long {
    CNTRL_EXTRUDED = 0x1,
    CNTRL_TRANSPARENT = 0x2,
    CNTRL_HASBITMAP = 0x4,
    CNTRL_TILED = 0x8,
    CNTRL_ANIMNORMAL = 0x10,
    CNTRL_ANIMPRESSED = 0x20,
    CNTRL_ANIMHIGHLIGHT = 0x40,
    CNTRL_ALPHA = 0x80,
    CNTRL_BMTRANS = 0x100,
    CNTRL_CHECKED = 0x200,
    CNTRL_HSLIDER = 0x400,
    CNTRL_CENTERH = 0x800,
    CNTRL_CENTERV = 0x1000,
    CNTRL_MULTILINE = 0x2000,
    CNTRL_READONLY = 0x4000,
    CNTRL_TABSTOP = 0x8000,
    CNTRL_BUTTONBORDER = 0x10000,
    CNTRL_EDITVSLIDER = 0x20000,
    CNTRL_EDITHSLIDER = 0x40000,
    CNTRL_PASSWORD = 0x200000,
    CNTRL_NOWORDWRAP = 0x400000,
    CNTRL_BTNTRANSCLICK = 0x800000,
    CNTRL_INITIALCAPITAL = 0x1000000,
    CNTRL_UPPERCASE = 0x2000000,
    CNTRL_LOWERCASE = 0x4000000,
    CNTRL_NUMERIC = 0x8000000,
    // A static's word longer than a line (an address in a box) goes on over
    // the next lines instead of running past the control's right edge.
    CNTRL_BREAKWORDS = 0x10000000,
};
// Unnamed control bits: a title bar with its close button, a window frame.
constexpr long kCntrlCloseButton = 0x80000;
constexpr long kCntrlWindowFrame = 0x100000;

// Control states; check boxes and radio buttons add kGuiChecked and
// kGuiUnchecked. kGuiNoSavedState marks "no state saved before disabling".
enum : long {
    XGUI_PRESSED = 1,
    XGUI_RELEASED = 2,
    XGUI_HIGHLIGHT = 3,
    XGUI_DISABLED = 4,
    XGUI_HIDDEN = 5,
};
constexpr long kGuiChecked = 6;
constexpr long kGuiUnchecked = 7;
constexpr long kGuiNoSavedState = 21;

// Animation modes; kAnimBackward has no script name.
enum : long {
    ANIM_ONCE = 1,
    ANIM_LOOP = 2,
    ANIM_PINGPONG = 4,
};
constexpr long kAnimBackward = 16;

// Control type codes of a dialog's control records.
enum : long {
    kCntrlStatic = 0,
    kCntrlButton = 1,
    kCntrlProgress = 2,
    kCntrlGroupbox = 3,
    kCntrlRadio = 4,
    kCntrlSlider = 5,
    kCntrlCombobox = 6,
    kCntrlEdit = 7,
    kCntrlCheckbox = 8,
    kCntrlScrolltext = 9,
    kCntrlTimeout = 10,
    kCntrlListbox = 11,
    kCntrlMultiEdit = 12,
    kCntrlURL = 13,
};

// Fixed control ids.
enum : long {
    kTitlebarId = 1001,
    XCNTRL_CLOSE = 1002,
    kFrameId = 1003,
    kStaticId = 1004,
};

// GUI event codes (type of CWinCtrl::SendMessageA and of GuiMsgHandler).
enum : long {
    kGuiKey = 0,
    kGuiPressed = 1,
    kGuiReleased = 2,
    kGuiHighlighted = 3,
    kGuiCheckedEvent = 6,
    kGuiUncheckedEvent = 7,
    kGuiMouse = 8,
    kGuiDragStart = 9,
    kGuiDragEnd = 10,
    kGuiActivate = 11,
    kGuiRadioChecked = 13,
    kGuiSliderChanged = 14,
    kGuiSelectionChanged = 15,
    kGuiFocus = 16,
    kGuiToFront = 17,
    kGuiEnable = 18,
    kGuiHighlightLost = 19,
    kGuiTextChanged = 20,
    kGuiPaste = 22,
    kGuiMouseEnter = 23,
    kGuiMouseLeave = 24,
};

// One row of a name table of resource scripts.
struct TResData {
    const char* name;
    long value;
};

// The 17 XWIN_ names, the 26 CNTRL_ names, then the XGUI_ and ANIM_ names.
constexpr int kGuiFlagNameCount = 53;
extern const TResData kGuiFlagNames[kGuiFlagNameCount];

COREKIT_PUBLIC_END
