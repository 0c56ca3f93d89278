#pragma once
// The motion of one reel of a poker reel machine on the client, in pixels of
// its strip picture and in ticks of the reel's timer: a spin at one frame a
// tick, a stop scheduled some ticks after the server's result, then a smooth
// deceleration that ends exactly on the result card. The strip shows three
// cards at a time; a card is three frames high. The reel does not draw: its
// window reads the frame or the smooth position after each tick.
//
// The reel reports to its listener once when its deceleration passes the
// slowdown lead and once when it rests (quietly for a held reel, which never
// moves). Its state can be kept across a rebinding of its window as the
// time left of the spin (SaveTo, RestoreFrom).
//
// Ownership: the listener is lent and outlives the reel.

class CMLSlotReelSpin {
public:
    // Ticks of the deceleration and the tick's length.
    static constexpr long kDecelTicks = 150;
    static constexpr long kTickMs = 30;

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void ReelSlowdown(long reel) = 0;
        virtual void ReelEnded(long reel, long quiet) = 0;
    };

    // What a seat keeps of a reel while its window shows another seat: the
    // time left is -1 while no result has come.
    struct TSaved {
        long spinning = 0;
        long card = 0; // the target card at the top
        long timeLeftMs = 0;
    };

    // Geometry: the card height in pixels (at least 3) and the cards of the
    // strip (at least 1). The slowdown lead is in ticks before the rest.
    void Setup(long reel, long cardHeight, long reelSize, long slowdownLead, Listener* listener);

    // At rest with `card` in the middle row.
    void ShowStop(long card);
    // Spins; a held reel stays standing. keepFlags keeps the slowdown and
    // near-stop marks of a resumed spin.
    void Start(long keepFlags = 0);
    // The result: rest on `card` (middle row) after `ticks` more ticks and
    // the deceleration. A held reel ends at once. replaying: a held reel's
    // end is not reported (the restore places every reel itself).
    void StopAt(long ticks, long card, long replaying = 0);
    void SetHeld(long held) { m_held = held ? 1 : 0; }
    void Tick();

    TSaved SaveTo();
    void RestoreFrom(const TSaved& saved);

    long IsRunning() const { return m_running; }
    long IsHeld() const { return m_held; }
    long IsSmooth() const { return m_smooth; }
    long IsSlowdownReached() const { return m_slowdownReached; }
    long GetFrame() const { return m_frame; }
    long GetFrameCount() const { return m_frames; }
    // The strip's y shown at the top of the reel: the smooth position while
    // decelerating, else the frame's.
    long GetPosition() const;
    // The card in the middle row at rest, -1 while moving.
    long GetRestingCard() const;
    long FrameY(long frame) const;
    // Pixels covered by the deceleration.
    long DecelDistance() const;

private:
    long Wrap(long value, long modulo) const;
    long AlignFrame() const;
    // Ticks until the reel rests, once its stop is scheduled.
    long TicksToRest() const;
    long DecelAt(long tick) const;
    void Rest();

    Listener* m_listener = nullptr;
    long m_reel = 0;
    long m_height = 60;
    long m_size = 1;
    long m_frames = 3;
    long m_length = 60;
    long m_slowLead = 0;
    long m_frame = 0;
    long m_target = 0;
    long m_start = 0; // S: the strip's y where the deceleration begins
    long m_ticksLeft = -1;
    long m_t = 0;
    long m_y = 0;
    long m_running = 0;
    long m_stopped = 1;
    long m_held = 0;
    long m_smooth = 0;
    long m_aligned = 0;
    long m_scheduled = 0;
    long m_slowdownReached = 0;
};
