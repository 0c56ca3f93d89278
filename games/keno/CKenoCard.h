#pragma once
// A seat's card in its window: it slides into place frame by frame when a
// player takes the seat, and back out when he leaves it, after which it is
// gone. A turn midway runs back from the frame on show; without animation
// (a seat found taken when the room is first shown, the reconnect replay)
// the card is at its end at once. Times are the clock's milliseconds and
// may wrap.

#include <cstdint>

class CKenoCard {
public:
    // The strip's frame count (at least 1) and each frame's time (ms, at
    // least 1).
    void Setup(long frames, uint32_t frameMs);
    // The seat taken or left at `now`; nothing when it already is.
    void Show(bool taken, bool animated, uint32_t now);
    // The frame on show at `now`: 0 to frames - 1, or -1 when the card is
    // gone.
    long Frame(uint32_t now) const;
    bool IsRunning(uint32_t now) const;
    bool IsTaken() const { return m_taken; }

private:
    // Frames stepped since the run began (capped).
    long Steps(uint32_t now) const;

    long m_frames = 1;
    uint32_t m_frameMs = 1;
    bool m_taken = false;
    bool m_animated = false;
    uint32_t m_from = 0;
};
