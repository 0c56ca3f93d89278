#pragma once
// The rise and fall of the poker reel machine's windows around a cash-out:
// they rise by the slide height along a sine, stand up while the coins fall
// and for a pause after, and sink back along the sine. Each tick (30 ms)
// moves the angle on by 0.02; the owner places the windows at the offset.
//
// A start while the windows sink makes them rise again from where they
// stand; a start while they stand up is answered at once (kUp).

class CMLSlotSlide {
public:
    enum class EEvent { kNone, kUp, kDown };
    static constexpr unsigned long kTickMs = 30;
    static constexpr unsigned long kPauseMs = 1000;

    // The rise in pixels, 0 to 1000 (anything else is taken as 0).
    void SetHeight(long height);
    long GetHeight() const { return m_height; }
    // Begins the rise; kUp when the windows already stand up.
    EEvent Start();
    // One tick: the offset moves; kUp when the top is reached, kDown when
    // the windows are back.
    EEvent Tick();
    // After the coins and the pause: the windows sink back.
    void Return();
    long GetOffset() const { return m_offset; }
    long IsMoving() const { return m_state == EState::kRising || m_state == EState::kSinking ? 1 : 0; }
    long IsUp() const { return m_state == EState::kUp ? 1 : 0; }
    long IsIdle() const { return m_state == EState::kIdle ? 1 : 0; }

private:
    enum class EState { kIdle, kRising, kUp, kSinking };

    long m_height = 0;
    long m_offset = 0;
    float m_angle = 0.0f;
    EState m_state = EState::kIdle;
};
