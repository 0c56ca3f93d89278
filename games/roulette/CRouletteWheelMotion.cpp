/*
 * Computes a spin backwards from its result. Start turns the number into the wheel frame to end on
 * and the count of wheel steps that leads there from the present frame; Step counts m_steps down
 * to 0, and fixed values of that count switch the ball from rim to fall to pocket and set off
 * sounds and bounces. Between spins IdleTick moves the same frames without touching the count, so
 * it must not run during a spin.
 */
#include "CRouletteWheelMotion.h"

#include <algorithm>

#include "corekit/xErrorf.h"

namespace {

// The American wheel clockwise from 0; 37 is 00.
const long kAmericanOrder[kWqAmericanPockets] = { 0, 28, 9, 26, 30, 11, 7, 20, 32, 17, 5, 22, 34, 15, 3, 24, 36, 13, 1,
    kWqDoubleZero, 27, 10, 25, 29, 12, 8, 19, 31, 18, 6, 21, 33, 16, 4, 23, 35, 14, 2 };

const long kRed[] = { 1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36 };

long PocketsOf(EWqVariant variant)
{
    return variant == EWqVariant::American ? kWqAmericanPockets : kWqEuropeanPockets;
}

long Wrap(long value, long by)
{
    // The % operator keeps the sign of a negative value, so by is added before the second one:
    // Wrap(-1, 37) is 36.
    return ((value % by) + by) % by;
}

} // namespace

const long* xWqWheelOrder(EWqVariant variant)
{
    return variant == EWqVariant::American ? kAmericanOrder : kWqWheelOrder;
}

long xWqWheelIndex(EWqVariant variant, long number)
{
    const long pockets = PocketsOf(variant);
    const long* order = xWqWheelOrder(variant);
    for (long i = 0; i < pockets; ++i)
        if (order[i] == number)
            return i;
    return -1;
}

bool xWqIsRed(long number)
{
    return std::find(std::begin(kRed), std::end(kRed), number) != std::end(kRed);
}

// A spin of direction 0 runs the wheel to frame A, of direction 1 to A + 1,
// and the ball rides the last P frames in its pocket from the landing slot;
// so the pocket of order index i must then lie one slot before the landing
// slot (direction 0: the ball's last pocket frame is P - 1) or in it
// (direction 1: its last frame is 0): A = landing - 1 - i.
long xWqWheelFrameOf(EWqVariant variant, long number)
{
    const long index = xWqWheelIndex(variant, number);
    if (index < 0)
        return -1;
    const long pockets = PocketsOf(variant);
    // On the American wheel 28 has index 1, so the frame is Wrap(0 - 1 - 1, 38) = 36.
    return Wrap(kWqLandingSlot - 1 - index, pockets);
}

// The deflector ring stands, when the ball rests, turned as the wheel is.
long xWqTrackFrameOf(EWqVariant variant, long number)
{
    const long frame = xWqWheelFrameOf(variant, number);
    // The ring has one frame fewer than the wheel, so the wheel's last frame folds to 0: on the
    // American wheel 37 % 37.
    return frame < 0 ? -1 : frame % (PocketsOf(variant) - 1);
}

// dropFrames must point to two counts, one for each direction. The rim count is kept at 1 or more
// because BallStep uses it as a modulus.
CRouletteWheelMotion::CRouletteWheelMotion(EWqVariant variant, long pockets, long spinFrames, const long* dropFrames)
    : m_variant(variant)
    , m_pockets(pockets)
    , m_spinFrames(std::max(spinFrames, 1L))
    , m_dropFrames { std::clamp(dropFrames[0], 2L, kWqMaxDropFrames), std::clamp(dropFrames[1], 2L, kWqMaxDropFrames) }
    , m_direction(0)
    , m_startDirection(0)
    , m_wheelFrame(0)
    , m_trackFrame(0)
    , m_tickCountdown(0)
    , m_steps(0)
    , m_ballFrame(0)
    , m_phase(EWqBallPhase::Pocket)
    , m_bounce(0)
    , m_bounceFrame(0)
    , m_shownBounce(-1)
    , m_target(0)
    , m_rate(0)
    , m_accumulator(0)
    , m_fallDivider(0)
    , m_restDivider(0)
    , m_placedFrame(-1)
    , m_placedPhase(EWqBallPhase::Pocket)
    , m_done(true)
    , m_look()
{
}

void CRouletteWheelMotion::Reset(long frame, long direction)
{
    m_wheelFrame = Mod(frame, m_pockets);
    m_trackFrame = 0;
    m_direction = direction == 1 ? 1 : 0;
    m_startDirection = m_direction;
    m_phase = EWqBallPhase::Pocket;
    m_ballFrame = 0;
    m_bounce = 0;
    m_shownBounce = -1;
    // With nothing placed yet, BallSlot answers -1 until the next BallStep.
    m_placedFrame = -1;
    m_steps = 0;
    m_done = true;
}

void CRouletteWheelMotion::ResetAtRandom(long direction)
{
    std::uniform_int_distribution<long> frames(0, m_pockets - 1);
    Reset(frames(m_look), direction);
}

void CRouletteWheelMotion::SetDirection(long direction)
{
    direction = direction == 1 ? 1 : 0;
    if (direction == m_direction)
        return;
    m_direction = direction;
    // A direction 0 spin ends with the ball placed at P - 1, so one frame back is P - 2; a
    // direction 1 spin ends at 0, so one frame on is 1.
    m_ballFrame = direction == 1 ? m_pockets - 2 : 1;
}

unsigned CRouletteWheelMotion::LaunchBall()
{
    m_phase = EWqBallPhase::Rim;
    m_ballFrame = 0;
    return kWqRollStart;
}

long CRouletteWheelMotion::Start(long number, long wheelFrame, unsigned* sounds)
{
    *sounds = 0;
    const long a = xWqWheelFrameOf(m_variant, number);
    // A refused number leaves the motion as it was, because no member has been changed yet.
    if (a < 0 || a >= m_pockets)
        return xErrorf("CRouletteWheelMotion::Start: %ld is no number of this wheel", number);
    const long b = xWqTrackFrameOf(m_variant, number);
    const long p = m_pockets;
    const long c = Mod(wheelFrame, p);
    m_fallDivider = 0;
    m_accumulator = 0;
    m_rate = 0;
    m_tickCountdown = 0;
    m_bounce = 0;
    m_shownBounce = -1;
    m_target = number;
    m_wheelFrame = c;
    m_startDirection = m_direction;
    long track = 0;
    if (m_direction == 0) {
        // Step turns the wheel m_steps - 1 times, as the last count only ends the spin. For 0 on
        // the American wheel, a is 37; from c = 0 this gives 152 steps and 151 turns, three rounds
        // of 38 and 37 more, ending on frame 37. The other direction takes 115 steps, and 114
        // turns back end on frame 0, which is a + 1.
        m_steps = 3 * p - c + a + 1;
        track = Mod(p - Mod(m_steps - b, p - 1), p - 1);
    } else {
        m_steps = 4 * p - a + c;
        // Both formulas run the ring's m_steps - 1 turns backwards from b, so that it ends there.
        track = Mod(Mod(b + m_steps, p - 1) + p - 2, p - 1);
    }
    m_trackFrame = track;
    // A ball already launched keeps its rim frame and its sound; one still in the pocket starts
    // both here.
    if (m_phase == EWqBallPhase::Pocket) {
        m_ballFrame = 0;
        *sounds |= kWqRollStart;
    }
    // Over the first stage the ball makes whole turns of the rim, less what
    // it already ran, and reaches rim frame 0 as the fall begins.
    const long drop = m_dropFrames[m_direction];
    const long calls = (m_steps - drop / 2 - p) * (kWqTicksPerStep + 1);
    const long turns = calls / 40;
    // Rim frames per call, mostly a fraction, with one turn for every 40 calls: 316 calls give 7
    // turns, so with 40 rim frames and the ball at 0 the rate is 280 / 316, about 0.89.
    m_rate = calls > 0 ? static_cast<double>(m_spinFrames * turns - m_ballFrame) / calls : 0;
    m_phase = EWqBallPhase::Rim;
    m_done = false;
    return 1;
}

long CRouletteWheelMotion::Step(unsigned* sounds)
{
    *sounds = 0;
    if (m_done)
        return 1;
    const long p = m_pockets;
    const long drop = m_dropFrames[m_startDirection];
    const long fallStart = drop / 2 + p + m_startDirection;
    if (m_steps > fallStart) {
        // The accumulator carries the fraction from call to call, and the ball moves a frame each
        // time it reaches 1.
        m_accumulator += m_rate;
        while (m_accumulator >= 1) {
            BallStep();
            m_accumulator -= 1;
        }
    } else if (m_steps > p && m_steps < fallStart) {
        // Falling, the ball moves on every second call, two frames to a wheel step; this is why
        // the fall is counted as drop / 2 steps.
        if (m_fallDivider == 0) {
            BallStep();
            m_fallDivider = 1;
        } else {
            --m_fallDivider;
        }
    }
    // The ball code above runs on every call, what follows only on every fourth.
    if (m_tickCountdown != 0) {
        --m_tickCountdown;
        return 0;
    }
    m_tickCountdown = kWqTicksPerStep;
    --m_steps;
    if (m_steps == fallStart) {
        m_phase = EWqBallPhase::Falling;
        m_ballFrame = 0;
    }
    if (m_steps == (drop - 8) / 2 + p)
        *sounds |= kWqRollStop | kWqBallFalls;
    // The nine steps from p + 9 to p + 1 show bounce frames 0 to 8, and the big ball is parked at
    // p. The second bounce likewise fills steps 3, 2 and 1 with frames 9 to 11.
    if (m_steps == p + 9) {
        m_bounce = 1;
        m_bounceFrame = 0;
    }
    if (m_steps == p) {
        m_shownBounce = -1;
        m_bounce = 0;
        m_phase = EWqBallPhase::Pocket;
        // The p steps left place the ball on each pocket frame once, ending at p - 1 in direction
        // 0 and at 0 in direction 1, as xWqWheelFrameOf assumes.
        m_ballFrame = m_startDirection == 1 ? p - 1 : 0;
    }
    if (m_steps == 3) {
        m_bounce = 2;
        m_bounceFrame = kWqFirstBounceEnd;
    }
    if (m_steps > 0) {
        const long by = m_startDirection == 1 ? -1 : 1;
        m_wheelFrame = Mod(m_wheelFrame + by, p);
        m_trackFrame = Mod(m_trackFrame + by, p - 1);
        BounceStep();
        if (m_steps <= p)
            BallStep();
        return 0;
    }
    m_done = true;
    return 1;
}

void CRouletteWheelMotion::IdleTick()
{
    // Between spins the wheel turns by itself, a frame every second tick;
    // the resting ball rides its pocket with it.
    const bool turn = m_turnDivider == 0;
    m_turnDivider = turn ? 1 : 0;
    if (m_phase != EWqBallPhase::Pocket) {
        if (turn)
            TurnWheel();
        BallStep();
        return;
    }
    if (m_restDivider > 0) {
        --m_restDivider;
        return;
    }
    m_restDivider = 1;
    // Wheel and ball must move in the same tick, or the ball would leave its pocket.
    TurnWheel();
    BallStep();
}

void CRouletteWheelMotion::TurnWheel()
{
    const long by = m_direction == 1 ? -1 : 1;
    m_wheelFrame = Mod(m_wheelFrame + by, m_pockets);
    m_trackFrame = Mod(m_trackFrame + by, m_pockets - 1);
}

void CRouletteWheelMotion::BallStep()
{
    // The frame and phase are noted before they advance: the placed pair is what shows now, while
    // m_ballFrame is already the next frame.
    m_placedFrame = m_ballFrame;
    m_placedPhase = m_phase;
    switch (m_phase) {
    case EWqBallPhase::Rim:
        m_ballFrame = (m_ballFrame + 1) % m_spinFrames;
        break;
    case EWqBallPhase::Falling:
        if (++m_ballFrame >= m_dropFrames[m_direction]) {
            m_phase = EWqBallPhase::Pocket;
            m_ballFrame = 0;
        }
        break;
    case EWqBallPhase::Pocket:
        m_ballFrame = Mod(m_ballFrame + (m_direction == 1 ? -1 : 1), m_pockets);
        break;
    }
}

void CRouletteWheelMotion::BounceStep()
{
    if (m_bounce == 0)
        return;
    m_shownBounce = m_bounceFrame++;
    const long end = m_bounce == 1 ? kWqFirstBounceEnd : kWqBounceFrames;
    if (m_bounceFrame >= end)
        m_bounce = 0;
}

long CRouletteWheelMotion::BallSlot() const
{
    if (m_placedPhase != EWqBallPhase::Pocket || m_placedFrame < 0)
        return -1;
    return Mod(kWqLandingSlot + m_placedFrame, m_pockets);
}

long CRouletteWheelMotion::PocketSlot(long number) const
{
    const long index = xWqWheelIndex(m_variant, number);
    // The reverse of xWqWheelFrameOf: index 1 on frame 36 of 38 lies in slot 37, one before the
    // landing slot.
    return index < 0 ? -1 : Mod(index + m_wheelFrame, m_pockets);
}
