/*
 * Plays a scripted list of show and hide steps on a window's controls. Step does the work: it
 * reads three values at m_position, applies them, moves on and leaves the wait in m_delay. Two
 * drivers repeat it until a step has a delay or the list wraps: Run, which sets the object's own
 * timer, and StepPass, which counts its owner's calls in m_countdown. Setup has to come before
 * either, and each step enters and leaves the script's data chunk itself.
 */
#include "common/core/CControlAnimator.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"

CControlAnimator::~CControlAnimator()
{
    RemoveAllTimers();
}

void CControlAnimator::Setup(CDialog* window, CResData* script, const char* itemName, unsigned long leastDelay,
                             unsigned long greatestDelay)
{
    // An animator that is still running can be set up again, as its old timer goes first.
    RemoveAllTimers();
    m_timer = 0;
    m_window = window;
    m_script = script;
    m_least = leastDelay;
    m_greatest = greatestDelay;
    m_position = 0;
    m_running = 0;
    m_changed = 0;
    m_countdown = 0;
    // strncpy writes no terminator when the name fills the space, hence the next line; names
    // beyond 51 characters are cut.
    std::strncpy(m_item, itemName ? itemName : "", sizeof(m_item) - 1);
    m_item[sizeof(m_item) - 1] = 0;
}

long CControlAnimator::Start()
{
    return Run();
}

void CControlAnimator::Stop()
{
    RemoveAllTimers();
    m_timer = 0;
    m_running = 0;
}

void CControlAnimator::TimerHandler(unsigned long interval)
{
    // Timers are told apart by their interval alone, so a tick of any interval other than the
    // current one is ignored.
    if (interval == m_timer)
        Run();
}

long CControlAnimator::Run()
{
    // A list whose delays are all 0 must not hold the program: one round a
    // call at most, the next round one frame later.
    bool wrapped = false;
    // Steps with delays 0, 0 and 100 all run in one call, and the timer is then set to 100.
    do {
        if (!Step(&wrapped)) {
            Stop();
            return 0;
        }
    } while (m_delay == 0 && !wrapped);
    const unsigned long interval = m_delay ? m_delay : kAnimatorFrame;
    // With an unchanged delay the timer is left running, which relies on it repeating by itself;
    // otherwise the old one is removed so that only one is active.
    if (interval != m_timer) {
        if (m_timer)
            RemoveTimer(m_timer);
        m_timer = interval;
        AddTimer(interval);
    }
    return 1;
}

long CControlAnimator::StepPass()
{
    if (m_countdown > 0) {
        --m_countdown;
        return 1;
    }
    bool wrapped = false;
    do {
        if (!Step(&wrapped))
            return 0;
    } while (m_delay == 0 && !wrapped);
    // This pass counts as the first of the wait: a delay of 3 stores 2, the next two passes only
    // count down, and the third runs the next step. Delays 0 and 1 both lead to a step on the next
    // pass.
    m_countdown = m_delay > 0 ? m_delay - 1 : 0;
    return 1;
}

long CControlAnimator::Step(bool* wrapped)
{
    CResData* s = m_script;
    if (!s || !s->EnterDataChunk())
        return xErrorf("CControlAnimator::TimerHandler():: Unable to enter VIVU data chunk");
    // Leaves the data chunk on every early return below. The normal path sets left first, so that
    // it can check the result of ExitDataChunk without leaving twice.
    struct TLeave {
        CResData* s;
        bool left = false;
        ~TLeave()
        {
            if (!left)
                s->ExitDataChunk();
        }
    } leave{ s };
    if (!s->FindItem(m_item))
        return xErrorf("CControlAnimator::TimerHandler(): Unable to find animation data");
    const char* name = s->GetString(m_position);
    if (!name)
        return xErrorf("CControlAnimator::TimerHandler(): Unable to get control ID string");
    bool hide = false;
    if (!s->GetBool(m_position + 1, &hide))
        return xErrorf("CControlAnimator::TimerHandler(): Unable to get visible data");
    unsigned long delay = 0;
    if (!s->GetULong(m_position + 2, &delay))
        return xErrorf("CControlAnimator::TimerHandler(): Unable to get delay data");
    // A failure above this line keeps the position on the same step; a failure below has already
    // moved past it.
    m_position += 3;
    long id = 0;
    if (!s->GetResId(name, &id))
        return xErrorf("CControlAnimator::TimerHandler(): Unable to get control ID");
    // The product comes before the division because dividing first would round small draws to 0.
    // With bounds 0 and 40 a draw of 16384 gives 655360 / 32767, which is 20.
    if (delay == kAnimatorRandomDelay)
        delay = m_least + (xSysRand() * (m_greatest - m_least)) / 32767;
    m_delay = delay;
    if (id != 0) {
        CControlBase* control = m_window ? m_window->GetCtrl(id) : nullptr;
        if (!control)
            return xErrorf("CControlAnimator::TimerHandler(): illegal cntrl id nr!");
        control->SetState(hide ? XGUI_HIDDEN : XGUI_RELEASED);
        m_changed = 1;
        control->Invalidate();
        control->Validate();
        m_running = 1;
    }
    // The list has no stored length; a missing name at the next position marks its end. With two
    // steps, position 6 has no string and goes back to 0.
    if (!s->GetString(m_position)) {
        m_position = 0;
        *wrapped = true;
    }
    leave.left = true;
    if (!s->ExitDataChunk())
        return xErrorf("CControlAnimator::TimerHandler(): Unable to leave VIVU data chunk");
    return 1;
}

long StartControlAnimators(CDialog* window, CResData* script, std::vector<std::unique_ptr<CControlAnimator>>& animators)
{
    // Destroying the old animators removes their timers; this happens even when the checks below
    // return 0.
    animators.clear();
    if (!window || !script || !script->EnterDataChunk())
        return 0;
    long count = 0;
    // The names are copied and the chunk is left before any animator starts, because Start runs a
    // step at once and that step enters the chunk again.
    std::vector<std::string> items;
    if (script->GetItem("CONTROLANIMATORS", KLONG, &count, KEND)) {
        for (long i = 0; i < count && i < 64; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "CONTROLANIMATOR_%ld", i);
            const char* item = script->FindItem(name) ? script->GetString(0) : nullptr;
            items.emplace_back(item ? item : "");
        }
    }
    script->ExitDataChunk();
    long started = 0;
    for (const std::string& item : items) {
        auto animator = std::make_unique<CControlAnimator>();
        animator->Setup(window, script, item.c_str(), 0, 40);
        // Start returns 1 or 0, so the sum counts the successes; an animator that failed stays in
        // the list, stopped.
        started += animator->Start();
        animators.push_back(std::move(animator));
    }
    return started;
}
