#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A walk over a window's controls that may call out: it works on a copy of
// the control list and gives only controls that still live and still belong
// to the window, and nothing once the window itself has died. While nothing
// changed (no control added or removed, nothing died) each step is a compare
// of two counters.
//
// The window keeps its copy between walks and makes a new one only after its
// list changed, so that the walks of every frame (the mouse over every
// control) cost nothing to start; a walk still in progress keeps the copy it
// started with.

#include <cstdint>
#include <memory>
#include <vector>

#include "corekit/gui/CGuiLife.h"

class CControlBase;
class CWindowBase;

struct TControlWalkItem {
    CControlBase* control;
    const CGuiLife* life;
    uint64_t serial;
};

// A window's control list as it stood at its version.
struct TControlWalkCopy {
    std::vector<TControlWalkItem> items;
    uint32_t version = 0;
};

class CControlWalk {
public:
    enum class EOrder : uint8_t { Forward, Backward };

    CControlWalk(CWindowBase& window, EOrder order);
    CControlWalk(const CControlWalk&) = delete;
    CControlWalk& operator=(const CControlWalk&) = delete;

    // The next control, null at the end (or once the window died).
    CControlBase* Next();
    bool WindowAlive() const { return m_windowRef.Alive(); }

private:
    bool StillHolds(const TControlWalkItem& item) const;

    CWindowBase& m_window;
    TGuiRef m_windowRef;
    uint32_t m_version;
    std::shared_ptr<const TControlWalkCopy> m_copy;
    long m_pos;
    long m_step;
};

COREKIT_PUBLIC_END
