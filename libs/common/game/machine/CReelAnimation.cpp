#include "common/game/machine/CReelAnimation.h"

#include "common/game/machine/CMachinePartOwner.h"
#include "corekit/gui/CResData.h"
#include "corekit/xRandom.h"

CReelAnimation::CReelAnimation(long reels)
    : m_reels(static_cast<size_t>(reels > 0 ? reels : 1))
{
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
    std::vector<long> values(static_cast<size_t>(2 * count + 4), -1);
    bool got = script->FindItem("ReelsData") && script->GetNumStrings() >= 2 * count + 4;
    for (long i = 0; got && i < 2 * count + 4; ++i)
        got = script->GetLong(i, &values[static_cast<size_t>(i)]) != 0;
    if (!script->ExitDataChunk() || !got)
        return 0;
    m_spinMs = values[static_cast<size_t>(2 * count + 2)];
    m_stopMs = values[static_cast<size_t>(2 * count + 3)];
    if (m_spinMs <= 0 || m_stopMs <= 0)
        return 0;
    CDialog* dialog = owner->GetPartDialog();
    for (long i = 0; i < count; ++i) {
        TReel& reel = m_reels[static_cast<size_t>(i)];
        reel.x = values[static_cast<size_t>(2 * i)];
        reel.y = values[static_cast<size_t>(2 * i + 1)];
        reel.moving.Create(script, "ReelsBlurAnim", dialog, 1, nullptr, nullptr);
        reel.resting.Create(script, "ReelsStopAnim", dialog, 1, nullptr, nullptr);
        reel.frame = reel.target = FrameOfStop(static_cast<long>(xRand(kFrames / 2)));
        reel.stopped = 1;
        if (reel.moving.GetControl())
            reel.moving.StopAndHide();
        if (reel.resting.GetControl())
            reel.resting.StopAndShowFrame(reel.frame);
    }
    return 1;
}

long CReelAnimation::SetPos(long, long x, long y)
{
    for (TReel& reel : m_reels) {
        if (reel.moving.GetControl())
            reel.moving.SetPos(x + reel.x, y + reel.y);
        if (reel.resting.GetControl())
            reel.resting.SetPos(x + reel.x, y + reel.y);
    }
    return 1;
}

long CReelAnimation::StartSpin()
{
    if (m_owner && m_owner->IsReplaying())
        return 1;
    m_stopAllowed = 0;
    for (TReel& reel : m_reels) {
        reel.stopped = 0;
        if (reel.resting.GetControl())
            reel.resting.StopAndHide();
    }
    if (m_owner)
        m_owner->PlaySample(m_loopSample, 1);
    m_stop.Stop();
    return m_spin.Start(static_cast<unsigned long>(m_spinMs));
}

long CReelAnimation::SetReelStops(const long* stops, long count)
{
    if (!stops || count != GetReelCount())
        return 0;
    for (long i = 0; i < count; ++i)
        if (stops[i] < 0 || stops[i] >= StopCount(static_cast<size_t>(i)))
            return 0;
    for (long i = 0; i < count; ++i)
        m_reels[static_cast<size_t>(i)].target = FrameOf(static_cast<size_t>(i), stops[i]);
    if (m_owner && m_owner->IsReplaying()) {
        // The reels jump to rest; nothing moves or reports while replaying.
        m_spin.Stop();
        m_stop.Stop();
        for (TReel& reel : m_reels) {
            reel.frame = reel.target;
            Rest(reel);
        }
        return 1;
    }
    if (!m_spin.IsRunning()) {
        // Stops for reels at rest (another machine's spin seen late): they
        // turn to the stops as after a spin.
        StartSpin();
    }
    return m_stop.Start(static_cast<unsigned long>(m_stopMs));
}

void CReelAnimation::Rest(TReel& reel)
{
    if (reel.moving.GetControl())
        reel.moving.StopAndHide();
    if (reel.resting.GetControl())
        reel.resting.StopAndShowFrame(reel.frame);
    reel.stopped = 1;
}

void CReelAnimation::SpinTick()
{
    for (TReel& reel : m_reels) {
        if (reel.stopped)
            continue;
        reel.frame = (reel.frame + 1) % kFrames;
        if (reel.moving.GetControl())
            reel.moving.StopAndShowFrame(reel.frame);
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
        if (reel.frame != reel.target)
            break;
        Rest(reel);
        if (i == last) {
            m_spin.Stop();
            m_stop.Stop();
            m_stopAllowed = 0;
            if (m_owner) {
                m_owner->StopSample(m_loopSample, 0);
                m_owner->PlaySample(5, 0);
                m_owner->ReelsStopped();
            }
            return;
        }
        if (m_owner)
            m_owner->PlaySample(5, 0);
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
    m_stopFrames = frames;
    for (size_t i = 0; i < m_reels.size(); ++i) {
        TReel& reel = m_reels[i];
        reel.frame = reel.target = FrameOf(i, static_cast<long>(xRand(static_cast<uint32_t>(StopCount(i)))));
        if (reel.stopped)
            Rest(reel);
    }
    return 1;
}

long CReelAnimation::StopCount(size_t reel) const
{
    return m_stopFrames.empty() ? kFrames / 2 : static_cast<long>(m_stopFrames[reel].size());
}

long CReelAnimation::FrameOf(size_t reel, long stop) const
{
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
