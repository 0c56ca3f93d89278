#pragma once
// The player of a machine game in the crash campaign: the first machine
// taken, a chip of the panel inserted and the bet max pressed every round
// (a draw game then draws without holding), the win counted up, the credits
// cashed out and the machine taken again. A round's stake is the bet max in
// coins times the coin value.

#include "CrashPlayers.h"
#include "CrashTable.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineClientTable.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/testing/TMachineTableHarness.h"

// The machine buttons of a game's window that a round presses.
struct TCrashMachineButtons {
    long insert;
    long betMax;
    long cashOut;
    // A draw game's second step (0: the bet max plays the whole round).
    long draw;
    // The panel's chip inserted (1 to 4).
    long chip = 1;
};

// The code a machine table of that id books its stakes under.
template <class TServer> int32_t xCrashMachineBetCode(long tableId)
{
    TServer table;
    table.tableId = tableId;
    return static_cast<int32_t>(table.GetBetLogID());
}

template <class TServer, class TClient> class TCrashMachine : public TCrashTable<TServer, TClient> {
    using Base = TCrashTable<TServer, TClient>;
    using Base::client;
    using Base::Run;

public:
    TCrashMachine(long tableId, TCrashMachineButtons buttons)
        : Base(tableId)
        , m_buttons(buttons)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        return this->OpenTables(player, name, [](TServer& server) {
            server.SetBetLimits(kTestCoinValues);
            server.SetCoinIndex(0);
        }) && Run([&] {
            return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1;
        }) && TakeMachine();
    }

    bool Round(double, const std::function<void(double)>& staked) override
    {
        CMachineClientMachine& machine = *client->Machine(kMachine);
        CCounters* counters = machine.GetScreen() ? machine.GetScreen()->GetCounters() : nullptr;
        if (!counters)
            return false;
        const long spins = client->GetSpinsSeen();
        client->SetCurrentChip(m_buttons.chip);
        client->Press(m_buttons.insert);
        if (!Run([&] { return client->IsMachineButtonEnabled(m_buttons.betMax) == 1; }))
            return false;
        staked(static_cast<double>(client->Spec().maxBet) * client->GetCoinValueInDollars());
        client->Press(m_buttons.betMax);
        if (m_buttons.draw) {
            if (!Run([&] {
                    return client->GetSpinsSeen() > spins && client->IsMachineButtonEnabled(m_buttons.draw) == 1;
                }))
                return false;
            client->Press(m_buttons.draw);
        }
        const long steps = m_buttons.draw ? 2 : 1;
        if (!Run([&] {
                xCrashPlayOn(*client);
                return client->GetSpinsSeen() >= spins + steps && !counters->IsRunningUp() && !client->maxRoundBox;
            }))
            return false;
        client->Press(m_buttons.cashOut);
        return Run([&] { return machine.GetCredits() == 0 && client->GetOwnMachine() == -1; }) && TakeMachine();
    }

private:
    static constexpr long kMachine = 1;

    bool TakeMachine()
    {
        return client->Press(kCtlTakeMachine)
            && Run([&] { return client->GetOwnMachine() == kMachine && client->GetVirtualMoney(kMachine) > 0; });
    }

    TCrashMachineButtons m_buttons;
};
