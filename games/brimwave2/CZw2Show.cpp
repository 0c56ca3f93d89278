/*
 * Plays queued steps on a machine's screen and builds the step lists for its sequences. Add queues
 * a list, and Pass, called once per game loop, runs steps until one has to wait; Done starts a
 * step on its first look and later decides whether it has ended. m_begun and m_since belong to the
 * current step and are renewed as the show moves on. Most sequences close with a Report step,
 * through which the machine can queue what follows.
 */
#include "CZw2Show.h"

#include <algorithm>

#include "CFlyingBonusItem.h"
#include "common/game/machine/CAnimationControl.h"
#include "CPaytable.h"
#include "corekit/xClock.h"

void CZw2Show::Add(const std::vector<TZw2Step>& steps)
{
    // The steps of a finished show stay in the list until here, where they are cleared. A running
    // show keeps its position and the new steps go behind those left.
    if (!IsRunning()) {
        m_steps.clear();
        m_next = 0;
        m_begun = 0;
    }
    m_steps.insert(m_steps.end(), steps.begin(), steps.end());
}

bool CZw2Show::Done(const TZw2Step& step, unsigned long now)
{
    const bool first = !m_begun;
    if (first) {
        m_begun = 1;
        m_since = now;
    }
    // Measured from the step's first look, not from the start of the show, so every step gets its
    // own full bound.
    const bool late = now - m_since >= kZw2StepBoundMs;
    switch (step.kind) {
    case EZw2Step::Play:
        if (first)
            return !m_site->ShowStartAnimation(step.id, step.value);
        break;
    case EZw2Step::Start:
        m_site->ShowStartAnimation(step.id, step.value);
        return true;
    case EZw2Step::WaitFrame:
        // When the frame is not reached yet, control goes on to the shared wait below, so an
        // animation that ends early cannot hold up the show.
        if (m_site->ShowFrame(step.id) >= step.value)
            return true;
        break;
    case EZw2Step::WaitEnd:
        break;
    case EZw2Step::Stop:
        m_site->ShowStopAnimation(step.id);
        return true;
    case EZw2Step::Wait:
        // The bound wins over longer waits: a value of 15000 ends after 12000 ms. Such an end is
        // not counted in m_cuts.
        return now - m_since >= static_cast<unsigned long>(std::max(0L, step.value)) || late;
    case EZw2Step::Sample:
        m_site->ShowSample(step.id, step.value);
        // Looped samples are remembered until their StopSample step, so Abort can silence those
        // still playing.
        if (step.value)
            m_loops.push_back(step.id);
        return true;
    case EZw2Step::StopSample:
        m_site->ShowStopSample(step.id);
        m_loops.erase(std::remove(m_loops.begin(), m_loops.end(), step.id), m_loops.end());
        return true;
    case EZw2Step::HideControl:
        m_site->ShowControl(step.id, 0);
        return true;
    case EZw2Step::ShowControl:
        m_site->ShowControl(step.id, 1);
        return true;
    case EZw2Step::Report:
        m_site->ShowReport(step.id);
        return true;
    case EZw2Step::Paytable:
        m_site->ShowPaytable(step.id);
        return true;
    case EZw2Step::Parrot:
        m_parrotHeld = step.value;
        m_site->ShowParrot(step.value);
        return true;
    case EZw2Step::AwaitPaytable:
        if (m_site->ShowPaytableReported(step.id))
            return true;
        if (late)
            ++m_cuts;
        // A pay table that never reports is given up at the bound, and the show goes on as if it
        // had.
        return late;
    }
    // The animation waits: its end, or the bound.
    if (!m_site->ShowIsAnimating(step.id))
        return true;
    if (late) {
        m_site->ShowStopAnimation(step.id);
        ++m_cuts;
        return true;
    }
    return false;
}

long CZw2Show::Pass()
{
    const unsigned long now = xGetTime();
    // A report may add steps to the show (the machine's next sequence).
    while (m_next < m_steps.size()) {
        // A copy, because a report handled inside Done may call Add, which can move the vector's
        // storage and would leave a reference dangling.
        const TZw2Step step = m_steps[m_next];
        if (!Done(step, now))
            return 1;
        // Moves on only after Done, so the show still counts as running while its last report is
        // delivered. Steps added from that report are therefore appended and played in this same
        // pass.
        ++m_next;
        m_begun = 0;
    }
    return 0;
}

void CZw2Show::Abort()
{
    if (IsRunning()) {
        const TZw2Step& step = m_steps[m_next];
        // m_begun is tested so that an animation whose step has not had its turn is left alone.
        if (m_begun && (step.kind == EZw2Step::Play || step.kind == EZw2Step::WaitEnd))
            m_site->ShowStopAnimation(step.id);
    }
    for (long sample : m_loops)
        m_site->ShowStopSample(sample);
    m_loops.clear();
    if (m_parrotHeld)
        m_site->ShowParrot(0);
    m_parrotHeld = 0;
    m_steps.clear();
    m_next = 0;
    m_begun = 0;
}

// Charges the full bound for each waiting step, whatever its own value, and nothing for the
// others. The three-Y show has three Play and two AwaitPaytable steps, so it gives 5 x 12000 =
// 60000 ms.
unsigned long CZw2Show::Bound(const std::vector<TZw2Step>& steps)
{
    unsigned long total = 0;
    for (const TZw2Step& step : steps)
        switch (step.kind) {
        case EZw2Step::Play:
        case EZw2Step::WaitFrame:
        case EZw2Step::WaitEnd:
        case EZw2Step::Wait:
        case EZw2Step::AwaitPaytable:
            total += kZw2StepBoundMs;
            break;
        default:
            break;
        }
    return total;
}

// --- the sequences -----------------------------------------------------------------------

namespace {

constexpr long kForward = CAnimationControl::kStyleForward;

TZw2Step Play(long id) { return { EZw2Step::Play, id, kForward }; }
TZw2Step Stop(long id) { return { EZw2Step::Stop, id, 0 }; }

void Append(std::vector<TZw2Step>& to, const std::vector<TZw2Step>& steps)
{
    to.insert(to.end(), steps.begin(), steps.end());
}

} // namespace

std::vector<TZw2Step> xZw2PirateShow(const TZw2ShowFigures& figures)
{
    std::vector<TZw2Step> steps = { Play(kZw2AnimPirateIn), Stop(kZw2AnimPirateIn),
        { EZw2Step::Sample, kZw2SoundPirate, 1 } };
    // The loop includes its upper limit: pirateActs 2 plays the act three times, and 0 or a
    // negative figure plays it once.
    for (long act = 0; act <= std::max(0L, figures.pirateActs); ++act)
        steps.push_back(Play(kZw2AnimPirateAct));
    Append(steps,
        { Stop(kZw2AnimPirateAct), { EZw2Step::StopSample, kZw2SoundPirate, 0 }, Play(kZw2AnimPirateOut),
            Stop(kZw2AnimPirateOut), { EZw2Step::Report, kZw2ReportPirateGone, 0 } });
    return steps;
}

// Mask 5 picks reels 1 and 3: each flash starts animation 10632 without waiting and then plays
// 10634 to its end. With flashTimes 0 the marks still appear and the report is still sent. An
// empty mask gives no steps, hence no report for a caller to wait on.
std::vector<TZw2Step> xZw2BonusItemShow(long mask, long firstMark, const TZw2ShowFigures& figures)
{
    std::vector<long> reels;
    for (long reel = 0; reel < 3; ++reel)
        if ((mask >> reel) & 1)
            reels.push_back(reel);
    if (reels.empty())
        return {};
    std::vector<TZw2Step> steps = { { EZw2Step::Sample, kZw2SoundBonusItem, 0 } };
    // The items of one spin flash together: their strips are alike.
    for (long flash = 0; flash < figures.flashTimes; ++flash) {
        for (size_t i = 0; i + 1 < reels.size(); ++i)
            steps.push_back({ EZw2Step::Start, kZw2AnimBonusItem + reels[i], kForward });
        steps.push_back(Play(kZw2AnimBonusItem + reels.back()));
    }
    for (long reel : reels)
        Append(steps, { Stop(kZw2AnimBonusItem + reel), { EZw2Step::ShowControl, firstMark + reel, 0 } });
    steps.push_back({ EZw2Step::Report, kZw2ReportItemsFlashed, 0 });
    return steps;
}

std::vector<TZw2Step> xZw2ClawShow(long mask, long firstMark, const TZw2ShowFigures& figures)
{
    // The marks are hidden between reaching and pulling. An empty mask hides nothing, but the claw
    // and the pirate still play, and the report at the end is the pirate's.
    std::vector<TZw2Step> steps = { Play(kZw2AnimClawReach), Stop(kZw2AnimClawReach) };
    // The claw closes on the items: they go with it.
    for (long reel = 0; reel < 3; ++reel)
        if ((mask >> reel) & 1)
            steps.push_back({ EZw2Step::HideControl, firstMark + reel, 0 });
    Append(steps, { Play(kZw2AnimClawPull), Stop(kZw2AnimClawPull) });
    Append(steps, xZw2PirateShow(figures));
    return steps;
}

std::vector<TZw2Step> xZw2SabreShow()
{
    // The parrot is given back before the report, so whatever the machine starts in answer finds
    // it on its place.
    return { { EZw2Step::Parrot, 0, 1 }, { EZw2Step::Sample, kZw2SoundSabre, 0 }, Play(kZw2AnimSabre),
        Stop(kZw2AnimSabre), { EZw2Step::Parrot, 0, 0 }, { EZw2Step::Report, kZw2ReportSabreDone, 0 } };
}

std::vector<TZw2Step> xZw2ThreeYShow()
{
    // The skulls wait until the pay table reports that it is up, or until the bound. A Sample step
    // does not wait, so each sound begins together with its animation.
    std::vector<TZw2Step> steps = { { EZw2Step::Paytable, kZw2PaytableStartThreeY, 0 },
        { EZw2Step::AwaitPaytable, kZw2PaytableThreeYUp, 0 } };
    // Three skulls, a sound with each.
    for (int skull = 0; skull < 3; ++skull)
        Append(steps, { { EZw2Step::Sample, kZw2SoundFirework, 0 }, Play(kZw2AnimThreeY) });
    Append(steps,
        { Stop(kZw2AnimThreeY), { EZw2Step::Paytable, kZw2PaytableResume, 0 },
            { EZw2Step::AwaitPaytable, kZw2PaytableResumed, 0 }, { EZw2Step::Report, kZw2ReportThreeYDone, 0 } });
    return steps;
}

std::vector<TZw2Step> xZw2BonusGameShow(long bonusId, const TZw2ShowFigures& figures)
{
    // No steps come back for an unknown bonus, so no landing report follows either.
    if (bonusId < 1 || bonusId > 4)
        return {};
    std::vector<TZw2Step> steps = { { EZw2Step::Sample, kZw2SoundBonusGame, 1 }, { EZw2Step::Parrot, 0, 1 },
        { EZw2Step::Start, kZw2AnimParrotWalkOut, kForward }, { EZw2Step::Paytable, kZw2PaytableStartBonus, 0 } };
    // digRepeats 2 digs three times, and a negative figure still digs once.
    for (long dig = 0; dig <= std::max(0L, figures.digRepeats); ++dig)
        steps.push_back(Play(kZw2AnimDig));
    const CFlyingBonusItem item(bonusId);
    steps.push_back(Stop(kZw2AnimDig));
    Append(steps, item.FlightSteps());
    Append(steps, { { EZw2Step::StopSample, kZw2SoundBonusGame, 0 }, { EZw2Step::Sample, kZw2SoundLanded, 0 } });
    Append(steps, item.LandingSteps(figures.landPause));
    Append(steps,
        { Stop(kZw2AnimParrotWalkOut), { EZw2Step::Paytable, kZw2PaytableEndBonus, 0 },
            Play(kZw2AnimParrotWalkIn), Stop(kZw2AnimParrotWalkIn), { EZw2Step::Parrot, 0, 0 },
            { EZw2Step::AwaitPaytable, kZw2PaytableBonusEnded, 0 }, { EZw2Step::Report, kZw2ReportBonusLanded, 0 } });
    return steps;
}

// `fireworks` must point to three animation ids.
std::vector<TZw2Step> xZw2FireworksShow(const long* fireworks, long halfFrames, const TZw2ShowFigures& figures)
{
    std::vector<TZw2Step> steps = { { EZw2Step::Paytable, kZw2PaytableStartFireworks, 0 },
        { EZw2Step::AwaitPaytable, kZw2PaytableFireworksUp, 0 } };
    for (int i = 0; i < 3; ++i) {
        Append(steps, { { EZw2Step::Start, fireworks[i], kForward }, { EZw2Step::Sample, kZw2SoundFirework, 0 } });
        // The first two fireworks hold back the next one until they show frame halfFrames or have
        // ended; with 10, the second starts once the first shows frame 10 or later. The third has
        // no successor and goes straight to the end waits.
        if (i < 2)
            steps.push_back({ EZw2Step::WaitFrame, fireworks[i], halfFrames });
    }
    // All three are started by now, so waiting in order costs no extra time: one that has already
    // ended passes at once.
    for (int i = 0; i < 3; ++i)
        Append(steps, { { EZw2Step::WaitEnd, fireworks[i], 0 }, Stop(fireworks[i]) });
    Append(steps,
        { { EZw2Step::Wait, 0, figures.fireworksPause }, { EZw2Step::Paytable, kZw2PaytableResume, 0 },
            { EZw2Step::AwaitPaytable, kZw2PaytableResumed, 0 }, { EZw2Step::Report, kZw2ReportFireworksDone, 0 } });
    return steps;
}
