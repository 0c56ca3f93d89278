#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A walk over a window's controls that may call out: it works on a copy of
// the control list taken at the start and gives only controls that still
// live and still belong to the window, and nothing once the window itself
// has died. While nothing changed (no control added or removed, nothing
// died) each step is a compare of two counters.

#include <cstdint>
#include <vector>

#include "corekit/gui/CGuiLife.h"

class CControlBase;
class CWindowBase;

class CControlWalk {
public:
    enum class EOrder : uint8_t { Forward, Backward };

    CControlWalk(CWindowBase& window, EOrder order);
    ~CControlWalk();
    CControlWalk(const CControlWalk&) = delete;
    CControlWalk& operator=(const CControlWalk&) = delete;

    // The next control, null at the end (or once the window died).
    CControlBase* Next();
    bool WindowAlive() const { return m_windowRef.Alive(); }

private:
    struct TItem {
        CControlBase* control;
        const CGuiLife* life;
        uint64_t serial;
    };

    bool StillHolds(const TItem& item) const;

    CWindowBase& m_window;
    TGuiRef m_windowRef;
    uint32_t m_version;
    std::vector<TItem>* m_items;
    long m_pos;
    long m_step;
};

COREKIT_PUBLIC_END
