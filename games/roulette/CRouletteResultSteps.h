#pragma once
// The order in which a spin's result is played, one call per 20 ms pass of
// the client's animation handler: the wheel runs until the ball rests; the
// layout shows the winning stakes with the marker and the croupier calls the
// number (for "SAYWAITTIME" calls); the result texts and the history
// appear; each of the four seats in turn gets its winnings moved from the
// dealer (an empty seat takes its turn too); after "WINWAITTIME" calls the
// animation ends. The steps say what to do; the client table does it.

enum class EWqResultState { Wheel = 1, Pause = 2, Results = 3, Call = 4, Handout = 5, Ended = 0 };

// What one call asks of the client table, as bits.
constexpr unsigned kWqDrawWins = 1; // the win tables on the layout, the marker due
constexpr unsigned kWqStartCall = 2; // the number's call starts, the scroll text stops
constexpr unsigned kWqPlayWin = 4; // the win sample
constexpr unsigned kWqShowResults = 8; // texts, history, scroll text, the wheel's next direction
constexpr unsigned kWqStartMove = 16; // the handout of HandoutSeat starts
constexpr unsigned kWqMoveChips = 32; // one step of the handout's move
constexpr unsigned kWqEndAnimation = 64;

struct TWqResultInput {
    bool wheelDone = false; // the wheel's step reported the ball at rest
    bool callEnded = false; // the call's samples have all played
    bool moveDone = false; // the handout's move has ended
    bool winSample = false; // the player has a seat and the win sample plays for him
};

class CRouletteResultSteps {
public:
    CRouletteResultSteps(long sayWaitCalls, long winWaitCalls);

    // The spin packet arrived: the wheel runs.
    void Begin();
    // One call; what to do in it.
    unsigned Step(const TWqResultInput& input);

    EWqResultState State() const { return m_state; }
    // The seat whose winnings move now (0 to 3).
    long HandoutSeat() const { return m_handoutSeat; }

private:
    long m_sayWait;
    long m_winWait;
    EWqResultState m_state;
    long m_counter;
    long m_callStep; // 1 start the call, 2 wait for its end, 0 done
    long m_handoutSeat;
    bool m_moveStarted;
};
