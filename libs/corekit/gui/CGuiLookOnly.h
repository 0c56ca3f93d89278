#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A scope in which a control asked to be drawn again tells the window
// manager of no change (xGuiNoteChange does nothing): for a new look of a
// control that stays where it is and answers the pointer as before, such
// as the next step of a moving text, so that the still pointer's pass may
// go on resting. Scopes nest; one thread, as the whole GUI.

class CGuiLookOnly {
public:
    CGuiLookOnly();
    ~CGuiLookOnly();
    CGuiLookOnly(const CGuiLookOnly&) = delete;
    CGuiLookOnly& operator=(const CGuiLookOnly&) = delete;

    // True inside such a scope.
    static bool Active();
};

COREKIT_PUBLIC_END
