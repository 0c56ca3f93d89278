#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Makes controls of a window appear and disappear in an endless scripted
// sequence (the launcher's lights, a machine's attract show). The steps are
// one data item of the resource script, read afresh at each step, in
// threes: control name (a
// define of the script; a name that stands for 0 is a pure pause), hide
// flag (TRUE hides the control, FALSE shows it) and the delay in ms before
// the next step (4294967295: a random delay between the least and the
// greatest). After the last step the list starts again. Any error stops the
// animator with the reason in the current error.
//
// Started, the animator runs on its own timer with the delays in ms. An
// owner that keeps its own beat (a machine screen) calls StepPass instead:
// the delays then count its passes.
//
// The window and the script are the caller's and must outlive the animator
// (or its Stop).

#include <memory>
#include <vector>

#include "corekit/ansi/CTimer.h"

class CDialog;
class CResData;

constexpr unsigned long kAnimatorRandomDelay = 4294967295ul;
// Steps without delay go on at most to the end of the list in one call; the
// list then starts again after one frame.
constexpr unsigned long kAnimatorFrame = 20;

class CControlAnimator : public CTimer {
public:
    CControlAnimator() = default;
    ~CControlAnimator() override;

    void Setup(CDialog* window, CResData* script, const char* itemName, unsigned long leastDelay,
               unsigned long greatestDelay);
    // Runs the first step; 0 when it failed (the animator stopped).
    long Start();
    void Stop();
    void TimerHandler(unsigned long interval) override;

    // One pass of an animator stepped by its owner: the due steps run (at
    // most to the end of the list), a step of delay d making the next wait d
    // passes. 0 when a step failed.
    long StepPass();
    // A step has set a control's state since the last ClearChanged.
    long IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = 0; }

    // A step has set a control and the animator has not been stopped since
    // (by Stop, or by a failed step on its own timer).
    long IsRunning() const { return m_running; }
    long GetPosition() const { return m_position; }
    unsigned long GetDelay() const { return m_delay; }

private:
    // One step; 0 on an error. wrapped: the list started again.
    long Step(bool* wrapped);
    long Run();

    CDialog* m_window = nullptr;
    CResData* m_script = nullptr;
    long m_running = 0;
    long m_position = 0;
    unsigned long m_delay = 0;
    unsigned long m_timer = 0;
    unsigned long m_least = 0;
    unsigned long m_greatest = 0;
    char m_item[52] = {};
    long m_changed = 0;
    unsigned long m_countdown = 0;
};

// The animators of a window that the script's "Data" chunk lists:
// "CONTROLANIMATORS" (how many) and "CONTROLANIMATOR_<i>", whose first value
// names animator i's step item; each runs with delays of 0 to 40 ms drawn
// for the random steps and is started. Animators already in the list are
// replaced. How many were started.
long StartControlAnimators(CDialog* window, CResData* script, std::vector<std::unique_ptr<CControlAnimator>>& animators);

COMMON_PUBLIC_END
