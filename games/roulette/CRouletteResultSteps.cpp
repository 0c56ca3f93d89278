/*
 * Steps a spin's result through the states Wheel, Call, Results, Handout, Pause and Ended, moving
 * on by at most one state per call, and returns what to do as a set of bits. Begin restarts it
 * from whatever state it is in. Call and Pause share m_counter, so the way out of each sets it
 * back to 0.
 */
#include "CRouletteResultSteps.h"

#include "GameTables.h"

CRouletteResultSteps::CRouletteResultSteps(long sayWaitCalls, long winWaitCalls)
    : m_sayWait(sayWaitCalls)
    , m_winWait(winWaitCalls)
    , m_state(EWqResultState::Ended)
    , m_counter(0)
    , m_callStep(1)
    , m_handoutSeat(0)
    , m_moveStarted(false)
{
}

void CRouletteResultSteps::Begin()
{
    m_state = EWqResultState::Wheel;
    m_counter = 0;
    m_callStep = 1;
    m_handoutSeat = 0;
    m_moveStarted = false;
}

unsigned CRouletteResultSteps::Step(const TWqResultInput& input)
{
    unsigned actions = 0;
    switch (m_state) {
    case EWqResultState::Wheel:
        if (input.wheelDone) {
            actions |= kWqDrawWins;
            m_counter = 0;
            m_state = EWqResultState::Call;
        }
        break;
    case EWqResultState::Call:
        if (m_callStep == 1) {
            actions |= kWqStartCall;
            m_callStep = 2;
        } else if (m_callStep == 2 && input.callEnded) {
            if (input.winSample)
                actions |= kWqPlayWin;
            m_callStep = 0;
        }
        // The wait counts passes from the first one in this state, whatever the samples do: with
        // m_sayWait at 3, the third pass moves on.
        if (++m_counter >= m_sayWait) {
            m_counter = 0;
            m_callStep = 1;
            m_state = EWqResultState::Results;
        }
        break;
    case EWqResultState::Results:
        actions |= kWqShowResults;
        m_state = EWqResultState::Handout;
        break;
    case EWqResultState::Handout:
        if (!m_moveStarted) {
            actions |= kWqStartMove;
            m_moveStarted = true;
        }
        actions |= kWqMoveChips;
        // Clearing the flag lets the next seat start its own move on the next call; after seat 3
        // the index stays at 4 until Begin.
        if (input.moveDone) {
            m_moveStarted = false;
            if (++m_handoutSeat >= kWqSeats)
                m_state = EWqResultState::Pause;
        }
        break;
    case EWqResultState::Pause:
        if (++m_counter >= m_winWait) {
            m_counter = 0;
            actions |= kWqEndAnimation;
            m_state = EWqResultState::Ended;
        }
        break;
    case EWqResultState::Ended:
        break;
    }
    return actions;
}
