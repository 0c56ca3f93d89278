#pragma once
// Test support of every reel machine game's client table, headless: the
// shared client table harness (the game's real reel server table and its
// client table in this process) with the test coin values, reels that stop
// where the test says, and the player seated at his machine with his money
// outside it known.
//
//   class CMyClientTest : public TMachineClientHarness<CMyServerTable, CMyClientTable> {
//   protected:
//       CMyClientTest() : TMachineClientHarness({ "Vera", 1000, 1080007, 4000, 20 }) {}
//   };
//   Start(21); client->Press(kCtlInsertMoney); EXPECT_EQ(Own().GetCredits(), 4);

#include "common/game/machine/CMachineClientMachine.h"
#include "common/testing/ClientTableHarness.h"
#include "common/testing/TMachineTableHarness.h"

template <class TServer, class TClient> class TMachineClientHarness : public CClientTableHarness<TServer, TClient> {
protected:
    explicit TMachineClientHarness(TClientTableSetup setup)
        : CClientTableHarness<TServer, TClient>(setup)
    {
    }

    // The server with the test coin values (0.25 first) and reels that stop
    // at `stop` each; the player joins and takes machine `seat`.
    void Start(long stop, long seat = 2)
    {
        m_seat = seat;
        this->server.SetBetLimits(kTestCoinValues);
        this->server.SetCoinIndex(0);
        this->server.SetStopDraw([stop](long, long) { return stop; });
        this->OpenTables();
        auto& client = this->client;
        ASSERT_TRUE(this->RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(seat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(
            this->RunUntil([&] { return client->GetOwnMachine() == seat && Own().GetState() == kMachinePlaying; }));
        ASSERT_TRUE(this->RunUntil([&] { return client->GetVirtualMoney(seat) > 0; }));
    }
    // The player's machine (the one he took, while he holds none).
    CMachineClientMachine& Own()
    {
        const long own = this->client->GetOwnMachine();
        return *this->client->Machine(own >= 0 ? own : m_seat);
    }

private:
    long m_seat = 2;
};
