#pragma once
// The motion of a roulette wheel and its ball, without pictures: which wheel
// frame, ball-track frame, ball path and frame, and bounce frame show at each
// step, and when the rolling and falling sounds start and stop. The client's
// wheel (its sprites and frame lists) follows it step by step; the tests run
// it alone. Nothing of the outcome is decided here: the number comes from the
// server's spin.
//
// Our wheel pictures. The wheel is drawn from above with its pockets in the
// real wheel order (xWqWheelOrder), clockwise. Around the wheel lie P slots
// (P the pocket count), slot 0 straight up, counted clockwise. Wheel frame w
// shows the pocket at order index i in slot (i + w) mod P; direction 0 steps
// the frames forwards (the wheel turns clockwise), direction 1 backwards.
// The ball-track picture (the bowl's deflector ring) has P - 1 frames that
// turn with the wheel. The pocket path's frame f puts the resting ball in
// slot (kWqLandingSlot + f) mod P; the fall path of direction 0 ends over
// kWqLandingSlot, that of direction 1 one slot before it. Seen from above no
// part of the wheel hides the ball.
//
// Timing: Step is called once per 20 ms pass of the client's animation
// handler; a wheel step takes four calls. IdleTick is the wheel's own 40 ms
// timer between spins.

#include <cstdint>
#include <random>

#include "GameTables.h"

// The slot in which the falling ball of direction 0 comes to rest.
constexpr long kWqLandingSlot = 0;
// Calls of Step between two wheel steps, less one.
constexpr long kWqTicksPerStep = 3;
// Frames of the big ball's bounces: the first 0 to 8, the second 9 to 11.
constexpr long kWqBounceFrames = 12;
constexpr long kWqFirstBounceEnd = 9;
constexpr long kWqMaxDropFrames = 70;

// The numbers of the variant's wheel clockwise from 0 (37 is the American
// 00); P of them.
const long* xWqWheelOrder(EWqVariant variant);
// The index of the number in that order; -1 for one not on the wheel.
long xWqWheelIndex(EWqVariant variant, long number);
// Red numbers are 1 to 36 as the layout colours them; 0 and 00 are neither.
bool xWqIsRed(long number);
// The wheel frame on which a spin ending with the ball in the number's
// pocket is computed (A), and the ball-track frame (B), for our pictures;
// -1 for a number not on the wheel.
long xWqWheelFrameOf(EWqVariant variant, long number);
long xWqTrackFrameOf(EWqVariant variant, long number);

enum class EWqBallPhase { Rim = 0, Falling = 1, Pocket = 2 };

// Sounds of the motion, reported by Step, LaunchBall and Start as bits.
constexpr unsigned kWqRollStart = 1; // the rolling ball, looped
constexpr unsigned kWqRollStop = 2;
constexpr unsigned kWqBallFalls = 4;

class CRouletteWheelMotion {
public:
    // pockets: P; spinFrames: the rim path's frames; dropFrames: the fall
    // path's frames of each direction (at most kWqMaxDropFrames).
    CRouletteWheelMotion(EWqVariant variant, long pockets, long spinFrames, const long* dropFrames);

    // The wheel at rest on wheel frame `frame` (taken mod P), the ball in
    // its pocket.
    void Reset(long frame, long direction);
    // The wheel at rest on a frame of its own cosmetic generator (seeded
    // once, by the caller, say from the clock): the framework's generator,
    // the source of every outcome, is neither seeded nor drawn from.
    void SeedLook(uint32_t seed) { m_look.seed(seed); }
    void ResetAtRandom(long direction);
    // Between spins: the direction changes (the ball's pocket frame moves to
    // the end the new direction starts from).
    void SetDirection(long direction);
    // Before the bets close: the ball goes round the rim. The sounds.
    unsigned LaunchBall();
    // The spin that ends with the ball in the number's pocket, from the
    // wheel frame the control shows now (the ball track starts from a frame
    // of its own). 0 with the current error for a number not on the wheel;
    // else 1 and *sounds.
    long Start(long number, long wheelFrame, unsigned* sounds);
    // One call of the spin; 1 once the ball rests (and for every call
    // after). *sounds: what starts or stops in this call.
    long Step(unsigned* sounds);
    // One tick of the 40 ms timer while the ball is not spun: the wheel
    // turns a frame every second tick and the resting ball rides its pocket
    // with it; a launched ball runs the rim on every tick.
    void IdleTick();

    long WheelFrame() const { return m_wheelFrame; }
    long TrackFrame() const { return m_trackFrame; }
    long Direction() const { return m_direction; }
    long Steps() const { return m_steps; }
    EWqBallPhase Phase() const { return m_phase; }
    // The path frame at which the little ball was last placed (of the
    // phase it was placed in, PlacedPhase); -1 before any placing.
    long PlacedFrame() const { return m_placedFrame; }
    EWqBallPhase PlacedPhase() const { return m_placedPhase; }
    // The big ball's frame last shown; -1 while it is parked.
    long BounceFrame() const { return m_shownBounce; }
    // The slot the little ball lies over while it rests in a pocket; -1 in
    // the other phases.
    long BallSlot() const;
    // The slot in which the wheel frame shows the number's pocket.
    long PocketSlot(long number) const;

private:
    void BallStep();
    void TurnWheel();
    void BounceStep();
    long Mod(long value, long by) const { return ((value % by) + by) % by; }

    EWqVariant m_variant;
    long m_pockets;
    long m_spinFrames;
    long m_dropFrames[2];
    long m_direction;
    long m_startDirection;
    long m_wheelFrame;
    long m_trackFrame;
    long m_tickCountdown;
    long m_steps;
    long m_ballFrame;
    EWqBallPhase m_phase;
    long m_bounce; // 0 none, 1 first, 2 second
    long m_bounceFrame;
    long m_shownBounce;
    long m_target;
    double m_rate;
    double m_accumulator;
    long m_fallDivider;
    long m_restDivider;
    long m_turnDivider = 0;
    long m_placedFrame;
    EWqBallPhase m_placedPhase;
    bool m_done;
    std::minstd_rand m_look;
};
