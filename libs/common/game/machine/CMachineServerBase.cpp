/*
 * Keeps one seat's state and bet through clearing, seating and the game store; a game adds its
 * part through virtual hooks.
 */
#include "common/game/machine/CMachineServerBase.h"

#include "common/game/machine/CMachineServerTable.h"
#include "corekit/ansi/xDebug.h"

CMachineServerBase::CMachineServerBase(CMachineServerTable& table, long seat)
    : m_table(table)
    , m_seat(seat)
{
}

CMachineServerBase::~CMachineServerBase() = default;

long CMachineServerBase::Clear()
{
    state = kMachineStateFree;
    bet = 0;
    // A seat outside 0 to 3 has no entry in the table's arrays.
    if (m_seat >= 0 && m_seat < kMachineSeats) {
        m_table.credits[m_seat] = 0;
        m_table.virtualMoney[m_seat] = 0;
    }
    return 1;
}

long CMachineServerBase::Start()
{
    if (!Clear())
        return 0;
    state = kMachineStateReady;
    return 1;
}

long CMachineServerBase::MachineHandler()
{
    // An unknown state still returns 1, since 0 makes the table's GameHandler crash the player and
    // fail.
    if (state < kMachineStateFree || state > LastState())
        xDebugTrace("%s::MachineHandler(), unknown machine state!\n", Name());
    return 1;
}

long CMachineServerBase::StoreState()
{
    long ok = m_table.SSAddLong(state);
    ok &= m_table.SSAddLong(bet);
    ok &= StoreGame();
    return ok ? 1 : 0;
}

long CMachineServerBase::ReadState()
{
    long readState = 0;
    long readBet = 0;
    if (!m_table.SSGetLong(&readState) || !m_table.SSGetLong(&readBet))
        return 0;
    // With the default LastState() of 1, a stored state of 2 fails here, before ReadGame runs.
    if (readState < kMachineStateFree || readState > LastState() || readBet < 0 || readBet > MaxBet())
        return 0;
    if (!ReadGame())
        return 0;
    m_readState = readState;
    m_readBet = readBet;
    return 1;
}

void CMachineServerBase::TakeState()
{
    state = m_readState;
    bet = m_readBet;
    TakeGame();
}
