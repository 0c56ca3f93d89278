// The machine table's set-up, its seats and what the framework asks of it
// outside the requests: every seat plays on its own, so the table leaves the
// framework's round for its game handler as soon as it begins.
#include "common/game/machine/CMachineServerTable.h"

#include <cmath>
#include <new>
#include <string>

#include "common/core/xMoney.h"
#include "common/game/machine/CMachineServerBase.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"

CMachineServerTable::CMachineServerTable(const TMachineTableSpec& spec)
    : m_spec(spec)
{
}

CMachineServerTable::~CMachineServerTable() = default;

void CMachineServerTable::SetBetLimits(const double* values)
{
    for (long index = 0; index < kMachineCoinValues; ++index)
        coinValues[index] = std::isfinite(values[index]) && values[index] > 0 ? xCents(values[index]) : 0.0;
}

double CMachineServerTable::CoinValue() const
{
    return coinIndex >= 0 && coinIndex < kMachineCoinValues ? coinValues[coinIndex] : 0.0;
}

double CMachineServerTable::GetCoinValueInDollars()
{
    const double value = CoinValue();
    if (value <= 0)
        xErrorf("%s::GetCoinValueInDollars(), unable to determine coin value!", m_spec.className);
    return value;
}

long CMachineServerTable::GetSeatPlayerId(long seat) const
{
    if (!playerConnection)
        return -1;
    return static_cast<long>(SeatPlayer(seat));
}

CMachineServerBase* CMachineServerTable::Machine(long seat) const
{
    return seat >= 0 && seat < kMachineSeats ? m_machines[seat].get() : nullptr;
}

// --- set-up ---------------------------------------------------------------------------

long CMachineServerTable::ServerInit()
{
    for (long seat = 0; seat < kMachineSeats; ++seat) {
        m_machines[seat].reset(CreateMachine(seat));
        if (!m_machines[seat] || !m_machines[seat]->Clear())
            return xErrorf("%s::ServerInit(), unable to create CServerMachine instance!", m_spec.className);
    }
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseTableOptions);
    return StartPacketStore();
}

long CMachineServerTable::ServerExit()
{
    for (auto& machine : m_machines)
        machine.reset();
    return 1;
}

// --- seats ----------------------------------------------------------------------------

long CMachineServerTable::CreatePlayerGame(long seat, unsigned long)
{
    CMachineServerBase* machine = Machine(seat);
    if (!machine)
        return xErrorf("%s::CreatePlayerGame(), server machines does not exist!", m_spec.className);
    return machine->Start();
}

long CMachineServerTable::DeletePlayerGame(long seat)
{
    CMachineServerBase* machine = Machine(seat);
    if (!machine)
        return 0;
    // A play under way is finished first: the player's stake never goes
    // back by leaving.
    const unsigned long player = SeatPlayer(seat);
    machine->Leave();
    ErasePacketsForPlayer(player, 1, 1);
    machine->Clear();
    // Nothing of his is open here any more (a crashed player's store is no
    // longer the open play's, and stays).
    KeepOpenPlayStored(player);
    return 1;
}

long CMachineServerTable::SlotChanged(long seat)
{
    if (!HasSeat(seat) || !SeatPlayer(seat))
        return 1;
    playerConnection[seat]->betFlag = 1;
    playerConnection[seat]->playing = 1;
    return SetBetFlag(seat, 1);
}

long CMachineServerTable::ZeroTable()
{
    for (long seat = 0; seat < kMachineSeats; ++seat)
        SlotChanged(seat);
    if (!SendChangeClientState(kClientStateGame))
        return 0;
    // No betting phase: every machine plays on its own from now on.
    roundState = kRoundGame;
    return 1;
}

long CMachineServerTable::GameHandler()
{
    if (!ProcessIncommingData()) {
        // The cause goes along: it is what the operator needs.
        const char* cause = glb ? glb->error.GetError(nullptr) : nullptr;
        const std::string copy = cause ? cause : "";
        return xErrorf("%s::GameHandler(), unable to process incoming data! %s", m_spec.className, copy.c_str());
    }
    for (long seat = 0; seat < kMachineSeats; ++seat) {
        if (m_machines[seat] && !m_machines[seat]->MachineHandler()) {
            if (const unsigned long player = SeatPlayer(seat))
                CrashUser(player);
            return xErrorf("%s::GameHandler(), call to MachineHandler() failed!", m_spec.className);
        }
    }
    return 1;
}

double CMachineServerTable::GetPlayerTotalBet(unsigned long playerId)
{
    if (!playerId)
        return 0;
    for (long seat = 0; seat < kMachineSeats; ++seat)
        if (SeatPlayer(seat) == playerId && m_machines[seat])
            return xCents(CoinValue() * static_cast<double>(m_machines[seat]->OpenStake()));
    return 0;
}

long CMachineServerTable::IsPlayerPlaying(unsigned long playerId)
{
    return GetPlayerTotalBet(playerId) != 0 ? 1 : 0;
}
