/*
 * Answers which windows cover a screen point by walking the window manager's list from its front.
 * Without globals or a manager the answer is false. The walk's position is kept in the manager, so
 * a call made during another such walk moves that walk too.
 */
#include "corekit/gui/xWindowAt.h"

#include "corekit/SGlobals.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

bool Holds(CWindowBase* window, long x, long y)
{
    long left = 0, top = 0, width = 0, height = 0;
    window->GetPos(left, top);
    window->GetSize(width, height);
    return x >= left && x < left + width && y >= top && y < top + height;
}

} // namespace

bool xWindowShownAt(const CWindowBase* own, long x, long y)
{
    if (!glb || !glb->winCtrl)
        return false;
    CWinCtrl& windows = *glb->winCtrl;
    for (windows.First(); windows.Exists(); windows.Next()) {
        CWindowBase* window = windows.GetWindow();
        if (window && window != own && !window->IsHidden() && Holds(window, x, y))
            return true;
    }
    return false;
}

bool xWindowInFrontAt(const CWindowBase* own, long x, long y)
{
    if (!glb || !glb->winCtrl)
        return false;
    CWinCtrl& windows = *glb->winCtrl;
    bool front = true;
    // The first entry alone counts as front, even if it is null or hidden.
    for (windows.First(); windows.Exists(); windows.Next(), front = false) {
        CWindowBase* window = windows.GetWindow();
        if (!window)
            continue;
        // Reaching own ends the search, since the remaining entries lie behind it.
        if (window == own)
            return false;
        if (window->IsHidden())
            continue;
        if (front && (window->GetFlags() & XWIN_MODAL))
            return true;
        if (Holds(window, x, y))
            return true;
    }
    return false;
}

bool xWindowOverSpotAt(const CWindowBase* own, long x, long y)
{
    // The first call adds just the modal case; any window it finds by rectangle the second finds
    // as well.
    return xWindowInFrontAt(own, x, y) || xWindowShownAt(own, x, y);
}
