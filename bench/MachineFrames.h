#pragma once
// What the machine games' frame benchmarks share (the reel machines and
// video poker): both halves of a
// play-for-fun machine table with the machines' window, panel, lamps, reels
// and counters on the off-screen screen (TableFrames.h), the player's
// machine taken and playing scripted rounds: money inserted, bet max (which
// spins), the reels run and stop where the game's rigged draw puts them, the
// credits count up, the cash-out frees the machine and it is taken again.
// Each frame is one pass of the plug-in's loop: the framework's pass
// (timers, animations, the windows drawn, the frame presented), the server
// table's and the client table's; the loop's 20 ms a frame runs on the
// fake clock.
//
//   struct TTable : TMachineFramesTable<CMyServer, CMyClient> {
//       TTable() : TMachineFramesTable("my-frames-bench", 1080003, { 157, 152, 158 },
//                      [](CMyServer& server) { ... the draw of every spin ... }) {}
//   };
//
// Needs CASINO_STAGE_DIR (the build's stage folder) and the staged data.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TableFrames.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineClientTable.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

// The machine buttons of a game's window that a round presses.
struct TMachineFrameButtons {
    long insert;
    long betMax;
    long cashOut;
};

template <class TServer, class TClient> struct TMachineFramesTable : TTableFrames<TServer, TClient> {
    using Base = TTableFrames<TServer, TClient>;
    using Base::client;
    using Base::ok;
    using Base::Run;
    static constexpr long kMachine = 1;

    TMachineFrameButtons buttons;

    // rig sets the server's draw of every spin before the table starts.
    TMachineFramesTable(
        const char* scratch, long tableId, TMachineFrameButtons gameButtons, const std::function<void(TServer&)>& rig)
        : Base(scratch, tableId, "Ida",
            [&rig](TServer& server) {
                server.SetBetLimits(kTestCoinValues);
                server.SetCoinIndex(0);
                rig(server);
            })
        , buttons(gameButtons)
    {
        if (!this->opened)
            return;
        ok = Run([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }, nullptr) && TakeMachine(nullptr);
    }

    bool TakeMachine(std::vector<double>* times)
    {
        return client->Press(kCtlTakeMachine)
            && Run([&] { return client->GetOwnMachine() == kMachine && client->GetVirtualMoney(kMachine) > 0; }, times);
    }

    // The panel's chip 1 to 4 into the machine, then the bet max (which plays).
    bool InsertAndBetMax(long chip, std::vector<double>* times)
    {
        client->SetCurrentChip(chip);
        client->Press(buttons.insert);
        if (!Run([&] { return client->IsMachineButtonEnabled(buttons.betMax) == 1; }, times))
            return false;
        return client->Press(buttons.betMax) != 0;
    }

    // The cash-out that frees the machine, and the machine taken again.
    bool CashOutAndTakeAgain(std::vector<double>* times)
    {
        client->Press(buttons.cashOut);
        return Run([&] { return client->Machine(kMachine)->GetCredits() == 0 && client->GetOwnMachine() == -1; }, times)
            && TakeMachine(times);
    }

    // A reel game's round: one spin from the money insert to the counted
    // win, then the cash-out that frees the credits again; false when it
    // stops. A game that plays otherwise (video poker) writes its own.
    bool Round(std::vector<double>* times)
    {
        CMachineClientMachine& machine = *client->Machine(kMachine);
        CCounters* counters = machine.GetScreen() ? machine.GetScreen()->GetCounters() : nullptr;
        if (!counters)
            return false;
        const long spins = client->GetSpinsSeen();
        return InsertAndBetMax(1, times)
            && Run([&] { return client->GetSpinsSeen() > spins && !counters->IsRunningUp(); }, times)
            && CashOutAndTakeAgain(times);
    }
};
