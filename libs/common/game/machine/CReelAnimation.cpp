/*
 * Steps each reel's frame on one timer and paces the stopping with a second. StartSpin runs the
 * spin timer and holds stopping back; SetReelStops turns the stops into target frames and starts
 * the stop timer, whose tick merely sets m_stopAllowed. SpinTick uses up that permission when the
 * leftmost running reel meets its target, and reports to the owner after the last reel. Rest and
 * ShowView keep the moving and the resting picture of a pair from showing together.
 */
#include "common/game/machine/CReelAnimation.h"

#include "common/game/machine/CMachinePartOwner.h"
#include "corekit/gui/CResData.h"
#include "corekit/xRandom.h"

// A count of 0 or less still gives one reel, so m_reels.size() - 1 in SpinTick cannot wrap around.
CReelAnimation::CReelAnimation(long reels)
    : m_reels(static_cast<size_t>(reels > 0 ? reels : 1))
{
    // Both ticks capture this, which holds because the class cannot be copied and the destructor
    // stops both timers.
    m_spin.SetTick([this] { SpinTick(); });
    m_stop.SetTick([this] { m_stopAllowed = 1; });
}

CReelAnimation::~CReelAnimation()
{
    m_spin.Stop();
    m_stop.Stop();
}

long CReelAnimation::Create(CMachinePartOwner* owner, CResData* script)
{
    m_owner = owner;
    if (!owner || !script || !owner->GetPartDialog() || !script->EnterDataChunk())
        return 0;
    const long count = GetReelCount();
    // Three reels need 2 * 3 + 4 = 10 longs: the positions at 0 to 5, the spin interval at 8, the
    // stop interval at 9. The longs at 6 and 7 must be readable but are not used.
    std::vector<long> values(static_cast<size_t>(2 * count + 4), -1);
    bool got = script->FindItem("ReelsData") && script->GetNumStrings() >= 2 * count + 4;
    for (long i = 0; got && i < 2 * count + 4; ++i)
        got = script->GetLong(i, &values[static_cast<size_t>(i)]) != 0;
    // The chunk is left before got is looked at, so a missing or short item does not keep the
    // script inside it.
    if (!script->ExitDataChunk() || !got)
        return 0;
    if (!SetIntervals(values[static_cast<size_t>(2 * count + 2)], values[static_cast<size_t>(2 * count + 3)]))
        return 0;
    // A picture that cannot be made leaves its reel without a control.
    for (long i = 0; i < count; ++i)
        MakePictures(i, kViewOwn, script, "ReelsBlurAnim", "ReelsStopAnim", values[static_cast<size_t>(2 * i)],
            values[static_cast<size_t>(2 * i + 1)]);
    return 1;
}

long CReelAnimation::SetIntervals(long spinMs, long stopMs)
{
    if (spinMs <= 0 || stopMs <= 0)
        return 0;
    m_spinMs = spinMs;
    m_stopMs = stopMs;
    return 1;
}

long CReelAnimation::MakePictures(
    long reel, long view, CResData* script, const char* moving, const char* resting, long x, long y)
{
    if (reel < 0 || reel >= GetReelCount() || view < kViewOwn || view >= kViews || !m_owner || !script)
        return 0;
    CDialog* dialog = m_owner->GetPartDialog();
    TReel& r = m_reels[static_cast<size_t>(reel)];
    TPictures& pictures = r.views[view];
    pictures.x = x;
    pictures.y = y;
    pictures.made = 1;
    const long own = view == kViewOwn ? 1 : 0;
    long made = pictures.moving.Create(script, moving, dialog, own, nullptr, nullptr);
    // Create stands before the && so that the resting picture is tried even when the moving one
    // failed.
    made = pictures.resting.Create(script, resting, dialog, own, nullptr, nullptr) && made;
    if (own) {
        // A random stop from 0 to 21 gives an odd frame from 1 to 43. Side pictures draw none:
        // they follow the frame the reel already has.
        r.frame = r.target = FrameOfStop(static_cast<long>(xRand(kFrames / 2)));
    } else {
        m_sideViews = 1;
        pictures.moving.Hide();
        pictures.resting.Hide();
    }
    r.stopped = 1;
    Rest(r);
    return made;
}

long CReelAnimation::SetPos(long placement, long x, long y)
{
    for (TReel& reel : m_reels)
        for (TPictures& pictures : reel.views) {
            // Hidden pairs are moved too, so a later change of view needs no new position.
            if (pictures.moving.GetControl())
                pictures.moving.SetPos(x + pictures.x, y + pictures.y);
            if (pictures.resting.GetControl())
                pictures.resting.SetPos(x + pictures.x, y + pictures.y);
        }
    // Without side pictures, or for a placement outside 1 to 3, the move is all there is to do.
    if (!m_sideViews || placement < kViewLeft || placement > kViews)
        return 1;
    // Placement 3 is the middle of the window: every reel its own pictures.
    for (TReel& reel : m_reels) {
        if (placement == kViews)
            reel.view = kViewOwn;
        else if (reel.views[placement].made)
            reel.view = placement;
        ShowView(reel);
    }
    return 1;
}

void CReelAnimation::ShowView(TReel& reel)
{
    for (long view = kViewOwn; view < kViews; ++view) {
        TPictures& pictures = reel.views[view];
        if (!pictures.made || view == reel.view)
            continue;
        pictures.moving.Hide();
        pictures.resting.Hide();
    }
    // The chosen pair: the strip at rest, or in motion.
    TPictures& shown = reel.views[reel.view];
    // Both are shown first because setting a frame does not bring back a hidden picture; the one
    // that does not fit the reel's state is then hidden again.
    shown.moving.Show();
    shown.resting.Show();
    if (reel.stopped) {
        shown.moving.StopAndHide();
        shown.resting.StopAndShowFrame(reel.frame);
    } else {
        shown.resting.StopAndHide();
        shown.moving.StopAndShowFrame(reel.frame);
    }
}

long CReelAnimation::StartSpin()
{
    if (m_owner && m_owner->IsReplaying())
        return 1;
    // A permission left from before must not stop a reel of this spin.
    m_stopAllowed = 0;
    for (TReel& reel : m_reels) {
        reel.stopped = 0;
        for (TPictures& pictures : reel.views)
            if (pictures.resting.GetControl())
                pictures.resting.StopAndHide();
        // Reels with side pictures show the strip in motion at once; the
        // others from the first step.
        if (m_sideViews)
            ShowView(reel);
    }
    if (m_owner)
        m_owner->PlaySample(m_loopSample, 1);
    // The stop timer stays off until SetReelStops starts it, so the reels turn for as long as the
    // stops are unknown.
    m_stop.Stop();
    return m_spin.Start(static_cast<unsigned long>(m_spinMs));
}

long CReelAnimation::SetReelStops(const long* stops, long count)
{
    if (!stops || count != GetReelCount())
        return 0;
    // All stops are checked before the first target changes, so a refused call leaves the reels'
    // targets as they were.
    for (long i = 0; i < count; ++i)
        if (stops[i] < 0 || stops[i] >= StopCount(static_cast<size_t>(i)))
            return 0;
    for (long i = 0; i < count; ++i)
        m_reels[static_cast<size_t>(i)].target = FrameOf(static_cast<size_t>(i), stops[i]);
    if (m_owner && m_owner->IsReplaying()) {
        // The reels jump to rest; nothing moves or sounds while replaying.
        m_spin.Stop();
        m_stop.Stop();
        m_stopAllowed = 0;
        for (TReel& reel : m_reels) {
            reel.frame = reel.target;
            Rest(reel);
        }
        if (m_reportWhenReplayed && m_owner)
            m_owner->ReelsStopped();
        return 1;
    }
    // This has to come before the stop timer starts, because StartSpin stops that timer and clears
    // the permission.
    if (!m_spin.IsRunning()) {
        // Stops for reels at rest (another machine's spin seen late): they
        // turn to the stops as after a spin.
        StartSpin();
    }
    // The first permission comes one stop interval from now, and further ones follow at the same
    // interval until the last reel rests.
    return m_stop.Start(static_cast<unsigned long>(m_stopMs));
}

void CReelAnimation::Rest(TReel& reel)
{
    // Every picture takes the frame; a hidden one stays hidden.
    for (TPictures& pictures : reel.views) {
        if (pictures.moving.GetControl())
            pictures.moving.StopAndHide();
        if (pictures.resting.GetControl())
            pictures.resting.StopAndShowFrame(reel.frame);
    }
    reel.stopped = 1;
}

void CReelAnimation::SpinTick()
{
    for (TReel& reel : m_reels) {
        if (reel.stopped)
            continue;
        // Frame 43 is followed by 0. A reel at 40 with target 3 gets there in 7 steps: 41, 42, 43,
        // 0, 1, 2, 3.
        reel.frame = (reel.frame + 1) % kFrames;
        for (TPictures& pictures : reel.views)
            if (pictures.moving.GetControl())
                pictures.moving.StopAndShowFrame(reel.frame);
    }
    if (!m_stopAllowed)
        return;
    // Each reel at its target stops in this tick when every reel left of it
    // has stopped; the first stop of the tick uses up the permission.
    const size_t last = m_reels.size() - 1;
    for (size_t i = 0; i < m_reels.size(); ++i) {
        TReel& reel = m_reels[i];
        if (reel.stopped)
            continue;
        // The permission stays set while this reel turns on to its target, and the reels right of
        // it wait even if they are at theirs.
        if (reel.frame != reel.target)
            break;
        Rest(reel);
        if (i == last) {
            // The stop timer is periodic and would go on giving permissions, so it ends together
            // with the spin timer.
            m_spin.Stop();
            m_stop.Stop();
            m_stopAllowed = 0;
            if (m_owner) {
                m_owner->StopSample(m_loopSample, 0);
                m_owner->PlaySample(5, 0);
                // The report comes last, when the timers and the permission are already reset and
                // the reels count as stopped.
                m_owner->ReelsStopped();
            }
            return;
        }
        if (m_owner)
            m_owner->PlaySample(5, 0);
        // The loop goes on after this, so a neighbour already at its target rests in the same
        // tick; otherwise it needs the stop timer's next tick.
        m_stopAllowed = 0;
    }
}

long CReelAnimation::SetStopFrames(const std::vector<std::vector<long>>& frames)
{
    if (frames.size() != m_reels.size())
        return 0;
    for (const std::vector<long>& reel : frames) {
        if (reel.empty())
            return 0;
        for (long frame : reel)
            if (frame < 0 || frame >= kFrames)
                return 0;
    }
    // The lists are taken over only after all of them passed, and before the loop, since StopCount
    // and FrameOf read them.
    m_stopFrames = frames;
    for (size_t i = 0; i < m_reels.size(); ++i) {
        TReel& reel = m_reels[i];
        reel.frame = reel.target = FrameOf(i, static_cast<long>(xRand(static_cast<uint32_t>(StopCount(i)))));
        // A running reel is not put to rest here; it shows its new frame, one step on, with the
        // next spin tick.
        if (reel.stopped)
            Rest(reel);
    }
    return 1;
}

long CReelAnimation::StopCount(size_t reel) const
{
    // Without lists each reel has 44 / 2 = 22 stops; with them the count may differ from reel to
    // reel.
    return m_stopFrames.empty() ? kFrames / 2 : static_cast<long>(m_stopFrames[reel].size());
}

long CReelAnimation::FrameOf(size_t reel, long stop) const
{
    // The stop is not checked here, so callers keep it below StopCount(reel). Stop 5 gives frame
    // 11, or entry 5 of the reel's list.
    return m_stopFrames.empty() ? FrameOfStop(stop) : m_stopFrames[reel][static_cast<size_t>(stop)];
}

long CReelAnimation::GetFrame(long reel) const
{
    if (reel < 0 || reel >= GetReelCount())
        return -1;
    return m_reels[static_cast<size_t>(reel)].frame;
}

long CReelAnimation::IsStopped(long reel) const
{
    if (reel < 0 || reel >= GetReelCount())
        return 0;
    return m_reels[static_cast<size_t>(reel)].stopped;
}

long CReelAnimation::GetView(long reel) const
{
    if (reel < 0 || reel >= GetReelCount())
        return -1;
    return m_reels[static_cast<size_t>(reel)].view;
}

CAnimationControl* CReelAnimation::GetPicture(long reel, long view, long resting)
{
    if (reel < 0 || reel >= GetReelCount() || view < kViewOwn || view >= kViews)
        return nullptr;
    TPictures& pictures = m_reels[static_cast<size_t>(reel)].views[view];
    if (!pictures.made)
        return nullptr;
    // The picture still belongs to the reel. The pointer lasts as long as this object, since
    // m_reels is not resized after construction.
    return resting ? &pictures.resting : &pictures.moving;
}
