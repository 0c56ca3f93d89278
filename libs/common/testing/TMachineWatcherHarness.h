#pragma once
// Test support of the reel machines' client tables with their windows: a
// player who only watches (the table of TStagedClientTableHarness.h) and
// another player's spin on the machine in the middle of his view, sent as
// the server broadcasts it.
//
//   class CMyWatcherTest : public TMachineWatcherHarness<CMyServerTable, CMyClientTable> {
//   protected:
//       CMyWatcherTest() : TMachineWatcherHarness({ "Wes", 1000, 1009 }) {}
//   };
//   ASSERT_NO_FATAL_FAILURE(WatchSpin({ 1, 0, 3, 5000, 9, 5000, { 21, 21, 21 } }));

#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/CReelAnimation.h"
#include "common/testing/MachineSpinBroadcast.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TStagedClientTableHarness.h"

template <class TServer, class TClient>
class TMachineWatcherHarness : public TStagedClientTableHarness<TServer, TClient> {
protected:
    explicit TMachineWatcherHarness(TClientTableSetup setup)
        : TStagedClientTableHarness<TServer, TClient>(setup)
    {
    }
    // The tables opened (the test coin values, 0.25 first), machine
    // spin.seat given to another player (spin.playerId; 0: an id of no one
    // at the table), his spin sent and the passes run until his reels turn.
    void WatchSpin(TSpinBroadcast spin)
    {
        this->server.SetBetLimits(kTestCoinValues);
        this->server.SetCoinIndex(0);
        ASSERT_NO_FATAL_FAILURE(this->OpenTables());
        ASSERT_TRUE(this->RunUntil([&] { return this->client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }));
        if (spin.playerId == 0)
            spin.playerId = this->player + 100;
        ASSERT_EQ(this->client->HandleAllocate(spin.seat, spin.playerId, 1), 1);
        machine = this->client->Machine(spin.seat);
        ASSERT_NE(machine, nullptr);
        ASSERT_NE(machine->GetScreen(), nullptr);
        counters = machine->GetScreen()->GetCounters();
        reels = machine->GetScreen()->GetReels();
        ASSERT_NE(counters, nullptr);
        ASSERT_NE(reels, nullptr);
        ASSERT_NO_FATAL_FAILURE(xSendSpinBroadcast(this->server, this->client->Spec(), spin));
        ASSERT_TRUE(this->RunUntil([&] { return reels->IsSpinning() == 1; }, 50)) << xCurrentErrorText();
    }

    // The other player's machine, its counters and reels (set by WatchSpin).
    CMachineClientMachine* machine = nullptr;
    CCounters* counters = nullptr;
    CReelAnimation* reels = nullptr;
};
