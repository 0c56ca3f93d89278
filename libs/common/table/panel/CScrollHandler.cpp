/*
 * Plays queued texts one by one: AddMessage starts a text when the queue was empty, and
 * TimerHandler removes a finished one and starts its successor. The front of the queue stands for
 * the text on show, so Bind has to come before the first AddMessage.
 */
#include "common/table/panel/CScrollHandler.h"

#include "corekit/xErrorf.h"

CScrollHandler::~CScrollHandler()
{
    Exit();
}

long CScrollHandler::Bind(TScrollTarget target)
{
    // Dropping the timer first means a failed binding leaves none running.
    RemoveTimer(kInterval);
    if (!target.setText || !target.start || !target.isScrolling) {
        m_target = {};
        return xErrorf("%s", "CScrollHandler::Init: no scroll text");
    }
    m_target = std::move(target);
    return AddTimer(kInterval);
}

void CScrollHandler::ShowFirst()
{
    if (!IsBound() || m_messages.empty())
        return;
    m_target.setText(m_messages.front().data());
    m_target.start(kScrollInterval);
}

long CScrollHandler::AddMessage(const char* text)
{
    std::string message(text ? text : "");
    message += kStopCode;
    // A deque does not move its elements on push_back, so the pointer given to setText stays
    // valid.
    m_messages.push_back(std::move(message));
    if (m_messages.size() == 1)
        ShowFirst();
    return 1;
}

long CScrollHandler::Flush()
{
    // The message on show stays: the control still reads it.
    if (m_messages.size() > 1)
        m_messages.erase(m_messages.begin() + 1, m_messages.end());
    return 1;
}

long CScrollHandler::Exit()
{
    // Unbound, nothing is on show any more: a later binding starts afresh.
    m_messages.clear();
    RemoveTimer(kInterval);
    return 1;
}

void CScrollHandler::TimerHandler(unsigned long interval)
{
    if (interval != kInterval || m_messages.empty() || !IsBound())
        return;
    if (m_target.isScrolling())
        return;
    // Only now has the control stopped reading this text.
    m_messages.pop_front();
    ShowFirst();
}
