#pragma once
// What the machine games' frame benchmarks share (the three-reel slot,
// video poker): both halves of a play-for-fun machine table on the
// off-screen screen, the player at one machine, the loop's 20 ms a frame on
// the fake clock, and the machine taken again after a cash-out freed it.
//
//   struct TTable : TMachineFrames<CMyServerTable, CMyClientTable> {
//       TTable() : TMachineFrames("my-frames-bench", 1234, [](CMyServerTable& s) { ... }) {}
//       bool Round(std::vector<double>* times);   // one scripted round
//   };
//
// Needs CASINO_STAGE_DIR (the build's stage folder) and the staged data.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TableFrames.h"
#include "common/game/machine/CMachineClientTable.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

template <class TServer, class TClient> struct TMachineFrames {
    static constexpr long kFrameMs = 20;
    static constexpr int kLimitMs = 60000;
    static constexpr long kMachine = 1;

    CTableBenchScreen stage;
    unsigned long player = 0;
    TServer server;
    std::unique_ptr<TClient> client;
    bool ok = false;

    // setUp prepares the server table (its coin values are the tests') before
    // it opens; then the player takes machine kMachine.
    TMachineFrames(const char* scratch, long tableId, const std::function<void(TServer&)>& setUp)
        : stage(scratch)
    {
        FakeClock::Install();
        SetMinimumFrameTime(kFrameMs);
        SetUpdateTime(kFrameMs);
        glb->offlineLog = 1;
        player = xCreateTestUser("Ida", 1000000);
        server.SetBetLimits(kTestCoinValues);
        server.SetCoinIndex(0);
        setUp(server);
        server.SetLocalPlayer(player);
        if (!server.InitTable(tableId, 0, 0, 0, 0))
            return;
        client = std::make_unique<TClient>();
        client->SetPlayerId(player);
        client->SetUserName("Ida");
        if (!client->InitTable(tableId, 0, 0, 0, 0))
            return;
        client->SetCreateMode(0);
        ok = Run([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }, nullptr) && TakeMachine(nullptr);
    }

    ~TMachineFrames()
    {
        if (client)
            client->ExitTable();
        client.reset();
        server.ExitTable();
        FakeClock::Uninstall();
    }

    bool Frame()
    {
        const uint32_t start = FakeClock::Now();
        xHandler();
        const bool ran = server.ServerHandler() && client->ClientHandler();
        if (FakeClock::Now() == start)
            FakeClock::Advance(1);
        FakeClock::ClearSleeps();
        return ran;
    }

    bool Run(const std::function<bool()>& done, std::vector<double>* times)
    {
        return xRunTableFrames(done, kLimitMs, times, [this] { return Frame(); });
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
        client->Press(kCtlInsertMoney);
        if (!Run([&] { return client->IsMachineButtonEnabled(kCtlBetMax) == 1; }, times))
            return false;
        return client->Press(kCtlBetMax) != 0;
    }

    // The cash-out that frees the machine, and the machine taken again.
    bool CashOutAndTakeAgain(std::vector<double>* times)
    {
        client->Press(kCtlCashOut);
        return Run([&] { return client->Machine(kMachine)->GetCredits() == 0 && client->GetOwnMachine() == -1; }, times)
            && TakeMachine(times);
    }
};
