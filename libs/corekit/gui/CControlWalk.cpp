#include "corekit/gui/CControlWalk.h"

#include <memory>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CWindowBase.h"

namespace {

// Walks in progress; each depth keeps its copy for the next walks, so that
// a walk allocates nothing once the copies have grown to the largest window.
long s_depth = 0;

} // namespace

CControlWalk::CControlWalk(CWindowBase& window, EOrder order)
    : m_window(window)
    , m_windowRef(window.Life())
    , m_version(window.m_controlsVersion)
{
    static auto* buffers = new std::vector<std::unique_ptr<std::vector<TItem>>>();
    if (static_cast<size_t>(s_depth) >= buffers->size())
        buffers->push_back(std::make_unique<std::vector<TItem>>());
    m_items = (*buffers)[static_cast<size_t>(s_depth)].get();
    ++s_depth;
    m_items->clear();
    CLList& list = window.m_controls;
    list.Push();
    for (list.First(); list.Exists(); list.Next()) {
        auto* control = static_cast<CControlBase*>(list.Get());
        m_items->push_back({ control, &control->Life(), control->Life().Serial() });
    }
    list.Pop();
    const long count = static_cast<long>(m_items->size());
    m_pos = order == EOrder::Forward ? 0 : count - 1;
    m_step = order == EOrder::Forward ? 1 : -1;
}

CControlWalk::~CControlWalk()
{
    --s_depth;
}

bool CControlWalk::StillHolds(const TItem& item) const
{
    if (!xGuiLives(item.life, item.serial))
        return false;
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
    const long count = static_cast<long>(m_items->size());
    while (m_pos >= 0 && m_pos < count) {
        const TItem& item = (*m_items)[static_cast<size_t>(m_pos)];
        m_pos += m_step;
        if (!m_windowRef.Alive()) {
            m_pos = -1;
            return nullptr;
        }
        if ((m_version == m_window.m_controlsVersion && m_windowRef.deaths == xGuiDeaths()) || StillHolds(item))
            return item.control;
    }
    return nullptr;
}
