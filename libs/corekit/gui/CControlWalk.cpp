/*
 * Steps through a window's controls by index in a shared copy of its list, so that code run
 * between two steps may change the list itself. The constructor takes the copy the window stores,
 * refilled if the list's version has moved on, and sets start and direction. Next then passes over
 * entries that no longer count, asking StillHolds only once the list has changed or something has
 * died.
 */
#include "corekit/gui/CControlWalk.h"

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CWindowBase.h"

CControlWalk::CControlWalk(CWindowBase& window, EOrder order)
    : m_window(window)
    , m_windowRef(window.Life())
    , m_version(window.m_controlsVersion)
{
    std::shared_ptr<TControlWalkCopy>& copy = window.m_walkCopy;
    if (!copy || copy->version != m_version) {
        // A walk in progress goes on over the copy it holds.
        if (!copy || copy.use_count() > 1)
            copy = std::make_shared<TControlWalkCopy>();
        copy->items.clear();
        CLList& list = window.m_controls;
        // Push and Pop keep the list's current position for a caller that is itself in the middle
        // of looping over it.
        list.Push();
        for (list.First(); list.Exists(); list.Next()) {
            auto* control = static_cast<CControlBase*>(list.Get());
            copy->items.push_back({ control, &control->Life(), control->Life().Serial() });
        }
        list.Pop();
        copy->version = m_version;
    }
    m_copy = copy;
    const long count = static_cast<long>(m_copy->items.size());
    // An empty list gives 0 forward and -1 backward, and both end Next at once.
    m_pos = order == EOrder::Forward ? 0 : count - 1;
    m_step = order == EOrder::Forward ? 1 : -1;
}

bool CControlWalk::StillHolds(const TControlWalkItem& item) const
{
    if (!xGuiLives(item.life, item.serial))
        return false;
    // An unchanged list still holds every control of the copy that lives.
    if (m_window.m_controlsVersion == m_copy->version)
        return true;
    CLList& list = m_window.m_controls;
    bool found = false;
    list.Push();
    for (list.First(); list.Exists() && !found; list.Next())
        found = list.Get() == item.control;
    list.Pop();
    return found;
}

CControlBase* CControlWalk::Next()
{
    const std::vector<TControlWalkItem>& items = m_copy->items;
    const long count = static_cast<long>(items.size());
    while (m_pos >= 0 && m_pos < count) {
        const TControlWalkItem& item = items[static_cast<size_t>(m_pos)];
        m_pos += m_step;
        // Must come before m_window is read, as the reference does not outlive the window; -1 ends
        // the walk for good.
        if (!m_windowRef.Alive()) {
            m_pos = -1;
            return nullptr;
        }
        if ((m_version == m_window.m_controlsVersion && m_windowRef.deaths == xGuiDeaths()) || StillHolds(item))
            return item.control;
    }
    return nullptr;
}
