#pragma once
// The player of a machine game in the crash campaign: the first machine
// taken, a chip of the panel inserted and the bet max pressed every round
// (a draw game then draws without holding), the win counted up, the credits
// cashed out once the button lights and the machine taken again. A round's
// stake is the bet max in coins times the coin value.

#include "CrashPlayers.h"
#include "CrashTable.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineClientTable.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/xErrorf.h"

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
        }) && Wait("the take button to light", [&] {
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
        if (!Wait("the bet max to light", [&] { return client->IsMachineButtonEnabled(m_buttons.betMax) == 1; }))
            return false;
        staked(static_cast<double>(client->Spec().maxBet) * client->GetCoinValueInDollars());
        client->Press(m_buttons.betMax);
        if (m_buttons.draw) {
            if (!Wait("the draw to light", [&] {
                    return client->GetSpinsSeen() > spins && client->IsMachineButtonEnabled(m_buttons.draw) == 1;
                }))
                return false;
            client->Press(m_buttons.draw);
        }
        const long steps = m_buttons.draw ? 2 : 1;
        if (!Wait("the round's end", [&] {
                xCrashPlayOn(*client);
                return client->GetSpinsSeen() >= spins + steps && !counters->IsRunningUp() && !client->maxRoundBox;
            }))
            return false;
        // A show of the spin (an item flying, the claw, a bonus game) holds
        // the buttons after the counters have settled, and a press of a dark
        // button does nothing: he waits for the cash-out to light.
        if (!Wait("the cash-out to light", [&] {
                xCrashPlayOn(*client);
                return client->IsMachineButtonEnabled(m_buttons.cashOut) == 1;
            }))
            return false;
        client->Press(m_buttons.cashOut);
        return Wait("the cash-out", [&] { return machine.GetCredits() == 0 && client->GetOwnMachine() == -1; })
            && TakeMachine();
    }

private:
    static constexpr long kMachine = 1;

    bool TakeMachine()
    {
        return client->Press(kCtlTakeMachine)
            && Wait("the machine taken", [&] {
                   return client->GetOwnMachine() == kMachine && client->GetVirtualMoney(kMachine) > 0;
               });
    }

    // A wait of the round; one that does not come names itself and the
    // machine as it stands in the current error, so that a stopped round
    // does not report an older error as its reason.
    bool Wait(const char* what, const std::function<bool()>& done)
    {
        if (Run(done))
            return true;
        CMachineClientMachine* machine = client->Machine(kMachine);
        CCounters* counters = machine && machine->GetScreen() ? machine->GetScreen()->GetCounters() : nullptr;
        xErrorf("waited in vain for %s: own machine %ld, state %ld, credits %ld, bet %ld, spinning %ld, spins seen %ld, "
                "counting %ld, money %.2f, box %d, bet max %ld, insert %ld, take %ld",
            what, client->GetOwnMachine(), machine ? machine->GetState() : -1, machine ? machine->GetCredits() : -1,
            machine ? machine->GetBet() : -1, machine ? machine->IsSpinning() : -1, client->GetSpinsSeen(),
            counters ? counters->IsRunningUp() : -1, client->GetVirtualMoney(kMachine), client->maxRoundBox != nullptr,
            client->IsMachineButtonEnabled(m_buttons.betMax), client->IsMachineButtonEnabled(m_buttons.insert),
            client->IsMachineButtonEnabled(kCtlTakeMachine));
        return false;
    }

    TCrashMachineButtons m_buttons;
};
