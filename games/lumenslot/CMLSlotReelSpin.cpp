/*
 * Moves one reel through a spin as a small state machine driven by Tick. Start sets it turning one
 * frame back per tick; StopAt fixes the target and the strip position where braking begins; Tick
 * then counts down, waits for the frame to line up with that position and follows a braking curve
 * to rest. Start has to come first, since StopAt does not set the running flag and Tick does
 * nothing without it. SaveTo expresses what remains as milliseconds, from which RestoreFrom
 * rebuilds a matching state.
 */
#include "CMLSlotReelSpin.h"

#include <cmath>
#include <cstdlib>

void CMLSlotReelSpin::Setup(long reel, long cardHeight, long reelSize, long slowdownLead, Listener* listener)
{
    m_reel = reel;
    m_height = cardHeight >= 3 ? cardHeight : 3;
    m_size = reelSize >= 1 ? reelSize : 1;
    m_frames = 3 * m_size;
    m_length = m_height * m_size;
    m_slowLead = slowdownLead >= 0 ? slowdownLead : 0;
    m_listener = listener;
    ShowStop(0);
}

long CMLSlotReelSpin::Wrap(long value, long modulo) const
{
    const long rest = value % modulo;
    return rest < 0 ? rest + modulo : rest;
}

long CMLSlotReelSpin::FrameY(long frame) const
{
    return std::lround(static_cast<double>(Wrap(frame, m_frames)) * static_cast<double>(m_height) / 3.0);
}

// The speed falls evenly from one frame (a third of a card) per tick to zero over kDecelTicks, so
// the distance is half of speed times ticks: a card of 60 pixels gives 20 * 150 / 2 = 1500.
long CMLSlotReelSpin::DecelDistance() const
{
    const double a = static_cast<double>(m_height) / 3.0;
    const double t = kDecelTicks;
    return static_cast<long>(std::floor(a * t - (a / t) * t * t / 2.0 + 0.5));
}

long CMLSlotReelSpin::DecelAt(long tick) const
{
    const double a = static_cast<double>(m_height) / 3.0;
    const double t = static_cast<double>(tick);
    return static_cast<long>(a * t - t * (t * a / kDecelTicks) / 2.0);
}

long CMLSlotReelSpin::GetPosition() const
{
    return m_smooth ? m_y : FrameY(m_frame);
}

long CMLSlotReelSpin::GetRestingCard() const
{
    if (m_running)
        return -1;
    // The top card of frame 3c is c; the middle row shows the next.
    return Wrap(m_frame / 3 + 1, m_size);
}

void CMLSlotReelSpin::ShowStop(long card)
{
    m_running = 0;
    m_smooth = 0;
    m_aligned = 0;
    m_scheduled = 0;
    m_stopped = 1;
    m_ticksLeft = -1;
    // The wanted card belongs in the middle row, so the one before it goes on top; card 0 puts the
    // strip's last card there.
    m_frame = Wrap(3 * Wrap(card, m_size) - 3, m_frames);
    m_target = m_frame / 3;
}

void CMLSlotReelSpin::Start(long keepFlags)
{
    if (!keepFlags)
        m_slowdownReached = 0;
    m_stopped = 0;
    // A held reel counts as turning until its stop is told, but never moves.
    m_running = 1;
}

void CMLSlotReelSpin::StopAt(long ticks, long card, long replaying)
{
    m_smooth = 0;
    m_stopped = 0;
    m_aligned = 0;
    m_target = Wrap(m_size + card - 1, m_size);
    // Braking runs towards lower y, so it starts its whole distance beyond the target. With 10
    // cards of 60 pixels and card 4, the target is 3 and the start (1500 + 180) mod 600 = 480; 480
    // - 1500 wraps to 180, the top of card 3.
    m_start = Wrap(DecelDistance() + m_target * m_height, m_length);
    m_ticksLeft = ticks > 0 ? ticks : 0;
    m_scheduled = 1;
    // Tick skips a held reel, so its end has to be told here. m_frame is left alone: the reel
    // keeps the card it shows.
    if (m_held) {
        m_stopped = 1;
        m_scheduled = 0;
        m_running = 0;
        if (!replaying && m_listener) {
            m_listener->ReelSlowdown(m_reel);
            m_listener->ReelEnded(m_reel, 1);
        }
    }
}

void CMLSlotReelSpin::Rest()
{
    m_frame = 3 * m_target;
    m_smooth = 0;
    m_aligned = 0;
    m_stopped = 1;
    m_scheduled = 0;
    m_running = 0;
    m_ticksLeft = -1;
}

void CMLSlotReelSpin::Tick()
{
    if (!m_running || m_held)
        return;
    if (m_smooth) {
        if (m_t >= kDecelTicks) {
            Rest();
            if (m_listener)
                m_listener->ReelEnded(m_reel, 0);
            return;
        }
        m_y = Wrap(m_start + 50 * m_length - DecelAt(m_t), m_length);
        ++m_t;
        if (!m_slowdownReached && m_t >= kDecelTicks - m_slowLead) {
            m_slowdownReached = 1;
            if (m_listener)
                m_listener->ReelSlowdown(m_reel);
        }
        return;
    }
    if (m_ticksLeft > 0)
        --m_ticksLeft;
    if (m_scheduled && m_ticksLeft == 0) {
        if (m_aligned) {
            // The first smooth position is the start itself.
            m_smooth = 1;
            m_t = 1;
            m_y = m_start;
            return;
        }
        // A match only marks the reel aligned; the next tick places it at m_start. AlignFrame must
        // name the same frame as this test, or saved times no longer fit.
        if (std::labs(FrameY(m_frame - 3) - m_start) <= 1)
            m_aligned = 1;
    }
    if (m_frame <= 0)
        m_frame = m_frames;
    --m_frame;
}

long CMLSlotReelSpin::AlignFrame() const
{
    // The frame at the start of the tick that finds the reel aligned.
    return Wrap(3 * (m_start / m_height) + 3, m_frames);
}

long CMLSlotReelSpin::TicksToRest() const
{
    // From the aligning tick: the tick that starts the deceleration, its
    // remaining positions and the tick that rests.
    constexpr long kFromAlign = kDecelTicks + 2;
    if (m_smooth)
        return kDecelTicks - m_t + 1;
    if (m_aligned)
        return kFromAlign - 1;
    const long left = m_ticksLeft > 0 ? m_ticksLeft : 1;
    // The position is first tested after left - 1 ticks; turn counts the frames from there to the
    // aligning one, with m_frame falling by one a tick.
    const long turn = Wrap(m_frame - (left - 1) - AlignFrame(), m_frames);
    return (left - 1) + turn + kFromAlign;
}

CMLSlotReelSpin::TSaved CMLSlotReelSpin::SaveTo()
{
    TSaved saved;
    saved.spinning = m_running;
    saved.card = m_target;
    if (!m_running || m_held)
        return saved;
    // No result yet: the reel turns on until one comes; nothing to count.
    saved.timeLeftMs = m_scheduled ? kTickMs * TicksToRest() : -1;
    return saved;
}

void CMLSlotReelSpin::RestoreFrom(const TSaved& saved)
{
    m_target = Wrap(saved.card, m_size);
    if (!saved.spinning) {
        // m_target is the top card, while ShowStop takes the middle one.
        ShowStop(m_target + 1);
        return;
    }
    if (saved.timeLeftMs < 0) {
        m_scheduled = 0;
        m_smooth = 0;
        m_aligned = 0;
        m_ticksLeft = -1;
        Start(1);
        return;
    }
    const long ticks = saved.timeLeftMs / kTickMs;
    m_slowdownReached = ticks <= m_slowLead ? 1 : 0;
    m_start = Wrap(DecelDistance() + m_target * m_height, m_length);
    m_stopped = 0;
    m_scheduled = 1;
    m_smooth = 0;
    m_aligned = 0;
    m_ticksLeft = 0;
    constexpr long kFromAlign = kDecelTicks + 2;
    if (ticks <= kDecelTicks) {
        m_smooth = 1;
        m_aligned = 1;
        // The inverse of TicksToRest: 150 ticks left give m_t 1, and 1 left gives 150, which rests
        // on the next tick. A time of 0 counts as 1.
        m_t = kDecelTicks + 1 - (ticks > 0 ? ticks : 1);
        m_y = Wrap(m_start + 50 * m_length - DecelAt(m_t - 1), m_length);
    } else if (ticks == kFromAlign - 1) {
        m_aligned = 1;
    } else {
        // The countdown waits out the full turns and the frame covers the remainder. On 5 cards
        // (15 frames), 190 ticks give extra 38, turn 8 and m_ticksLeft 31: 30 ticks bring the reel
        // round twice, 8 more align it and 152 finish.
        const long extra = ticks - kFromAlign;
        const long turn = extra % m_frames;
        m_ticksLeft = extra - turn + 1;
        m_frame = Wrap(AlignFrame() + turn + m_ticksLeft - 1, m_frames);
    }
    Start(1);
}
